#pragma once

#include <string>
#include <string_view>

namespace kelbra {

// The printer as the charts see it: a stream of raw bytes. send() throws
// Failure(kDeviceFault) when the printer cannot take them.
class Printer {
 public:
  virtual ~Printer() = default;
  virtual void send(std::string_view bytes) = 0;
  // Ends the stream; a printer command that failed reports it here.
  virtual void close() {}
  // Where the stream goes, for messages.
  virtual std::string destination() const { return {}; }
};

// The real printer: "|command" pipes the stream to a shell command; anything else
// names a file or device that gets the stream appended. Opened at the first byte.
class DevicePrinter : public Printer {
 public:
  explicit DevicePrinter(std::string destination);
  ~DevicePrinter() override;
  DevicePrinter(const DevicePrinter&) = delete;
  DevicePrinter& operator=(const DevicePrinter&) = delete;

  void send(std::string_view bytes) override;
  void close() override;
  std::string destination() const override { return destination_; }

 private:
  void open();
  void closeQuietly();

  std::string destination_;
  int fd_ = -1;
  int child_ = -1;
};

}  // namespace kelbra
