#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <mutex>
#include <span>
#include <thread>

#include "platform/file_handle.h"

namespace kelbra {

// Writes blocks in the order given on a thread of its own, so that the system
// calls overlap the work that fills the next blocks (bench/index_session_bench).
// A block that fails to write stops the writing: those after it are left. The
// thread takes none of the signals that end the program, so the handler runs on
// the thread that keeps the blocks' state.
class BackgroundWriter {
 public:
  static constexpr std::size_t kMostBlocks = 4;  // given and not yet taken back

  BackgroundWriter();
  // Writes what was given, then ends the thread.
  ~BackgroundWriter();
  BackgroundWriter(const BackgroundWriter&) = delete;
  BackgroundWriter& operator=(const BackgroundWriter&) = delete;

  // Gives the bytes to write at `offset` of the file; both stay as they are until
  // the block is taken back. Only while fewer than kMostBlocks are given.
  void give(FileHandle& file, std::uint64_t offset, std::span<const std::uint8_t> bytes);
  // Waits until `count` of the blocks given are written, or one failed, and takes
  // back those written, the first given first: their number. The failure of the
  // block after them, when it failed, is then failure().
  std::size_t takeBackWritten(std::size_t count);
  std::exception_ptr failure() const;

 private:
  void run();
  struct Block {
    FileHandle* file = nullptr;
    std::uint64_t offset = 0;
    std::span<const std::uint8_t> bytes;
  };

  mutable std::mutex mutex_;
  std::condition_variable work_;  // a block to write, or the end
  std::condition_variable done_;  // a block written, or failed
  Block blocks_[kMostBlocks];
  std::size_t given_ = 0;  // counts since the start; block n is blocks_[n % kMostBlocks]
  std::size_t written_ = 0;
  std::size_t takenBack_ = 0;
  bool failed_ = false;
  bool ending_ = false;
  std::exception_ptr failure_;
  std::thread thread_;
};

}  // namespace kelbra
