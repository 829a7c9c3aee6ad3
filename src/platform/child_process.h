#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace kelbra {

// What a program run to its end said, and how it ended.
struct ChildResult {
  bool started = false;
  int status = -1;  // the exit status, or 128 + the signal that ended it
  std::string out, err;
};

// A standard stream of a child: a descriptor of this process, or one of these.
inline constexpr int kInheritedStream = -1;
inline constexpr int kNullDevice = -2;  // /dev/null
struct ChildStreams {
  int in = kInheritedStream;
  int out = kInheritedStream;
  int err = kInheritedStream;
};

struct StartedChild {
  int pid = -1;   // -1 when it did not start
  int error = 0;  // then the error number
};

// Starts a program (argv[0] its path, never empty; no shell) on those streams, with the
// signals kelbra ignores (SIGPIPE, SIGXFSZ) at their defaults again.
StartedChild startChild(const std::vector<std::string>& argv, ChildStreams streams);

// Runs a program (argv[0] its path; no shell) with standard input from /dev/null,
// and collects its standard output and standard error until it ends.
ChildResult runChild(const std::vector<std::string>& argv);

// The folder of this program's own executable; empty when it cannot be found.
std::filesystem::path ownExecutableFolder();

}  // namespace kelbra
