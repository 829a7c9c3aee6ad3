// The descent index build on an extreme pedigree collapse (two persons a
// generation, each couple the parents of both persons below it), whose index is a
// complete tree: 22 generations give 4,194,303 records. Compared with a plain
// buffered loop that writes the same bytes: at most 1.2 times as long, with a
// peak memory of the process under 20 MB, whatever the number of generations.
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

#include "bench_support.h"
#include "control/program_flow.h"
#include "control/program_parts.h"
#include "index/index_entry.h"
#include "platform/failure.h"
#include "support/paf_builder.h"

namespace {

using namespace kelbra::bench;

double recordsOf(int generations) {
  return std::ldexp(1.0, generations) - 1;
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

void buildThroughTheProgram(const fs::path& folder, int generations) {
  AnsweringConsole console({folder.string() + "/", "1", std::to_string(generations)}, "q");
  NoPrinter printer;
  kelbra::ProgramParts parts(console, printer, kelbra::bench::kBenchYear);
  kelbra::runProgram(parts);
}

void indexBuild(benchmark::State& state) {
  const int generations = static_cast<int>(state.range(0));
  const TempFolder folder;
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
  const TempFolder folder;
  for (auto _ : state) writePlainIndex(folder.path() / "plain.idx", generations);
  state.counters["records"] = recordsOf(generations);
  state.counters["peak_rss_MB"] = peakMemoryMegabytes();
}

}  // namespace

int main(int argc, char** argv) {
  const int generations = generationsFrom(argc, argv, 22);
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
  const KeepingReporter results = runBenchmarks();
  reportRatio(results, "IndexBuild/pedigree_collapse", "PlainWriteLoop/same_bytes", 1.2);
  if (const auto* build = results.find("IndexBuild/pedigree_collapse")) {
    reportBelow("IndexBuild/pedigree_collapse peak memory", build->counters.at("peak_rss_MB"), 20,
                "MB");
  }
  return 0;
}
