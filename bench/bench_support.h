#pragma once
// What the benchmarks share: a console that answers from fixed lists, a printer
// that takes nothing, a scratch folder, the pedigree-collapse and the complete
// pedigree databases, a child process run with its peak memory, the process's
// peak memory, and the report of each benchmark's ratio or limit.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "index/index_entry.h"
#include "platform/console.h"
#include "platform/failure.h"
#include "platform/printer.h"
#include "platform/record_file.h"
#include "support/paf_builder.h"
#include "support/temp_folder.h"

extern char** environ;

namespace kelbra::bench {

namespace fs = std::filesystem;
using kelbra::testing::PafBuilder;
using kelbra::testing::Person;
using kelbra::testing::personOf;

// The calendar year the benchmarks run in: a fixed one, so that runs compare.
inline constexpr int kBenchYear = 2026;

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

// A complete pedigree of `persons` (2^g - 1): RIN n is Ahnentafel number n, the
// parents of n are 2n and 2n + 1, and every person is born, dead and placed. The
// given names repeat after givenNames of them (a names file holds 32,767 pieces);
// with qualifiedDeaths the death dates cycle through the date qualifiers.
inline void addCompletePedigree(PafBuilder& paf, int persons, int givenNames,
                                bool qualifiedDeaths) {
  using kelbra::testing::packDate;
  using kelbra::testing::placeOf;
  for (int rin = 1; rin <= persons; ++rin) {
    const int generation = std::bit_width(static_cast<unsigned>(rin));
    Person person =
        personOf("Family" + std::to_string(rin % 97), "Given" + std::to_string(rin % givenNames),
                 "Second", rin % 2 == 0 ? 'M' : 'F');
    person.birth = packDate(1990 - 27 * generation, 1 + rin % 12, 1 + rin % 28);
    person.death = packDate(2060 - 27 * generation, 1 + rin % 12, 1 + rin % 28,
                            qualifiedDeaths ? rin % 4 : kelbra::testing::kExact);
    person.birthPlace = placeOf("Town" + std::to_string(rin % 50), "County", "Country");
    person.deathPlace = placeOf("City" + std::to_string(rin % 30), "Shire");
    paf.person(person);
  }
  for (int child = 1; 2 * child + 1 <= persons; ++child) {
    paf.parents(child, paf.marriage(2 * child, 2 * child + 1, packDate(1900 + child % 90)));
  }
}

// Whether some row of the screen holds the text.
inline bool screenShows(const kelbra::Screen& screen, std::string_view text) {
  for (int row = 1; row <= kelbra::Screen::kRows; ++row) {
    std::string line;
    for (const kelbra::Cell& cell : screen.rowCells(row)) line += static_cast<char>(cell.ch);
    if (line.find(text) != std::string::npos) return true;
  }
  return false;
}

// The index the build makes of that family, written straight from the numbering:
// the complete tree of numbers, the husband of generation g at the even ones.
inline void writePedigreeCollapseIndex(const fs::path& folder, int generations) {
  kelbra::IndexFile index((folder / "kelbra.idx").string());
  double position = 1;
  index.write(position++, kelbra::encodeIndexEntry({1, 1}));
  for (int generation = 2; generation <= generations; ++generation) {
    const double last = std::ldexp(1.0, generation);
    for (double n = std::ldexp(1.0, generation - 1); n < last; n += 2) {
      index.write(position++, kelbra::encodeIndexEntry({n, 2.0 * generation - 2}));
      index.write(position++, kelbra::encodeIndexEntry({n + 1, 2.0 * generation - 1}));
    }
  }
  index.close();
}

// Runs write (a database being written, say) in a child process of its own and
// waits for it: a child spawned later starts from this process's memory, and a
// peak measured for it would count what a large build here had taken. False when
// the child did not end well.
template <typename Write>
bool writeInChildProcess(Write write) {
  const pid_t child = ::fork();
  if (child == 0) {
    write();
    std::fflush(nullptr);
    ::_exit(0);
  }
  int status = 0;
  return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) &&
         WEXITSTATUS(status) == 0;
}

struct ChildRun {
  int status = -1;  // -1 when it did not start or did not end by itself
  double peakMegabytes = 0;
};

// Runs a program with the arguments, its standard input read from `input` (when
// one is named) and its output to /dev/null; its exit status and its own peak memory.
inline ChildRun runMeasured(const char* program, const std::vector<std::string>& arguments,
                            const std::string& input = {}) {
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  if (!input.empty()) {
    posix_spawn_file_actions_addopen(&files, STDIN_FILENO, input.c_str(), O_RDONLY, 0);
  }
  posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&files, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  std::vector<char*> argv{const_cast<char*>(program)};
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  pid_t child = 0;
  const int spawned = posix_spawn(&child, program, &files, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&files);
  ChildRun run;
  int status = 0;
  rusage usage{};
  if (spawned != 0 || ::wait4(child, &status, 0, &usage) != child || !WIFEXITED(status)) return run;
  run.status = WEXITSTATUS(status);
  run.peakMegabytes = static_cast<double>(usage.ru_maxrss) / 1024.0;
  return run;
}

// Times a whole process, `run` giving each run's outcome, in a benchmark whose
// set-up went well when `ready`. Its peak memory and the size of the file it
// writes are the counters; without a clean end or that file it is skipped.
template <typename Run>
void timeWholeProcess(benchmark::State& state, bool ready, Run run, const fs::path& written,
                      const char* whenMissing) {
  ChildRun last;
  double peak = 0;
  for (auto _ : state) {
    last = run();
    peak = std::max(peak, last.peakMegabytes);
  }
  if (!ready || last.status != 0) state.SkipWithError("kelbra did not end at its end");
  if (!fs::exists(written)) {
    state.SkipWithError(whenMissing);
    return;
  }
  state.counters["peak_rss_MB"] = peak;
  state.counters["file_MB"] = static_cast<double>(fs::file_size(written)) / (1024.0 * 1024.0);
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

// The console report, which also keeps each benchmark's fastest time an iteration
// (seconds) and its counters, so that main can print ratios and limits after it.
class KeepingReporter : public benchmark::ConsoleReporter {
 public:
  KeepingReporter() : ConsoleReporter(::isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}

  struct Result {
    double seconds = 0;
    std::map<std::string, double> counters;
  };

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) keep(run);
    ConsoleReporter::ReportRuns(runs);
  }

  // The result of a benchmark by the name it was registered with.
  const Result* find(const std::string& name) const {
    const auto it = results_.find(name);
    return it == results_.end() ? nullptr : &it->second;
  }

 private:
  void keep(const Run& run) {
    if (run.run_type != Run::RT_Iteration || run.error_occurred || run.iterations == 0) return;
    const double seconds = run.real_accumulated_time / static_cast<double>(run.iterations);
    const auto [it, added] = results_.try_emplace(run.run_name.function_name);
    if (!added && it->second.seconds <= seconds) return;
    it->second.seconds = seconds;
    for (const auto& [name, counter] : run.counters) it->second.counters[name] = counter.value;
  }

  std::map<std::string, Result> results_;
};

// Runs the registered benchmarks and returns what they measured.
inline KeepingReporter runBenchmarks() {
  KeepingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return reporter;
}

// "ratio AhnentafelChart/disk : PlainWriteLoop = 1.43 (at most 2.0)"; false when it
// is over the limit or either benchmark did not run.
inline bool reportRatio(const KeepingReporter& results, const std::string& measured,
                        const std::string& floor, double limit) {
  const auto* a = results.find(measured);
  const auto* b = results.find(floor);
  if (a == nullptr || b == nullptr || b->seconds <= 0) {
    std::printf("ratio %s : %s not measured\n", measured.c_str(), floor.c_str());
    return false;
  }
  const double ratio = a->seconds / b->seconds;
  std::printf("ratio %s : %s = %.2f (at most %.1f)%s\n", measured.c_str(), floor.c_str(), ratio,
              limit, ratio <= limit ? "" : "  OVER THE LIMIT");
  return ratio <= limit;
}

// "NameSearch/last_rin = 1.2 ms (under 10 ms)": the value and its limit in the
// same unit; false when it is not under the limit.
inline bool reportBelow(const std::string& what, double value, double limit, const char* unit) {
  std::printf("%s = %.3g %s (under %.3g %s)%s\n", what.c_str(), value, unit, limit, unit,
              value < limit ? "" : "  OVER THE LIMIT");
  return value < limit;
}

}  // namespace kelbra::bench
