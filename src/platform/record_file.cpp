#include "platform/record_file.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/failure.h"
#include "platform/host_path.h"

namespace kelbra {

std::uint64_t recordPosition(double recordNumber) {
  // Almost every record number is whole already, and needs no rounding.
  if (recordNumber >= 1 && recordNumber < 1e18) {
    const auto truncated = static_cast<std::uint64_t>(recordNumber);
    if (static_cast<double>(truncated) == recordNumber) return truncated;
  }
  const double whole = std::nearbyint(recordNumber);
  if (!(whole >= 1)) throw Failure(kBadRecordNumber);
  if (whole >= 1e18) return static_cast<std::uint64_t>(1e18);
  return static_cast<std::uint64_t>(whole);
}

namespace {
std::size_t roundedUpToWholeRecords(std::size_t size, std::size_t recordLength) {
  return (size + recordLength - 1) / recordLength * recordLength;
}
}  // namespace

PafFile::PafFile(std::string_view dosName, std::size_t recordLength)
    : recordLength_(recordLength), zeroRecord_(recordLength, 0) {
  if (dosName.empty()) throw Failure(kBadFileName);
  FileHandle file(hostPath(dosName), FileHandle::Mode::ReadOnly);
  bytes_.resize(roundedUpToWholeRecords(file.size(), recordLength_));
  const std::size_t size = file.readAt(0, bytes_);
  bytes_.resize(roundedUpToWholeRecords(size, recordLength_));
  recordCount_ = size / recordLength_;
  recordsHeld_ = bytes_.size() / recordLength_;
}

std::span<const std::uint8_t> PafFile::record(double recordNumber) const {
  const std::uint64_t position = recordPosition(recordNumber);
  if (position > recordsHeld_) return zeroRecord_;
  return std::span(bytes_).subspan((position - 1) * recordLength_, recordLength_);
}

void PafFile::read(double recordNumber, std::span<std::uint8_t> out) const {
  const std::span<const std::uint8_t> bytes = record(recordNumber);
  const std::size_t count = std::min(out.size(), bytes.size());
  std::copy_n(bytes.begin(), count, out.begin());
  std::fill(out.begin() + static_cast<std::ptrdiff_t>(count), out.end(), 0);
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

bool IndexFile::inCache(std::uint64_t position) const {
  return position >= cacheFirst_ && position < cacheFirst_ + cache_.size() / kRecordLength;
}

IndexFile::Record IndexFile::read(double recordNumber) {
  const std::uint64_t position = recordPosition(recordNumber);
  Record record{};
  if (inPending(position)) {
    std::memcpy(record.data(), pending_.data() + (position - pendingFirst_) * kRecordLength,
                kRecordLength);
    return record;
  }
  if (!inCache(position)) loadBlockAround(position);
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
  if (inCache(position)) {
    std::memcpy(cache_.data() + (position - cacheFirst_) * kRecordLength, record.data(),
                kRecordLength);
  }
  if (pending_.size() >= kBufferRecords * kRecordLength) flush();
}

void IndexFile::flush() {
  if (pending_.empty()) return;
  const std::uint64_t offset = (pendingFirst_ - 1) * kRecordLength;
  try {
    file_.writeAt(offset, pending_);
  } catch (const Failure&) {
    pending_.clear();  // what the disk refused is lost; what it took is counted
    fileLength_ = file_.size();
    throw;
  }
  fileLength_ = std::max(fileLength_, offset + pending_.size());
  pending_.clear();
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
