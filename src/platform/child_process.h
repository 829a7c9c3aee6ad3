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

// Runs a program (argv[0] its path; no shell) with standard input from /dev/null,
// and collects its standard output and standard error until it ends.
ChildResult runChild(const std::vector<std::string>& argv);

// The folder of this program's own executable; empty when it cannot be found.
std::filesystem::path ownExecutableFolder();

}  // namespace kelbra
