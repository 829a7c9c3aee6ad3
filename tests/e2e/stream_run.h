#pragma once

// The real binary run by the shell in a folder, its answers read from a file and
// its standard output and error caught in files, under a time limit.
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "support/temp_folder.h"
#include "tmux_session.h"

namespace kelbra::testing {

struct StreamOutcome {
  int status = -1;  // the exit status; -1 when the program did not exit by itself
  std::string out, err;
};

// The files "in", "out" and "err" of the folder hold the input and what came out;
// `environment` ("NAME=value "), when given, stands before the command.
inline StreamOutcome runWithInput(const std::filesystem::path& folder, std::string_view input,
                                  const std::string& arguments,
                                  const std::string& environment = "") {
  writeText(folder / "in", input);
  const std::string command = "cd " + shellQuoted(folder.string()) + " && " + environment +
                              "timeout 20 " + shellQuoted(KELBRA_BINARY) + " " + arguments +
                              " < in > out 2> err";
  const int status = std::system(command.c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, readText(folder / "out"),
          readText(folder / "err")};
}

}  // namespace kelbra::testing
