#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>

#include "platform/byte_scan.h"

namespace kelbra {

// The end of the program on SIGINT, SIGTERM, SIGHUP and SIGQUIT. The handler does
// the registered work (the files first, then the terminal), then exits with
// 128 + the signal's number. It runs within a second whatever the program was
// doing, so the work is done from the handler itself, with async-signal-safe
// calls only, on data that the program keeps consistent at every instant.
enum class ExitStage { Files, Terminal };

// Installs the handler for the four signals, once; a signal that the caller
// chose to ignore (nohup) stays ignored.
void installSignalExit();

// One piece of work for the handler, registered while this object lives.
class ExitWork {
 public:
  using Action = void (*)(void* context);
  ExitWork(ExitStage stage, Action action, void* context);
  ~ExitWork();
  ExitWork(const ExitWork&) = delete;
  ExitWork& operator=(const ExitWork&) = delete;

 private:
  std::size_t slot_;
};

// Bytes on their way to a file, held where the handler can write them out: a
// block that never moves, the file offset where it belongs and how many of its
// bytes are whole (whole lines, whole records). On a signal the whole bytes are
// written at their place, and the file is cut back to the end of the last whole
// unit: to the block's end for a text file, to a multiple of recordLength for a
// file of records (recordLength 0: a text file).
class PendingBlock {
 public:
  PendingBlock(std::size_t capacity, std::size_t recordLength);
  PendingBlock(const PendingBlock&) = delete;
  PendingBlock& operator=(const PendingBlock&) = delete;

  // The file the bytes go to; -1 when there is none (the handler then does nothing).
  void attach(int fd) { fd_.store(fd, std::memory_order_relaxed); }
  std::size_t size() const { return whole_.load(std::memory_order_relaxed); }
  std::size_t capacity() const { return capacity_; }
  bool empty() const { return size() == 0; }
  bool fits(std::size_t count) const { return size() + count <= capacity_; }
  std::uint64_t offset() const { return offset_.load(std::memory_order_relaxed); }
  std::span<const std::uint8_t> bytes() const { return {data_.get(), size()}; }

  // Appends one whole unit, given in up to three pieces (the caller checks fits()).
  // Inline: every line of a chart file and every index record comes here.
  [[gnu::always_inline]] void append(std::span<const std::uint8_t> bytes,
                                     std::span<const std::uint8_t> more = {},
                                     std::span<const std::uint8_t> last = {}) {
    std::uint8_t* end = data_.get() + size();
    byte_scan::copyShort(end, bytes.data(), bytes.size());
    end += bytes.size();
    byte_scan::copyShort(end, more.data(), more.size());
    end += more.size();
    byte_scan::copyShort(end, last.data(), last.size());
    end += last.size();
    countUpTo(end);
  }
  // One record of a fixed length, copied whole as the caller just stored it: read
  // back in other pieces, the bytes would wait for those stores to finish.
  template <std::size_t kLength>
  [[gnu::always_inline]] void append(const std::array<std::uint8_t, kLength>& record) {
    std::uint8_t* end = data_.get() + size();
    std::memcpy(end, record.data(), kLength);
    countUpTo(end + kLength);
  }
  // The free bytes after the whole ones, for a caller that writes its units there
  // itself and then counts them with grow().
  std::span<std::uint8_t> room() { return {data_.get() + size(), capacity_ - size()}; }
  // The first `count` bytes of room() are whole units.
  void grow(std::size_t count) { countUpTo(data_.get() + size() + count); }
  // Overwrites bytes already held, at a position within the block.
  void overwrite(std::size_t at, std::span<const std::uint8_t> bytes);
  // The block is on disk (or given up): it starts again empty at offset.
  void restartAt(std::uint64_t offset);
  // The handler's work; public for the tests.
  void writeOutFromHandler() const;

 private:
  // The bytes up to end are whole.
  [[gnu::always_inline]] void countUpTo(const std::uint8_t* end) {
    // The bytes are in place before the handler may count them.
    std::atomic_signal_fence(std::memory_order_release);
    whole_.store(static_cast<std::size_t>(end - data_.get()), std::memory_order_relaxed);
  }

  std::unique_ptr<std::uint8_t[]> data_;
  std::size_t capacity_;
  std::size_t recordLength_;
  std::atomic<int> fd_{-1};
  std::atomic<std::uint64_t> offset_{0};
  std::atomic<std::size_t> whole_{0};
  ExitWork work_;
};

}  // namespace kelbra
