#include "platform/record_file.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/failure.h"
#include "platform/host_path.h"

namespace kelbra {

std::uint64_t recordPosition(double recordNumber) {
  // Almost every record number is whole already, and needs no rounding.
  if (const std::uint64_t whole = wholeRecordPosition(recordNumber); whole != 0) return whole;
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
    : PafFile(dosName, recordLength, FileBytes{}) {}

PafFile::PafFile(std::string_view dosName, std::size_t recordLength, FileBytes reused)
    : recordLength_(recordLength), bytes_(std::move(reused)), zeroRecord_(recordLength, 0) {
  if (dosName.empty()) throw Failure(kBadFileName);
  FileHandle file(hostPath(dosName), FileHandle::Mode::ReadOnly);
  identity_ = file.identity();
  const std::uint64_t addressable = kAddressableRecords * recordLength_;
  // Emptied first, so that a larger file is not copied over from the old bytes.
  bytes_.clear();
  bytes_.resize(roundedUpToWholeRecords(std::min(file.size(), addressable), recordLength_));
  hold(file.readAt(0, bytes_));
}

PafFile::PafFile(std::span<const std::uint8_t> bytes, std::size_t recordLength)
    : recordLength_(recordLength), zeroRecord_(recordLength, 0) {
  const std::size_t size = std::min<std::size_t>(bytes.size(), kAddressableRecords * recordLength_);
  bytes_.assign(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size));
  hold(size);
}

// The first `size` bytes of bytes_ came from the file; the rest are zeros.
void PafFile::hold(std::size_t size) {
  bytes_.resize(roundedUpToWholeRecords(size, recordLength_));
  std::fill(bytes_.begin() + static_cast<std::ptrdiff_t>(size), bytes_.end(), 0);
  recordCount_ = size / recordLength_;
  recordsHeld_ = bytes_.size() / recordLength_;
}

FileBytes PafFile::giveUpBytes() {
  FileBytes bytes = std::move(bytes_);
  bytes_.clear();
  hold(0);
  return bytes;
}

void PafFile::read(double recordNumber, std::span<std::uint8_t> out) const {
  const std::span<const std::uint8_t> bytes = record(recordNumber);
  const std::size_t count = std::min(out.size(), bytes.size());
  std::copy_n(bytes.begin(), count, out.begin());
  std::fill(out.begin() + static_cast<std::ptrdiff_t>(count), out.end(), 0);
}

IndexFile::IndexFile(std::string_view dosName, Access access,
                     std::span<const FileIdentity> untouchable) {
  if (dosName.empty()) throw Failure(kBadFileName);
  const auto mode =
      access == Access::Build ? FileHandle::Mode::CreateReadWrite : FileHandle::Mode::ReadOnly;
  file_ = FileHandle(hostPath(dosName), mode, untouchable);
  fileLength_ = file_.size();
  pending_ = std::make_unique<PendingBlock>(kBufferRecords * kRecordLength, kRecordLength);
  writable_ = access == Access::Build;
  if (writable_) pending_->attach(file_.descriptor());
}

IndexFile::~IndexFile() {
  try {
    close();
  } catch (const Failure&) {
    // The disk refused the last records; those before them stay written.
  }
}

std::uint64_t IndexFile::length() const {
  const std::uint64_t pendingEnd = pending_->offset() + pending_->size();
  return pending_->empty() ? fileLength_ : std::max(fileLength_, pendingEnd);
}

IndexFile::Record IndexFile::readThrough(double recordNumber) {
  const std::uint64_t position = recordPosition(recordNumber);
  Record record{};
  if (inPending(position)) {
    const auto held = pending_->bytes().subspan((position - pendingFirst()) * kRecordLength);
    std::memcpy(record.data(), held.data(), kRecordLength);
    return record;
  }
  if (!inCache(position)) loadBlockAround(position);
  const std::uint64_t at = (position - cacheFirst_) * kRecordLength;
  if (at + kRecordLength <= cache_.size())
    std::memcpy(record.data(), cache_.data() + at, kRecordLength);
  return record;
}

IndexFile::Block IndexFile::blockHolding(std::uint64_t position) {
  if (position == 0 || !pending_->empty()) return {};
  if (!inCache(position)) loadBlockAround(position);
  if (!inCache(position)) return {};
  return {cacheFirst_, cache_};
}

std::span<const std::uint8_t> IndexFile::recordsFrom(std::uint64_t position,
                                                     std::span<std::uint8_t> scratch) {
  if (inPending(position)) {
    const auto held = pending_->bytes().subspan((position - pendingFirst()) * kRecordLength);
    const std::size_t size = std::min(held.size(), scratch.size() / kRecordLength * kRecordLength);
    std::memcpy(scratch.data(), held.data(), size);
    return scratch.first(size);
  }
  if (position == 0) return {};
  if (!inCache(position)) loadBlockAround(position);
  if (!inCache(position)) return {};
  return std::span<const std::uint8_t>(cache_).subspan((position - cacheFirst_) * kRecordLength);
}

void IndexFile::loadBlockAround(std::uint64_t position) {
  cacheFirst_ = (position - 1) / kBufferRecords * kBufferRecords + 1;
  cache_.resize(kBufferRecords * kRecordLength);
  cache_.resize(file_.readAt((cacheFirst_ - 1) * kRecordLength, cache_));
}

void IndexFile::writeThrough(double recordNumber, const Record& record) {
  const std::uint64_t position = recordPosition(recordNumber);
  if (inPending(position)) {
    pending_->overwrite((position - pendingFirst()) * kRecordLength, record);
  } else {
    const bool follows = !pending_->empty() && position == pendingFirst() + pendingCount();
    if (!follows) {
      flush();
      pending_->restartAt((position - 1) * kRecordLength);
    }
    pending_->append(record);
  }
  if (inCache(position)) {
    std::memcpy(cache_.data() + (position - cacheFirst_) * kRecordLength, record.data(),
                kRecordLength);
  }
  if (!pending_->fits(kRecordLength)) flush();
}

void IndexFile::flush() {
  if (pending_->empty()) return;
  const std::uint64_t offset = pending_->offset();
  const std::span<const std::uint8_t> bytes = pending_->bytes();
  try {
    file_.writeAt(offset, bytes);
  } catch (const Failure&) {
    // What the disk refused is lost; what it took is kept, as whole records.
    pending_->restartAt(offset + bytes.size());
    cutToWholeRecords();
    throw;
  }
  fileLength_ = std::max(fileLength_, offset + bytes.size());
  pending_->restartAt(offset + bytes.size());
}

void IndexFile::cutToWholeRecords() {
  try {
    fileLength_ = file_.size();
    if (fileLength_ % kRecordLength != 0) {
      fileLength_ -= fileLength_ % kRecordLength;
      file_.truncate(fileLength_);
    }
  } catch (const Failure&) {
    // The failure that brought us here is the one to report.
  }
}

void IndexFile::close() {
  if (!file_.isOpen()) return;
  try {
    flush();
  } catch (const Failure&) {
    pending_->attach(-1);
    file_.close();
    throw;
  }
  pending_->attach(-1);
  const bool removed = writable_ && file_.isRemoved();
  file_.close();
  if (removed) throw Failure(kPathNotFound);
}

}  // namespace kelbra
