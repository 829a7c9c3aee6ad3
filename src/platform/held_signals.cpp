/*
 * Blocks four signals, then restores the saved mask, so with nested objects they stay blocked
 * until the outermost one goes.
 */
#include "platform/held_signals.h"

#include <initializer_list>

namespace kelbra {

EndingSignalsHeld::EndingSignalsHeld() {
  sigset_t held;
  sigemptyset(&held);
  for (const int signalNumber : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaddset(&held, signalNumber);
  ::sigprocmask(SIG_BLOCK, &held, &previous_);
}

EndingSignalsHeld::~EndingSignalsHeld() {
  ::sigprocmask(SIG_SETMASK, &previous_, nullptr);
}

}  // namespace kelbra
