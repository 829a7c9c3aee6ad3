// The descent index build on an extreme pedigree collapse (two persons a
// generation, each couple the parents of both persons below it), whose index is a
// complete tree: 24 generations give 16,777,215 records. Compared with a plain
// buffered loop that writes the same bytes. Reports the peak memory of the process.
//
//   index_build_bench [--generations=N] [benchmark options]
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "control/program_flow.h"
#include "control/program_state.h"
#include "index/index_entry.h"
#include "platform/failure.h"
#include "support/paf_builder.h"

namespace {

namespace fs = std::filesystem;
using kelbra::testing::PafBuilder;
using kelbra::testing::Person;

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

// A fresh folder, removed afterwards.
class BenchFolder {
 public:
  BenchFolder() {
    std::string pattern = (fs::temp_directory_path() / "kelbra-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    path_ = pattern;
  }
  BenchFolder(const BenchFolder&) = delete;
  BenchFolder& operator=(const BenchFolder&) = delete;
  ~BenchFolder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

Person personNamed(std::string surname, std::string given, char sex) {
  Person person;
  person.surname = std::move(surname);
  person.given1 = std::move(given);
  person.sex = sex;
  return person;
}

// RIN 1 is the base; generation k >= 2 holds the couple 2k - 2 and 2k - 1.
void writePedigreeCollapse(const fs::path& folder, int generations) {
  PafBuilder paf;
  paf.person(personNamed("Base", "One", 'M'));
  for (int k = 2; k <= generations; ++k) {
    const std::string given = "G" + std::to_string(k);
    const int father = paf.person(personNamed("Husband", given, 'M'));
    const int mother = paf.person(personNamed("Wife", given, 'F'));
    const int marriage = paf.marriage(father, mother);
    if (k == 2) {
      paf.parents(1, marriage);
    } else {
      paf.parents(father - 2, marriage);
      paf.parents(mother - 2, marriage);
    }
  }
  paf.writeTo(folder);
}

double recordsOf(int generations) {
  return std::ldexp(1.0, generations) - 1;
}

double peakMemoryMegabytes() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// The bytes the build must write, made straight from the numbering and written
// through a buffer of the size the index file uses.
void writePlainIndex(const fs::path& file, int generations) {
  std::FILE* out = std::fopen(file.c_str(), "wb");
  if (out == nullptr) std::abort();
  std::vector<std::uint8_t> buffer;
  const std::size_t bufferBytes = 8192 * kelbra::IndexFile::kRecordLength;
  buffer.reserve(bufferBytes);
  auto put = [&](double number, double rin) {
    const kelbra::IndexFile::Record record = kelbra::encodeIndexEntry({number, rin});
    buffer.insert(buffer.end(), record.begin(), record.end());
    if (buffer.size() < bufferBytes) return;
    std::fwrite(buffer.data(), 1, buffer.size(), out);
    buffer.clear();
  };
  put(1, 1);
  double number = 2;
  for (int generation = 2; generation <= generations; ++generation) {
    for (double couples = std::ldexp(1.0, generation - 2); couples > 0; --couples) {
      put(number++, 2 * generation - 2);
      put(number++, 2 * generation - 1);
    }
  }
  std::fwrite(buffer.data(), 1, buffer.size(), out);
  std::fclose(out);
}

bool sameFiles(const fs::path& a, const fs::path& b) {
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

void buildThroughTheProgram(const fs::path& folder, int generations) {
  AnsweringConsole console({folder.string() + "/", "1", std::to_string(generations)}, "q");
  NoPrinter printer;
  kelbra::ProgramState state(console, printer);
  kelbra::runProgram(state);
}

void indexBuild(benchmark::State& state) {
  const int generations = static_cast<int>(state.range(0));
  const BenchFolder folder;
  writePedigreeCollapse(folder.path(), generations);
  const fs::path index = folder.path() / "kelbra.idx";
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove(index);
    state.ResumeTiming();
    buildThroughTheProgram(folder.path(), generations);
  }
  state.counters["records"] = recordsOf(generations);
  state.counters["peak_rss_MB"] = peakMemoryMegabytes();
  writePlainIndex(folder.path() / "expected.idx", generations);
  if (!sameFiles(index, folder.path() / "expected.idx")) {
    state.SkipWithError("the index differs from the expected bytes");
  }
}

void plainLoop(benchmark::State& state) {
  const int generations = static_cast<int>(state.range(0));
  const BenchFolder folder;
  for (auto _ : state) writePlainIndex(folder.path() / "plain.idx", generations);
  state.counters["records"] = recordsOf(generations);
  state.counters["peak_rss_MB"] = peakMemoryMegabytes();
}

// Takes --generations=N out of the arguments; 24 when it is not given.
int generationsFrom(int& argc, char** argv) {
  constexpr std::string_view kOption = "--generations=";
  int generations = 24;
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument.substr(0, kOption.size()) == kOption) {
      generations = std::atoi(argv[i] + kOption.size());
    } else {
      argv[kept++] = argv[i];
    }
  }
  argc = kept;
  return generations;
}

}  // namespace

int main(int argc, char** argv) {
  const int generations = generationsFrom(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  // The build runs first, so that the peak memory it reports is its own.
  benchmark::RegisterBenchmark("IndexBuild/pedigree_collapse", indexBuild)
      ->Arg(generations)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime();
  benchmark::RegisterBenchmark("PlainWriteLoop/same_bytes", plainLoop)
      ->Arg(generations)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
