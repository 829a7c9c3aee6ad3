/*
 * Passes blocks from the calling thread to one writer thread through a ring of slots, with mutex_
 * guarding the slots, counts and flags they share. takenBack_ <= written_ <= given_ holds
 * throughout. A failed write leaves written_ at the failed block and stops further writing for
 * good.
 */
#include "platform/background_writer.h"

#include <pthread.h>
#include <signal.h>

#include <algorithm>

namespace kelbra {

namespace {

// Every signal but those the system sends to the thread whose own instruction or
// system call caused it.
sigset_t signalsForOtherThreads() {
  sigset_t signals;
  sigfillset(&signals);
  for (const int own : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS, SIGABRT, SIGXFSZ}) {
    sigdelset(&signals, own);
  }
  return signals;
}

}  // namespace

BackgroundWriter::BackgroundWriter() {
  // The thread starts with the signals blocked that this one blocks meanwhile.
  const sigset_t blocked = signalsForOtherThreads();
  sigset_t before;
  pthread_sigmask(SIG_BLOCK, &blocked, &before);
  thread_ = std::thread([this] { run(); });
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

BackgroundWriter::~BackgroundWriter() {
  {
    std::unique_lock lock(mutex_);
    // run() returns on ending_ even with blocks left, so the flag is set only once all are written
    // or one has failed.
    done_.wait(lock, [this] { return written_ == given_ || failed_; });
    ending_ = true;
  }
  work_.notify_one();
  thread_.join();
}

void BackgroundWriter::give(FileHandle& file, std::uint64_t offset,
                            std::span<const std::uint8_t> bytes) {
  {
    const std::lock_guard lock(mutex_);
    blocks_[given_ % kMostBlocks] = {&file, offset, bytes};
    ++given_;
  }
  work_.notify_one();
}

std::size_t BackgroundWriter::takeBackWritten(std::size_t count) {
  std::unique_lock lock(mutex_);
  // Capped at what is outstanding, or the wait might never end: 5 given, 3 taken back and a count
  // of 4 make wanted 5.
  const std::size_t wanted = takenBack_ + std::min(count, given_ - takenBack_);
  done_.wait(lock, [&] { return written_ >= wanted || failed_; });
  const std::size_t taken = written_ - takenBack_;
  takenBack_ = written_;
  return taken;
}

std::exception_ptr BackgroundWriter::failure() const {
  const std::lock_guard lock(mutex_);
  return failure_;
}

void BackgroundWriter::run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    work_.wait(lock, [this] { return ending_ || (written_ < given_ && !failed_); });
    if (ending_) return;
    const Block block = blocks_[written_ % kMostBlocks];
    // Unlocked during the write, so that give() and takeBackWritten() can go on meanwhile.
    lock.unlock();
    std::exception_ptr failure;
    try {
      block.file->writeAt(block.offset, block.bytes);
    } catch (...) {
      // An exception leaving the thread's function would terminate the program.
      failure = std::current_exception();
    }
    lock.lock();
    if (failure) {
      failed_ = true;
      failure_ = failure;
    } else {
      ++written_;
    }
    done_.notify_one();
  }
}

}  // namespace kelbra
