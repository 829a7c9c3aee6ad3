#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include "platform/signal_exit.h"

namespace kelbra::testing {

// Runs body in a child with the program's signal handler and returns how the
// child ended: its exit status, or -1 when a signal killed it.
template <typename Body>
int exitStatusOfAChild(Body body) {
  const pid_t child = ::fork();
  if (child == 0) {
    ::alarm(10);
    installSignalExit();
    body();
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace kelbra::testing
