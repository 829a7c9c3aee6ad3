#pragma once

#include <atomic>
#include <memory>
#include <optional>
#include <string>

#include "platform/signal_exit.h"

namespace kelbra {

// A new file written beside a destination, to be renamed over it once whole, so
// that the destination is never a half-written file. Unless it was put in place,
// it is removed when it goes, and also when a signal ends the program while it is
// written. Its permissions are those the user's umask gives new files.
class ReplacementFile {
 public:
  // Throws Failure(kDeviceFault) when the folder of `destination` takes no file.
  explicit ReplacementFile(const std::string& destination);
  ~ReplacementFile();
  ReplacementFile(const ReplacementFile&) = delete;
  ReplacementFile& operator=(const ReplacementFile&) = delete;

  // Whether the file is on the disk itself before it takes the destination's place,
  // or may reach it later, as the system writes it out.
  enum class Flush { ToDisk, Later };

  int fd() const { return fd_; }
  const char* name() const { return name_.get(); }
  // Closes the file; false when what was written did not reach the disk (with
  // Flush::Later: when the close reports a write that failed).
  bool finishWriting(Flush flush = Flush::ToDisk);
  // Renames it to `destination`, replacing what is there; false when it cannot.
  bool renameTo(const std::string& destination);
  // The errno of the last step that failed; 0 when none did.
  int error() const { return error_; }

 private:
  static void removeOnSignal(void* self);
  bool exchangeWith(const std::string& destination);

  std::unique_ptr<char[]> name_;  // a fixed block, read by the signal handler
  int fd_ = -1;
  int error_ = 0;
  bool flushedLater_ = false;  // finished with Flush::Later
  std::atomic<bool> placed_{false};
  std::optional<ExitWork> removal_;
};

}  // namespace kelbra
