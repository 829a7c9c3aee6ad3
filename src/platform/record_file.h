#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <deque>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "platform/background_writer.h"
#include "platform/file_handle.h"
#include "platform/signal_exit.h"

namespace kelbra {

// A record number as the program holds it (a real number) turned into a whole
// record position: the nearest whole number, halfway going to the even one.
// Throws Failure(kBadRecordNumber) below 1.
std::uint64_t recordPosition(double recordNumber);

// The position of a record number that is whole already, as almost every one is;
// 0 for any other, which recordPosition must round or refuse.
inline std::uint64_t wholeRecordPosition(double recordNumber) {
  if (!(recordNumber >= 1 && recordNumber < 1e18)) return 0;
  // Signed: the processor converts a double to a signed integer in one step.
  const auto truncated = static_cast<std::int64_t>(recordNumber);
  return static_cast<double>(truncated) == recordNumber ? static_cast<std::uint64_t>(truncated) : 0;
}

// Bytes made without clearing: a file's bytes are read over them at once, and the
// pages past what a small file fills are never touched.
struct UnclearedBytes : std::allocator<std::uint8_t> {
  template <typename U>
  struct rebind {
    using other = UnclearedBytes;
  };
  void construct(std::uint8_t* byte) noexcept { ::new (static_cast<void*>(byte)) std::uint8_t; }
};
using FileBytes = std::vector<std::uint8_t, UnclearedBytes>;

// A PAF data file: opened read-only, read once and served from memory, so the
// user's database is never touched and record reads cost no system call. Only
// the records a stored 16-bit number can reach are read (kAddressableRecords):
// whatever lies beyond them reads as zeros, so memory stays small however large
// the file claims to be.
class PafFile {
 public:
  static constexpr std::uint64_t kAddressableRecords = 65536;

  PafFile(std::string_view dosName, std::size_t recordLength);
  // The same, read into the memory of `reused` (what an earlier PafFile gave up):
  // a file opened afresh costs no new pages.
  PafFile(std::string_view dosName, std::size_t recordLength, FileBytes reused);
  // A file's bytes already in memory (a database checked without touching a disk).
  PafFile(std::span<const std::uint8_t> bytes, std::size_t recordLength);

  std::size_t recordLength() const { return recordLength_; }
  // Whole records in the file, up to kAddressableRecords; a short last record is
  // not counted.
  std::uint64_t recordCount() const { return recordCount_; }
  FileIdentity identity() const { return identity_; }
  // The record's recordLength bytes where they lie in memory, valid as long as the
  // file; bytes beyond the end read as 0.
  std::span<const std::uint8_t> record(double recordNumber) const {
    std::uint64_t position = wholeRecordPosition(recordNumber);
    if (position == 0) position = recordPosition(recordNumber);
    if (position > recordsHeld_) return zeroRecord_;
    return {bytes_.data() + (position - 1) * recordLength_, recordLength_};
  }
  // Fills out (recordLength bytes) with a copy of the record.
  void read(double recordNumber, std::span<std::uint8_t> out) const;
  // The memory that held the file, for the next one; the file is then empty.
  FileBytes giveUpBytes();

 private:
  std::size_t recordLength_;
  FileIdentity identity_;
  std::uint64_t recordCount_ = 0;
  void hold(std::size_t size);

  std::uint64_t recordsHeld_ = 0;         // the whole records and a short last one
  FileBytes bytes_;                       // the file, a short last record filled up with zeros
  std::vector<std::uint8_t> zeroRecord_;  // every record beyond the end
};

// The descent index: 12-byte records read and written through buffers. Writes
// past the buffer go to disk at once in blocks, so a full disk shows at the write
// (or, once writeFullBuffersBehind() is asked for, when the buffers are waited
// for). The file always ends on a whole record, also when the disk fills or a
// signal ends the program (the records held in the buffers are then written out).
class IndexFile {
 public:
  static constexpr std::size_t kRecordLength = 12;
  using Record = std::array<std::uint8_t, kRecordLength>;
  // Read: the charts, which only read it (it may lie on read-only media).
  // Build: read and written, created when it is missing.
  enum class Access { Read, Build };

  // Fails, leaving the file as it was, when it is one of `untouchable`.
  explicit IndexFile(std::string_view dosName, Access access = Access::Build,
                     std::span<const FileIdentity> untouchable = {});
  IndexFile(IndexFile&&) noexcept = default;
  IndexFile& operator=(IndexFile&&) noexcept = default;
  ~IndexFile();

  std::uint64_t recordCount() const { return length() / kRecordLength; }
  std::uint64_t length() const;
  // The free space of the file system the index lies on.
  std::uint64_t freeSpace() const { return file_.freeSpace(); }
  // A chart reads millions of records (bench/ahnentafel_chart_bench): one that
  // lies in the block read last, with nothing written pending, is copied out here.
  Record read(double recordNumber) {
    const std::uint64_t position = wholeRecordPosition(recordNumber);
    if (position == 0 || !inCache(position) || inPending(position)) {
      return readThrough(recordNumber);
    }
    Record record;
    std::memcpy(record.data(), cache_.data() + (position - cacheFirst_) * kRecordLength,
                kRecordLength);
    return record;
  }
  // The records read from the file in the block that holds a position, for a
  // scan to look through in one go: records first, first + 1, ... in bytes. Empty
  // while written records are pending, and for a position beyond the file: the
  // scan then reads those one by one.
  struct Block {
    std::uint64_t first = 0;
    std::span<const std::uint8_t> bytes;
  };
  Block blockHolding(std::uint64_t position);
  // The build writes millions of records one after another
  // (bench/index_build_bench): one that follows the records pending, with room
  // after it, is appended here.
  void write(double recordNumber, const Record& record) {
    const std::uint64_t position = wholeRecordPosition(recordNumber);
    const bool follows = position != 0 && !pending_->empty() &&
                         position == pendingFirst() + pendingCount() &&
                         pending_->fits(2 * kRecordLength) && !inCache(position);
    if (!follows) return writeThrough(recordNumber, record);
    pending_->append(record);
  }
  // For a build that reads its pass a block at a time (bench/index_session_bench):
  // the records from `position` on that lie together, as read() gives them, the
  // pending ones copied into `scratch` (they move on as the build writes), the
  // others where they lie in the block read from the file, valid until the next
  // read. Empty beyond the file.
  std::span<const std::uint8_t> recordsFrom(std::uint64_t position,
                                            std::span<std::uint8_t> scratch);
  // For a build that encodes its records straight into the buffer: the room after
  // the records pending, for whole records that follow the last one of the file;
  // empty when the buffer does not end the file. Records written there count once
  // appended() says so.
  std::span<std::uint8_t> appendRoom() {
    if (!writable_ || pending_->offset() != writtenEnd()) return {};
    return pending_->room();
  }
  // The first `records` of appendRoom() are written: as `records` calls of write()
  // leave the file, the buffer going to disk when they fill it.
  void appended(std::size_t records) {
    pending_->grow(records * kRecordLength);
    if (!pending_->fits(kRecordLength)) writer_ ? writeBehind() : flush();
  }
  // From here on a buffer that appended() fills goes to disk on a thread of its
  // own while the next ones fill. A failure shows when the buffers are waited
  // for: at waitForWrites(), when every buffer is under way, at a read of their
  // records, a flush and the closing.
  void writeFullBuffersBehind();
  // Waits for the buffers going to disk behind; throws the Failure the first that
  // failed gave, once, having kept what the disk took as flush() keeps it, and
  // dropped the records written after it.
  void waitForWrites();
  // The buffers sent behind so far, and which of them (from 0) failed.
  std::uint64_t buffersSentBehind() const { return sentBehind_; }
  bool writeBehindFailed() const { return writeBehindFailed_; }
  std::uint64_t failedBuffer() const { return failedBuffer_; }
  // Writes what the buffer holds; throws Failure when the disk refuses it.
  void flush();
  // Flushes and closes; a failure while closing loses nothing more than the disk refused.
  void close();

 private:
  static constexpr std::size_t kBufferRecords = 8192;
  Record readThrough(double recordNumber);
  void writeThrough(double recordNumber, const Record& record);
  bool inPending(std::uint64_t position) const {
    return !pending_->empty() && position >= pendingFirst() &&
           position < pendingFirst() + pendingCount();
  }
  bool inCache(std::uint64_t position) const {
    return position >= cacheFirst_ && position < cacheFirst_ + cache_.size() / kRecordLength;
  }
  void loadBlockAround(std::uint64_t position);

  std::uint64_t pendingFirst() const { return pending_->offset() / kRecordLength + 1; }
  std::uint64_t pendingCount() const { return pending_->size() / kRecordLength; }
  void cutToWholeRecords();
  void writeBehind();
  void takeBackWritten(std::size_t count);
  void stopWriting();
  // Where the records written or going to disk end.
  std::uint64_t writtenEnd() const {
    return behind_.empty() ? fileLength_ : behind_.back()->offset() + behind_.back()->size();
  }
  // Waits for the buffers written behind when one holds the position.
  void waitForRecordBehind(std::uint64_t position) {
    if (!behind_.empty() && position > behind_.front()->offset() / kRecordLength) {
      waitForWrites();
    }
  }

  FileHandle file_;
  bool writable_ = false;                  // the build's index
  std::uint64_t fileLength_ = 0;           // bytes on disk
  std::unique_ptr<PendingBlock> pending_;  // records written, not yet on disk
  // Buffers going to disk behind, the first sent first, and those free again.
  std::deque<std::unique_ptr<PendingBlock>> behind_;
  std::vector<std::unique_ptr<PendingBlock>> spare_;
  std::unique_ptr<BackgroundWriter> writer_;
  std::uint64_t sentBehind_ = 0;
  std::uint64_t takenBack_ = 0;
  bool writeBehindFailed_ = false;
  std::uint64_t failedBuffer_ = 0;
  std::uint64_t cacheFirst_ = 0;  // position of cache_[0]
  FileBytes cache_;               // records read from disk
};

}  // namespace kelbra
