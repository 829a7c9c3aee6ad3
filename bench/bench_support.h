#pragma once
// What the benchmarks share: a console that answers from fixed lists, a printer
// that takes nothing, a scratch folder, the pedigree-collapse database, and the
// process's peak memory.

#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/console.h"
#include "platform/failure.h"
#include "platform/printer.h"
#include "support/paf_builder.h"
#include "support/temp_folder.h"

namespace kelbra::bench {

namespace fs = std::filesystem;
using kelbra::testing::PafBuilder;
using kelbra::testing::Person;
using kelbra::testing::personOf;

// Answers the program's questions from fixed lists of lines and keys.
class AnsweringConsole : public kelbra::Console {
 public:
  AnsweringConsole(std::deque<std::string> lines, std::string_view keys)
      : lines_(std::move(lines)), keys_(keys) {}

  kelbra::Key readKey() override {
    if (keys_.empty()) throw kelbra::EndOfInput();
    const auto key = static_cast<unsigned char>(keys_.front());
    keys_.remove_prefix(1);
    return kelbra::Key::of(key);
  }
  std::string readLine() override {
    if (lines_.empty()) throw kelbra::EndOfInput();
    std::string line = std::move(lines_.front());
    lines_.pop_front();
    screen().write(line);
    screen().endLine();
    return line;
  }

 private:
  std::deque<std::string> lines_;
  std::string_view keys_;
};

class NoPrinter : public kelbra::Printer {
 public:
  void send(std::string_view) override {}
};

using kelbra::testing::TempFolder;

// RIN 1 is the base; generation k >= 2 holds the couple 2k - 2 and 2k - 1.
inline void writePedigreeCollapse(const fs::path& folder, int generations) {
  PafBuilder paf;
  kelbra::testing::addPedigreeCollapse(paf, generations);
  paf.writeTo(folder);
}

inline double peakMemoryMegabytes() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// Takes --generations=N out of the arguments, leaving the rest for the benchmark
// library; byDefault when it is not given.
inline int generationsFrom(int& argc, char** argv, int byDefault) {
  constexpr std::string_view kOption = "--generations=";
  int generations = byDefault;
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument.starts_with(kOption)) {
      generations = std::atoi(argv[i] + kOption.size());
    } else {
      argv[kept++] = argv[i];
    }
  }
  argc = kept;
  return generations;
}

// Whether two files hold the same bytes.
inline bool sameFiles(const fs::path& a, const fs::path& b) {
  std::ifstream first(a, std::ios::binary), second(b, std::ios::binary);
  std::vector<char> x(1 << 20), y(1 << 20);
  while (first && second) {
    first.read(x.data(), static_cast<std::streamsize>(x.size()));
    second.read(y.data(), static_cast<std::streamsize>(y.size()));
    if (first.gcount() != second.gcount() ||
        std::memcmp(x.data(), y.data(), static_cast<std::size_t>(first.gcount())) != 0) {
      return false;
    }
  }
  return !first && !second;
}

}  // namespace kelbra::bench
