#pragma once

#include <sys/resource.h>

#include <functional>
#include <string>

namespace kelbra::testing {

struct ChildReport {
  bool exitedCleanly = false;
  std::string text;  // what the work returned, as the child wrote it
};

// Runs work in a child process whose files may not grow beyond `limit` bytes, as
// a disk that fills up: RLIMIT_FSIZE, with SIGXFSZ ignored so that a write beyond
// it fails instead of killing the process. An alarm ends a child that hangs.
ChildReport onAFullDisk(rlim_t limit, const std::function<std::string()>& work);

}  // namespace kelbra::testing
