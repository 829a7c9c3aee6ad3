// The Ahnentafel chart to disk on an extreme pedigree collapse (two persons a
// generation, each couple the parents of both persons below it), whose index is a
// complete tree: 22 generations give 4,194,303 records. The whole program runs
// in process with a console that keeps only the screen model; it is compared with
// a plain buffered loop that writes the same AHNENTAF.TXT bytes, and with the
// chart to the screen alone. Reports the peak memory of the process.
//
//   ahnentafel_chart_bench [--generations=N] [benchmark options]
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <charconv>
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
#include "platform/record_file.h"
#include "support/paf_builder.h"

namespace {

using namespace kelbra::bench;

// Text lines through one buffer, CR LF ends, one write per buffer full.
class PlainWriter {
 public:
  explicit PlainWriter(const fs::path& file) : out_(std::fopen(file.c_str(), "wb")) {
    if (out_ == nullptr) std::abort();
    buffer_.reserve(kFlushAt + 256);
  }
  PlainWriter(const PlainWriter&) = delete;
  PlainWriter& operator=(const PlainWriter&) = delete;
  ~PlainWriter() {
    flush();
    std::fclose(out_);
  }
  void line(std::string_view text) {
    buffer_.append(text);
    buffer_.append("\r\n");
    if (buffer_.size() >= kFlushAt) flush();
  }

 private:
  static constexpr std::size_t kFlushAt = 64 * 1024;
  void flush() {
    std::fwrite(buffer_.data(), 1, buffer_.size(), out_);
    buffer_.clear();
  }
  std::FILE* out_;
  std::string buffer_;
};

std::string header(int generation, bool padded) {
  char field[16];
  std::snprintf(field, sizeof field, padded ? " %-4d" : " %d", generation);
  return std::string(29, '+') + " Generation " + field + std::string(32, '+');
}

void append(std::string& text, std::uint64_t value) {
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  text.append(digits, end);
}

// " 12  HUSBAND, G4 (6) b: "
std::string personLine(std::uint64_t number, std::string_view name, int generation, int rin) {
  std::string text = " ";
  append(text, number);
  text += "  ";
  text += name;
  append(text, static_cast<std::uint64_t>(generation));
  text += " (";
  append(text, static_cast<std::uint64_t>(rin));
  text += ") b: ";
  return text;
}

enum class Formatting { Printf, ToChars };

// " 12  HUSBAND, G4 (6) b: ", as the obvious loop writes it.
std::string printfLine(std::uint64_t number, std::string_view name, int generation, int rin) {
  char text[128];
  std::snprintf(text, sizeof text, " %.0f  %.*s%d (%d) b: ", static_cast<double>(number),
                static_cast<int>(name.size()), name.data(), generation, rin);
  return text;
}

// The bytes of the chart, made straight from the numbering: with printf's number
// formatting, or with the fastest integer conversion there is.
void writePlainChart(const fs::path& file, int generations,
                     Formatting formatting = Formatting::ToChars) {
  const auto line = formatting == Formatting::Printf ? printfLine : personLine;
  PlainWriter out(file);
  out.line("                            AHNENTAFEL CHART");
  out.line("");
  out.line(header(1, false));
  out.line(" 1  BASE, One (1) b: ");
  for (int generation = 2; generation <= generations; ++generation) {
    out.line("");
    out.line(header(generation, true));
    const std::uint64_t last = std::uint64_t{1} << generation;
    for (std::uint64_t n = last / 2; n < last; n += 2) {
      out.line(line(n, "HUSBAND, G", generation, 2 * generation - 2));
      out.line(line(n + 1, "WIFE, G", generation, 2 * generation - 1));
    }
  }
  out.line("");
  out.line(std::string(35, '+') + " THE END " + std::string(35, '+'));
  out.line("");
  out.line("Chart printed by KELBRA.EXE, a chart printer for PAF 2 databases");
}

// The path, E at the index question, A at the main menu, the output key, then
// Quit at the end-of-run question and Keep.
void chartThroughTheProgram(const fs::path& folder, char outputKey) {
  const std::string keys = std::string("EA") + outputKey + "QK";
  AnsweringConsole console({folder.string() + "/"}, keys);
  NoPrinter printer;
  kelbra::ProgramParts parts(console, printer, kelbra::bench::kBenchYear);
  kelbra::runProgram(parts);
}

struct ChartFolder {
  explicit ChartFolder(int generations) {
    writePedigreeCollapse(folder.path(), generations);
    writePedigreeCollapseIndex(folder.path(), generations);
  }
  TempFolder folder;
};

void setCounters(benchmark::State& state, int generations) {
  state.counters["records"] = std::ldexp(1.0, generations) - 1;
  state.counters["peak_rss_MB"] = peakMemoryMegabytes();
}

// Each run writes a new file, the chart and the loops alike: a file written over
// in place costs the disk less than one whose blocks must first be found.
void removeUntimed(benchmark::State& state, const fs::path& file) {
  state.PauseTiming();
  fs::remove(file);
  state.ResumeTiming();
}

void chartToDisk(benchmark::State& state) {
  const int generations = static_cast<int>(state.range(0));
  const ChartFolder chart(generations);
  for (auto _ : state) {
    removeUntimed(state, chart.folder.path() / "AHNENTAF.TXT");
    chartThroughTheProgram(chart.folder.path(), 'D');
  }
  setCounters(state, generations);
  const fs::path expected = chart.folder.path() / "expected.txt";
  writePlainChart(expected, generations);
  if (!sameFiles(chart.folder.path() / "AHNENTAF.TXT", expected)) {
    state.SkipWithError("AHNENTAF.TXT differs from the expected bytes");
  }
}

void chartToScreenOnly(benchmark::State& state) {
  const int generations = static_cast<int>(state.range(0));
  const ChartFolder chart(generations);
  for (auto _ : state) chartThroughTheProgram(chart.folder.path(), 'N');
  setCounters(state, generations);
}

void plainLoop(benchmark::State& state, Formatting formatting) {
  const int generations = static_cast<int>(state.range(0));
  const TempFolder folder;
  const fs::path file = folder.path() / "plain.txt";
  for (auto _ : state) {
    removeUntimed(state, file);
    writePlainChart(file, generations, formatting);
  }
  setCounters(state, generations);
  const fs::path other = folder.path() / "other.txt";
  writePlainChart(other, generations,
                  formatting == Formatting::Printf ? Formatting::ToChars : Formatting::Printf);
  if (!sameFiles(file, other)) state.SkipWithError("the two plain loops differ");
}

}  // namespace

int main(int argc, char** argv) {
  const int generations = generationsFrom(argc, argv, 22);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  // The chart runs first, so that the peak memory it reports is its own.
  benchmark::RegisterBenchmark("AhnentafelChart/disk", chartToDisk)
      ->Arg(generations)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime();
  benchmark::RegisterBenchmark("AhnentafelChart/screen_only", chartToScreenOnly)
      ->Arg(generations)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime();
  benchmark::RegisterBenchmark("PlainWriteLoop/same_bytes_printf", plainLoop, Formatting::Printf)
      ->Arg(generations)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime();
  benchmark::RegisterBenchmark("PlainWriteLoop/same_bytes_to_chars", plainLoop, Formatting::ToChars)
      ->Arg(generations)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime();
  const KeepingReporter results = runBenchmarks();
  reportRatio(results, "AhnentafelChart/disk", "PlainWriteLoop/same_bytes_printf", 2.0);
  reportRatio(results, "AhnentafelChart/screen_only", "PlainWriteLoop/same_bytes_printf", 2.0);
  return 0;
}
