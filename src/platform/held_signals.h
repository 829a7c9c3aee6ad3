#pragma once

#include <signal.h>

namespace kelbra {

// The ending signals (SIGINT, SIGTERM, SIGHUP, SIGQUIT) wait while this object
// lives: the few steps that must all be done, or none, run to their end first,
// and a signal that came meanwhile ends the program right after.
class EndingSignalsHeld {
 public:
  EndingSignalsHeld();
  ~EndingSignalsHeld();
  EndingSignalsHeld(const EndingSignalsHeld&) = delete;
  EndingSignalsHeld& operator=(const EndingSignalsHeld&) = delete;

 private:
  sigset_t previous_{};
};

}  // namespace kelbra
