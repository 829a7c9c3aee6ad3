/*
 * Serves fixed-length records numbered from 1, either from a data file's bytes held in memory or
 * from an index read and written in blocks. In the index, writes that follow one another gather in
 * a pending buffer, which goes to disk when it is full or a write lands elsewhere; a read looks
 * there first, then in the one block cached from disk. With a background writer, full buffers
 * queue in the order sent and come back as free ones. A flush, or a read that may need the queue,
 * waits for it first and can throw its failure.
 */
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
  // Under the default rounding mode 2.5 becomes 2 and 3.5 becomes 4, while 0.5 becomes 0 and is
  // refused.
  const double whole = std::nearbyint(recordNumber);
  // Negated so that NaN, which is not >= 1 either, is refused too.
  if (!(whole >= 1)) throw Failure(kBadRecordNumber);
  // Capped before the cast, because converting a double too large for the integer type is
  // undefined.
  if (whole >= 1e18) return static_cast<std::uint64_t>(1e18);
  return static_cast<std::uint64_t>(whole);
}

namespace {
std::size_t roundedUpToWholeRecords(std::size_t size, std::size_t recordLength) {
  // With 12-byte records 25 bytes become 36 and 24 stay 24; recordLength must not be 0.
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
  // Growing leaves new bytes unset, and reused memory may hold an earlier file's bytes, so the
  // tail is cleared here.
  std::fill(bytes_.begin() + static_cast<std::ptrdiff_t>(size), bytes_.end(), 0);
  // For 25 bytes in 12-byte records recordCount_ is 2 but recordsHeld_ is 3: the third is one byte
  // of the file and eleven zeros.
  recordCount_ = size / recordLength_;
  recordsHeld_ = bytes_.size() / recordLength_;
}

FileBytes PafFile::giveUpBytes() {
  FileBytes bytes = std::move(bytes_);
  bytes_.clear();
  // With no records held, record() answers with zeros instead of pointing into memory that is now
  // the caller's.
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
  const std::uint64_t written = writtenEnd();
  // The pending records may lie inside the file: 24 bytes pending at offset 240 of a 1200-byte
  // file leave the length at 1200.
  return pending_->empty() ? written : std::max(written, pending_->offset() + pending_->size());
}

IndexFile::Record IndexFile::readThrough(double recordNumber) {
  const std::uint64_t position = recordPosition(recordNumber);
  waitForRecordBehind(position);
  Record record{};
  if (inPending(position)) {
    const auto held = pending_->bytes().subspan((position - pendingFirst()) * kRecordLength);
    std::memcpy(record.data(), held.data(), kRecordLength);
    return record;
  }
  if (!inCache(position)) loadBlockAround(position);
  const std::uint64_t at = (position - cacheFirst_) * kRecordLength;
  // A position beyond the file, or in a cut-off last record, fails this test and reads as zeros.
  if (at + kRecordLength <= cache_.size())
    std::memcpy(record.data(), cache_.data() + at, kRecordLength);
  return record;
}

IndexFile::Block IndexFile::blockHolding(std::uint64_t position) {
  waitForRecordBehind(position);
  // Position 0 must stop here: loadBlockAround() subtracts 1 from an unsigned number, which would
  // wrap round.
  if (position == 0 || !pending_->empty()) return {};
  if (!inCache(position)) loadBlockAround(position);
  if (!inCache(position)) return {};
  return {cacheFirst_, cache_};
}

std::span<const std::uint8_t> IndexFile::recordsFrom(std::uint64_t position,
                                                     std::span<std::uint8_t> scratch) {
  waitForRecordBehind(position);
  if (inPending(position)) {
    const auto held = pending_->bytes().subspan((position - pendingFirst()) * kRecordLength);
    // Only whole records are copied: a scratch of 30 bytes takes 24, one under 12 bytes gives an
    // empty result.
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
  // Blocks start at 1, 8193, 16385 and so on: position 8192 falls in the first, 8193 begins the
  // second.
  cacheFirst_ = (position - 1) / kBufferRecords * kBufferRecords + 1;
  cache_.resize(kBufferRecords * kRecordLength);
  // Cut to the bytes read, since inCache() goes by the size to tell which positions the block
  // holds.
  cache_.resize(file_.readAt((cacheFirst_ - 1) * kRecordLength, cache_));
}

void IndexFile::writeThrough(double recordNumber, const Record& record) {
  const std::uint64_t position = recordPosition(recordNumber);
  if (inPending(position)) {
    pending_->overwrite((position - pendingFirst()) * kRecordLength, record);
  } else {
    const bool follows = !pending_->empty() && position == pendingFirst() + pendingCount();
    if (!follows) {
      // With records 10 to 12 pending, 13 is appended, but 20 flushes them and restarts at offset
      // 228. The flush also waits for the queue, so older bytes cannot land on top of this record
      // later.
      flush();
      pending_->restartAt((position - 1) * kRecordLength);
    }
    pending_->append(record);
  }
  if (inCache(position)) {
    std::memcpy(cache_.data() + (position - cacheFirst_) * kRecordLength, record.data(),
                kRecordLength);
  }
  // Flushing as soon as no further record fits leaves room for the append of the next call.
  if (!pending_->fits(kRecordLength)) flush();
}

void IndexFile::writeFullBuffersBehind() {
  if (writer_ || !writable_) return;
  for (std::size_t k = 0; k < BackgroundWriter::kMostBlocks; ++k) {
    spare_.push_back(std::make_unique<PendingBlock>(kBufferRecords * kRecordLength, kRecordLength));
    // Each spare takes the place of pending_ in its turn, so it needs the descriptor as well.
    spare_.back()->attach(file_.descriptor());
  }
  writer_ = std::make_unique<BackgroundWriter>();
}

// The full buffer goes to disk behind and a free one takes the records that
// follow. With every buffer under way, half of them are waited for: the thread
// goes on writing meanwhile, and this one is woken once, not at every buffer.
void IndexFile::writeBehind() {
  if (spare_.empty()) takeBackWritten(BackgroundWriter::kMostBlocks / 2);
  // The thread works from these bytes while the buffer waits in behind_; moving the unique_ptr
  // does not move the buffer itself.
  writer_->give(file_, pending_->offset(), pending_->bytes());
  const std::uint64_t end = pending_->offset() + pending_->size();
  behind_.push_back(std::move(pending_));
  pending_ = std::move(spare_.back());
  spare_.pop_back();
  // Starting where the last buffer ended keeps the offset equal to writtenEnd(), without which
  // appendRoom() would give no room.
  pending_->restartAt(end);
  ++sentBehind_;
}

void IndexFile::waitForWrites() {
  while (!behind_.empty()) takeBackWritten(behind_.size());
}

// The buffers written go back to the free ones; a buffer that failed ends the
// writing as a failed flush() ends it, and the records after it are dropped.
void IndexFile::takeBackWritten(std::size_t count) {
  for (std::size_t written = writer_->takeBackWritten(count); written > 0; --written) {
    const std::uint64_t end = behind_.front()->offset() + behind_.front()->size();
    fileLength_ = std::max(fileLength_, end);
    behind_.front()->restartAt(end);
    spare_.push_back(std::move(behind_.front()));
    behind_.pop_front();
    ++takenBack_;
  }
  const std::exception_ptr failure = writer_->failure();
  // The failure is thrown only while buffers are queued; as the queue is emptied below, a further
  // wait on an empty queue does not report it again.
  if (!failure || behind_.empty()) return;
  const std::uint64_t end = behind_.front()->offset() + behind_.front()->size();
  for (; !behind_.empty(); behind_.pop_front()) {
    behind_.front()->restartAt(end);
    spare_.push_back(std::move(behind_.front()));
  }
  pending_->restartAt(end);
  writeBehindFailed_ = true;
  // Buffers are taken back in the order sent, so after three good ones the count is 3, the number
  // from 0 of the one that failed.
  failedBuffer_ = takenBack_;
  cutToWholeRecords();
  std::rethrow_exception(failure);
}

void IndexFile::flush() {
  // Earlier buffers must land first; if one failed, this throws with the pending records already
  // dropped.
  waitForWrites();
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

// Nothing goes to the file any more, also not from the signal handler.
void IndexFile::stopWriting() {
  writer_.reset();
  // Done before the file is closed, because the system may give the same descriptor number to
  // another file.
  pending_->attach(-1);
  for (const auto& block : spare_) block->attach(-1);
  for (const auto& block : behind_) block->attach(-1);
}

void IndexFile::cutToWholeRecords() {
  try {
    fileLength_ = file_.size();
    // A file left at 1000 bytes is cut to 996, which is 83 whole records.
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
    // The file is closed on this path too, so the destructor's later call of close() returns at
    // once.
    stopWriting();
    file_.close();
    throw;
  }
  stopWriting();
  // Asked while the file is still open; a build whose file was deleted meanwhile must fail,
  // although its writes succeeded.
  const bool removed = writable_ && file_.isRemoved();
  file_.close();
  if (removed) throw Failure(kPathNotFound);
}

}  // namespace kelbra
