#include "platform/record_file.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/failure.h"
#include "platform/host_path.h"

namespace kelbra {

std::uint64_t recordPosition(double recordNumber) {
  const double whole = std::nearbyint(recordNumber);
  if (!(whole >= 1)) throw Failure(kBadRecordNumber);
  if (whole >= 1e18) return static_cast<std::uint64_t>(1e18);
  return static_cast<std::uint64_t>(whole);
}

PafFile::PafFile(std::string_view dosName, std::size_t recordLength) : recordLength_(recordLength) {
  if (dosName.empty()) throw Failure(kBadFileName);
  FileHandle file(hostPath(dosName), FileHandle::Mode::ReadOnly);
  bytes_.resize(file.size());
  bytes_.resize(file.readAt(0, bytes_));
}

void PafFile::read(double recordNumber, std::span<std::uint8_t> out) const {
  const std::uint64_t position = recordPosition(recordNumber);
  std::fill(out.begin(), out.end(), 0);
  const std::uint64_t offset = (position - 1) * recordLength_;
  if (position > bytes_.size() / recordLength_ + 1 || offset >= bytes_.size()) return;
  const std::size_t available = std::min<std::size_t>(out.size(), bytes_.size() - offset);
  std::memcpy(out.data(), bytes_.data() + offset, available);
}

IndexFile::IndexFile(std::string_view dosName) {
  if (dosName.empty()) throw Failure(kBadFileName);
  file_ = FileHandle(hostPath(dosName), FileHandle::Mode::CreateReadWrite);
  fileLength_ = file_.size();
  pending_.reserve(kBufferRecords * kRecordLength);
}

IndexFile::~IndexFile() {
  try {
    close();
  } catch (const Failure&) {
    // The disk refused the last records; those before them stay written.
  }
}

std::uint64_t IndexFile::length() const {
  const std::uint64_t pendingEnd = (pendingFirst_ - 1) * kRecordLength + pending_.size();
  return pending_.empty() ? fileLength_ : std::max(fileLength_, pendingEnd);
}

bool IndexFile::inPending(std::uint64_t position) const {
  return !pending_.empty() && position >= pendingFirst_ &&
         position < pendingFirst_ + pending_.size() / kRecordLength;
}

IndexFile::Record IndexFile::read(double recordNumber) {
  const std::uint64_t position = recordPosition(recordNumber);
  Record record{};
  if (inPending(position)) {
    std::memcpy(record.data(), pending_.data() + (position - pendingFirst_) * kRecordLength,
                kRecordLength);
    return record;
  }
  const std::uint64_t cached = cache_.size() / kRecordLength;
  if (cache_.empty() || position < cacheFirst_ || position >= cacheFirst_ + cached) {
    loadBlockAround(position);
  }
  const std::uint64_t at = (position - cacheFirst_) * kRecordLength;
  if (at + kRecordLength <= cache_.size())
    std::memcpy(record.data(), cache_.data() + at, kRecordLength);
  return record;
}

void IndexFile::loadBlockAround(std::uint64_t position) {
  cacheFirst_ = (position - 1) / kBufferRecords * kBufferRecords + 1;
  cache_.resize(kBufferRecords * kRecordLength);
  cache_.resize(file_.readAt((cacheFirst_ - 1) * kRecordLength, cache_));
}

void IndexFile::write(double recordNumber, const Record& record) {
  const std::uint64_t position = recordPosition(recordNumber);
  const bool follows =
      !pending_.empty() && position == pendingFirst_ + pending_.size() / kRecordLength;
  if (inPending(position)) {
    std::memcpy(pending_.data() + (position - pendingFirst_) * kRecordLength, record.data(),
                kRecordLength);
  } else {
    if (!follows) flush();
    if (pending_.empty()) pendingFirst_ = position;
    pending_.insert(pending_.end(), record.begin(), record.end());
  }
  const std::uint64_t cached = cache_.size() / kRecordLength;
  if (!cache_.empty() && position >= cacheFirst_ && position < cacheFirst_ + cached) {
    std::memcpy(cache_.data() + (position - cacheFirst_) * kRecordLength, record.data(),
                kRecordLength);
  }
  if (pending_.size() >= kBufferRecords * kRecordLength) flush();
}

void IndexFile::flush() {
  if (pending_.empty()) return;
  const std::uint64_t offset = (pendingFirst_ - 1) * kRecordLength;
  std::vector<std::uint8_t> bytes;
  bytes.swap(pending_);
  pending_.reserve(kBufferRecords * kRecordLength);
  try {
    file_.writeAt(offset, bytes);
  } catch (const Failure&) {
    fileLength_ = file_.size();
    throw;
  }
  fileLength_ = std::max(fileLength_, offset + bytes.size());
}

void IndexFile::close() {
  if (!file_.isOpen()) return;
  try {
    flush();
  } catch (const Failure&) {
    file_.close();
    throw;
  }
  file_.close();
}

}  // namespace kelbra
