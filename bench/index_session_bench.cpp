// The descent index build as a user times it: the whole program, scripted through
// pipes, on the extreme pedigree collapse of 22 generations (4,194,303 records),
// from the moment the answer to the generations question is typed to the moment
// the main menu is on the screen. Reading the files, the screen, the first and the
// last block are in it. Side by side with the plain C loop that writes the same
// bytes (write_loop, the floor of the chart benchmarks): at most 1.2 times as long.
//
// Each is the fastest of a few repetitions, taken in a shuffled order.
//
//   index_session_bench [--generations=N] [--before=KELBRA] [benchmark options]
//
// --before=KELBRA times another kelbra binary beside this build's (an earlier
// commit's, say), in the same shuffled run.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "bench_support.h"
#include "platform/child_process.h"

namespace {

using namespace kelbra::bench;
using Clock = std::chrono::steady_clock;

constexpr std::string_view kGenerationsQuestion = "Enter Number of Generations";
constexpr std::string_view kMainMenu = "hnentafel or <Q>uit";

// A kelbra whose standard input and output are pipes held by the benchmark.
class ScriptedKelbra {
 public:
  explicit ScriptedKelbra(const char* binary) {
    int input[2], output[2];
    if (::pipe2(input, O_CLOEXEC) != 0 || ::pipe2(output, O_CLOEXEC) != 0) return;
    child_ = kelbra::startChild({binary, "--printer", "/dev/null"},
                                {.in = input[0], .out = output[1], .err = kelbra::kNullDevice})
                 .pid;
    ::close(input[0]);
    ::close(output[1]);
    in_ = input[1];
    out_ = output[0];
  }
  ~ScriptedKelbra() {
    if (in_ >= 0) ::close(in_);
    drain();
    if (out_ >= 0) ::close(out_);
    int status = 0;
    if (child_ > 0) ::waitpid(child_, &status, 0);
  }
  ScriptedKelbra(const ScriptedKelbra&) = delete;
  ScriptedKelbra& operator=(const ScriptedKelbra&) = delete;

  bool type(std::string_view text) const {
    return in_ >= 0 && ::write(in_, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  }

  // Reads the screen until it shows the text; false when the program ends first.
  bool waitFor(std::string_view text) {
    char buffer[1 << 16];
    for (;;) {
      if (seen_.find(text) != std::string::npos) {
        seen_.erase(0, seen_.find(text) + text.size());
        return true;
      }
      const ssize_t n = ::read(out_, buffer, sizeof buffer);
      if (n <= 0) return false;
      seen_.append(buffer, static_cast<std::size_t>(n));
      // Only the end can hold a text that is still coming.
      if (seen_.size() > 4 * text.size() + sizeof buffer) seen_.erase(0, seen_.size() / 2);
    }
  }

 private:
  void drain() {
    char buffer[1 << 16];
    while (out_ >= 0 && ::read(out_, buffer, sizeof buffer) > 0) {
    }
  }

  pid_t child_ = -1;
  int in_ = -1;
  int out_ = -1;
  std::string seen_;
};

// From the generations answer to the main menu; negative when the session failed.
double buildSeconds(const fs::path& folder, int generations, const char* binary = KELBRA_BINARY) {
  fs::remove(folder / "kelbra.idx");
  ScriptedKelbra kelbra(binary);
  if (!kelbra.type(folder.string() + "/\n1\n") || !kelbra.waitFor(kGenerationsQuestion)) {
    return -1;
  }
  const Clock::time_point start = Clock::now();
  if (!kelbra.type(std::to_string(generations) + "\n") || !kelbra.waitFor(kMainMenu)) return -1;
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  kelbra.type("qk");
  return seconds;
}

// The plain C loop's own time for writing the same bytes, as it prints it.
double writeLoopSeconds(const fs::path& source, const fs::path& copy) {
  const std::string command =
      std::string("'") + KELBRA_WRITE_LOOP + "' '" + source.string() + "' '" + copy.string() + "'";
  std::FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return -1;
  double seconds = -1;
  if (std::fscanf(pipe, "%lf", &seconds) != 1) seconds = -1;
  ::pclose(pipe);
  return seconds;
}

struct Collapse {
  explicit Collapse(int generations) { writePedigreeCollapse(folder.path(), generations); }
  TempFolder folder;
};

void sessionBuildOf(benchmark::State& state, const char* binary) {
  const int generations = static_cast<int>(state.range(0));
  static const Collapse collapse(generations);
  for (auto _ : state) {
    const double seconds = buildSeconds(collapse.folder.path(), generations, binary);
    if (seconds < 0) {
      state.SkipWithError("the session did not reach the main menu");
      return;
    }
    state.SetIterationTime(seconds);
  }
  state.counters["index_MB"] =
      static_cast<double>(fs::file_size(collapse.folder.path() / "kelbra.idx")) / (1 << 20);
}

void sessionBuild(benchmark::State& state) {
  sessionBuildOf(state, KELBRA_BINARY);
}

// The binary given with --before=, removed from the arguments; empty when none.
std::string beforeBinaryFrom(int& argc, char** argv) {
  constexpr std::string_view kOption = "--before=";
  std::string binary;
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument.starts_with(kOption)) {
      binary = argument.substr(kOption.size());
    } else {
      argv[kept++] = argv[i];
    }
  }
  argc = kept;
  return binary;
}

void cLoop(benchmark::State& state) {
  const int generations = static_cast<int>(state.range(0));
  static const Collapse collapse(generations);
  const fs::path index = collapse.folder.path() / "kelbra.idx";
  if (!fs::exists(index) && buildSeconds(collapse.folder.path(), generations) < 0) {
    state.SkipWithError("no index to copy");
    return;
  }
  const fs::path copy = collapse.folder.path() / "copy.idx";
  for (auto _ : state) {
    const double seconds = writeLoopSeconds(index, copy);
    if (seconds < 0) {
      state.SkipWithError("write_loop failed");
      return;
    }
    state.SetIterationTime(seconds);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const int generations = generationsFrom(argc, argv, 22);
  static const std::string before = beforeBinaryFrom(argc, argv);
  std::vector<char*> arguments{argv[0]};
  char interleave[] = "--benchmark_enable_random_interleaving=true";
  char repetitions[] = "--benchmark_repetitions=5";
  for (char* option : {interleave, repetitions}) arguments.push_back(option);
  arguments.insert(arguments.end(), argv + 1, argv + argc);
  int count = static_cast<int>(arguments.size());
  benchmark::Initialize(&count, arguments.data());
  if (benchmark::ReportUnrecognizedArguments(count, arguments.data())) return 1;
  benchmark::RegisterBenchmark("IndexSession/generations_answer_to_main_menu", sessionBuild)
      ->Arg(generations)
      ->Iterations(1)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("PlainWriteLoop/write_loop_same_bytes", cLoop)
      ->Arg(generations)
      ->Iterations(1)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond);
  if (!before.empty()) {
    benchmark::RegisterBenchmark(
        "IndexSession/before",
        [](benchmark::State& state) { sessionBuildOf(state, before.c_str()); })
        ->Arg(generations)
        ->Iterations(1)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
  }
  const KeepingReporter results = runBenchmarks();
  reportRatio(results, "IndexSession/generations_answer_to_main_menu",
              "PlainWriteLoop/write_loop_same_bytes", 1.2);
  if (!before.empty()) {
    reportRatio(results, "IndexSession/before", "PlainWriteLoop/write_loop_same_bytes", 1.2);
  }
  return 0;
}
