// The descendant chart over the index of an extreme pedigree collapse (two persons
// a generation, each couple the parents of both persons below it): 22 generations
// give 4,194,303 records. The ancestor is the husband of the top generation and
// the descendant RIN 1, so the walk scans the whole index from its end to its
// start. The whole program runs in process, the chart to the screen alone; it is
// compared with one plain pass that reads the index file from its end to its start
// and looks at every record's number: at most 1.5 times as long.
//
//   descendant_walk_bench [--generations=N] [benchmark options]
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench_support.h"
#include "control/program_flow.h"
#include "control/program_parts.h"
#include "platform/failure.h"
#include "platform/record_file.h"

namespace {

using namespace kelbra::bench;

struct ChartFolder {
  explicit ChartFolder(int generations) {
    writePedigreeCollapse(folder.path(), generations);
    writePedigreeCollapseIndex(folder.path(), generations);
  }
  TempFolder folder;
};

// The path, then the ancestor's and the descendant's RIN; E at the index
// question, D at the main menu, Y for each candidate, N (neither) for the output.
// The answers end at the end-of-run question, where the screen still shows the
// chart's end: true when that is its relationship sentence.
bool walkThroughTheProgram(const fs::path& folder, int generations) {
  const std::string ancestorRin = std::to_string(2 * generations - 2);
  AnsweringConsole console({folder.string() + "/", ancestorRin, "1"}, "EDYYN");
  NoPrinter printer;
  kelbra::ProgramParts parts(console, printer, kelbra::bench::kBenchYear);
  try {
    kelbra::runProgram(parts);
  } catch (const kelbra::EndOfInput&) {
  }
  return screenShows(console.screen(), "grandfather of");
}

// Reads the index from its end to its start in blocks of the size the index file
// reads, and counts the records whose number is the one sought.
std::uint64_t plainBackwardPass(const fs::path& file, double sought) {
  const int fd = ::open(file.c_str(), O_RDONLY);
  if (fd < 0) std::abort();
  constexpr std::size_t kRecord = kelbra::IndexFile::kRecordLength;
  constexpr std::size_t kBlockRecords = 8192;
  const off_t records = ::lseek(fd, 0, SEEK_END) / static_cast<off_t>(kRecord);
  std::vector<unsigned char> block(kBlockRecords * kRecord);
  std::uint64_t found = 0;
  for (off_t end = records; end > 0;) {
    const off_t first = std::max<off_t>(0, end - static_cast<off_t>(kBlockRecords));
    const auto count = static_cast<std::size_t>(end - first);
    if (::pread(fd, block.data(), count * kRecord, first * static_cast<off_t>(kRecord)) !=
        static_cast<ssize_t>(count * kRecord)) {
      std::abort();
    }
    for (std::size_t i = count; i-- > 0;) {
      double number = 0;
      std::memcpy(&number, block.data() + i * kRecord, sizeof number);
      found += number == sought;
    }
    end = first;
  }
  ::close(fd);
  return found;
}

void descendantWalk(benchmark::State& state, int generations) {
  const ChartFolder chart(generations);
  bool sentence = true;
  for (auto _ : state) sentence = walkThroughTheProgram(chart.folder.path(), generations);
  state.counters["records"] = std::ldexp(1.0, generations) - 1;
  state.counters["peak_rss_MB"] = peakMemoryMegabytes();
  if (!sentence) state.SkipWithError("the chart did not end with its relationship sentence");
}

void plainBackwardRead(benchmark::State& state, int generations) {
  const ChartFolder chart(generations);
  const fs::path index = chart.folder.path() / "kelbra.idx";
  for (auto _ : state) benchmark::DoNotOptimize(plainBackwardPass(index, 1));
  state.counters["records"] = std::ldexp(1.0, generations) - 1;
}

}  // namespace

int main(int argc, char** argv) {
  const int generations = generationsFrom(argc, argv, 22);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RegisterBenchmark("DescendantChart/walk", descendantWalk, generations)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime();
  benchmark::RegisterBenchmark("PlainBackwardRead/index", plainBackwardRead, generations)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime();
  const KeepingReporter results = runBenchmarks();
  reportRatio(results, "DescendantChart/walk", "PlainBackwardRead/index", 1.5);
  return 0;
}
