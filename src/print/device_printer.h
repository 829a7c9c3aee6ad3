#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/file_handle.h"
#include "platform/printer.h"

namespace kelbra {

// The real printer: "|command" pipes the stream to a shell command; anything else
// names a file or device that gets the stream appended. Opened at the first byte.
// What a command writes to its standard error is kept aside, off the screen, for
// the caller to pass on once the terminal is given back. A command's job is kept
// until it has ended well, so that a command started again at Retry gets it whole.
class DevicePrinter : public Printer {
 public:
  explicit DevicePrinter(std::string destination);
  ~DevicePrinter() override;
  DevicePrinter(const DevicePrinter&) = delete;
  DevicePrinter& operator=(const DevicePrinter&) = delete;

  void send(std::string_view bytes) override;
  void close() override;
  std::string destination() const override { return destination_; }
  void keepOff(const FileIdentities& files) override { keptOff_ = files; }
  void passOnCommandErrors(int fd) const override;

 private:
  void open();
  void refuseKeptOffFile();
  void startCommand();
  void endedAtOnce();
  std::string commandCause(int status) const;
  std::string closedAfterRefusal(int error);
  void takeBackPartOfFile(std::size_t written);
  void endStream();
  void closeQuietly();
  void keepForRetry(std::string_view bytes);
  void sendKeptJob();
  void forgetKeptJob();
  bool jobKept() const { return keptBytes_ > 0 || !keptTail_.empty(); }

  std::string destination_;
  FileIdentities keptOff_;
  int fd_ = -1;
  int child_ = -1;
  int commandErrors_ = -1;  // an unnamed scratch file, made at the first command
  off_t errorsFrom_ = 0;    // where the command now running began to write in it
  int keptJob_ = -1;        // likewise: the command's job so far, up to keptBytes_
  long long keptBytes_ = 0;
  std::string keptTail_;  // the end of the job, not yet in keptJob_
};

}  // namespace kelbra
