#pragma once

#include <string>

#include "platform/failure.h"
#include "platform/printer.h"

namespace kelbra::testing {

// A printer that keeps every byte it is sent, and can be made to fail on its
// n-th send (1-based) or on every send from then on.
class RecordingPrinter : public Printer {
 public:
  void send(std::string_view bytes) override {
    ++sends_;
    if (failFrom_ > 0 && sends_ >= failFrom_ && (failAlways_ || sends_ == failFrom_)) {
      throw Failure(kDeviceFault);
    }
    bytes_.append(bytes);
  }
  void failAt(int send, bool always = false) {
    failFrom_ = send;
    failAlways_ = always;
  }
  const std::string& bytes() const { return bytes_; }
  int sends() const { return sends_; }

 private:
  std::string bytes_;
  int sends_ = 0;
  int failFrom_ = 0;
  bool failAlways_ = false;
};

// A printer stream with its control bytes spelled out (<ESC>, <FF>, <CR><LF> as a
// line end), so that a golden file of it reads and diffs as text.
std::string spellOutPrinterBytes(std::string_view bytes);

}  // namespace kelbra::testing
