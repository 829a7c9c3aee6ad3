#include "platform/signal_exit.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "platform/descriptor_io.h"

namespace kelbra {

namespace {

constexpr std::array kEndingSignals = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr int kSignalExitBase = 128;

struct Entry {
  std::atomic<ExitWork::Action> action{nullptr};
  std::atomic<void*> context{nullptr};
  std::atomic<int> stage{0};
};
// Chart file, index, printer and terminal, with room to spare. A handler is given
// no object, so the table lives at file scope; it is only read by the handler.
std::array<Entry, 32> entries;
std::atomic<bool> installed{false};

void runStage(ExitStage stage) {
  for (Entry& entry : entries) {
    const ExitWork::Action action = entry.action.load();
    if (action != nullptr && entry.stage.load() == static_cast<int>(stage)) {
      action(entry.context.load());
    }
  }
}

extern "C" void endOnSignal(int signalNumber) {
  runStage(ExitStage::Files);
  runStage(ExitStage::Terminal);
  ::_exit(kSignalExitBase + signalNumber);
}

}  // namespace

void installSignalExit() {
  if (installed.exchange(true)) return;
  struct sigaction action {};
  action.sa_handler = endOnSignal;
  sigemptyset(&action.sa_mask);
  // A second signal waits until the first one's work is done.
  for (const int signalNumber : kEndingSignals) sigaddset(&action.sa_mask, signalNumber);
  for (const int signalNumber : kEndingSignals) {
    struct sigaction previous {};
    ::sigaction(signalNumber, nullptr, &previous);
    if (previous.sa_handler != SIG_IGN) ::sigaction(signalNumber, &action, nullptr);
  }
}

ExitWork::ExitWork(ExitStage stage, Action action, void* context) {
  for (slot_ = 0; slot_ < entries.size(); ++slot_) {
    Entry& entry = entries[slot_];
    if (entry.action.load() != nullptr) continue;
    entry.context.store(context);
    entry.stage.store(static_cast<int>(stage));
    entry.action.store(action);  // last: the handler sees the entry only when it is whole
    return;
  }
  throw std::length_error("too many files held open for the signal handler");
}

ExitWork::~ExitWork() {
  entries[slot_].action.store(nullptr);
}

PendingBlock::PendingBlock(std::size_t capacity, std::size_t recordLength)
    // Not cleared: only the bytes appended are read, and a small file then touches
    // only the first pages of the block.
    : data_(std::make_unique_for_overwrite<std::uint8_t[]>(capacity)),
      capacity_(capacity),
      recordLength_(recordLength),
      work_(
          ExitStage::Files,
          [](void* block) { static_cast<const PendingBlock*>(block)->writeOutFromHandler(); },
          this) {}

void PendingBlock::overwrite(std::size_t at, std::span<const std::uint8_t> bytes) {
  std::memcpy(data_.get() + at, bytes.data(), bytes.size());
}

void PendingBlock::restartAt(std::uint64_t offset) {
  // Emptied first: the handler never pairs the old bytes with the new offset.
  whole_.store(0, std::memory_order_relaxed);
  std::atomic_signal_fence(std::memory_order_seq_cst);
  offset_.store(offset, std::memory_order_relaxed);
}

void PendingBlock::writeOutFromHandler() const {
  const int fd = fd_.load(std::memory_order_relaxed);
  if (fd < 0) return;
  const std::uint64_t offset = offset_.load(std::memory_order_relaxed);
  const std::size_t whole = whole_.load(std::memory_order_relaxed);
  std::atomic_signal_fence(std::memory_order_acquire);
  // Written again at its own place, a block the program was writing out when the
  // signal came gives the same bytes.
  writeAllAt(fd, std::string_view(reinterpret_cast<const char*>(data_.get()), whole), offset);
  if (recordLength_ == 0) {
    ::ftruncate(fd, static_cast<off_t>(offset + whole));
    return;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0) return;
  const auto length = static_cast<std::uint64_t>(info.st_size);
  ::ftruncate(fd, static_cast<off_t>(length - length % recordLength_));
}

}  // namespace kelbra
