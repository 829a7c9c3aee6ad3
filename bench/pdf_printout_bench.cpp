// The Ahnentafel chart of a full tree of 16 generations (65,535 persons, every one
// born, dead and placed) printed by the whole program in process: to the virtual
// line printer as a PDF, and as the raw printer stream to a file, the cost of the
// same chart without the PDF: at most 4 times as long. Beside them the same PDF with
// every page drawn by cairo, the plain way the pages written as text stand for.
// Reports the pages, the file sizes and the peak memory.
//
//   pdf_printout_bench [--generations=N] [benchmark options]
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "bench_support.h"
#include "control/program_flow.h"
#include "control/program_parts.h"
#include "print/device_printer.h"
#include "print/pdf_printer.h"
#include "support/paf_builder.h"

namespace {

using namespace kelbra::bench;

// A complete pedigree and its index. Given names repeat after a thousand, as in a
// real family, so that the names file stays within its 32,767 pieces.
void writeFullTree(const fs::path& folder, int generations) {
  const int persons = (1 << generations) - 1;
  PafBuilder paf;
  addCompletePedigree(paf, persons, 1000, false);
  paf.writeTo(folder);
  kelbra::IndexFile index((folder / "kelbra.idx").string());
  for (int n = 1; n <= persons; ++n) {
    index.write(n, kelbra::encodeIndexEntry({static_cast<double>(n), static_cast<double>(n)}));
  }
  index.close();
}

// The path, E at the index question, A at the main menu, P for the printer, then
// Quit at the end-of-run question and Keep.
void chartToPrinter(const fs::path& folder, kelbra::Printer& printer) {
  AnsweringConsole console({folder.string() + "/"}, "EAPQK");
  kelbra::ProgramParts parts(console, printer, kelbra::bench::kBenchYear);
  kelbra::runProgram(parts);
  printer.close();
}

struct TreeFolder {
  explicit TreeFolder(int generations) { writeFullTree(folder.path(), generations); }
  TempFolder folder;
};

std::string outputOf(const std::string& command) {
  std::string output;
  if (std::FILE* pipe = ::popen(command.c_str(), "r")) {
    char buffer[4096];
    while (const std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) {
      output.append(buffer, n);
    }
    ::pclose(pipe);
  }
  return output;
}

int pdfPages(const fs::path& pdf) {
  const std::string info = outputOf("pdfinfo '" + pdf.string() + "' 2>/dev/null");
  const std::size_t at = info.find("Pages:");
  return at == std::string::npos ? 0 : std::atoi(info.c_str() + at + 6);
}

void setCounters(benchmark::State& state, int generations, const fs::path& file) {
  state.counters["persons"] = std::ldexp(1.0, generations) - 1;
  state.counters["file_MB"] = static_cast<double>(fs::file_size(file)) / (1 << 20);
  state.counters["peak_rss_MB"] = peakMemoryMegabytes();
}

void toPdfMadeAs(benchmark::State& state, kelbra::PdfPageMaking making) {
  const int generations = static_cast<int>(state.range(0));
  const TreeFolder tree(generations);
  const fs::path pdf = tree.folder.path() / "chart.pdf";
  for (auto _ : state) {
    kelbra::PdfPrinter printer(pdf.string(), kelbra::PdfPrinter::Existing::Replace, making);
    chartToPrinter(tree.folder.path(), printer);
  }
  setCounters(state, generations, pdf);
  // A page a form feed, as the raw stream has them.
  kelbra::DevicePrinter raw((tree.folder.path() / "chart.prn").string());
  chartToPrinter(tree.folder.path(), raw);
  const std::string stream = kelbra::testing::readText(tree.folder.path() / "chart.prn");
  const auto feeds = std::count(stream.begin(), stream.end(), '\f');
  state.counters["pages"] = pdfPages(pdf);
  if (pdfPages(pdf) != feeds) state.SkipWithError("the PDF's pages are not the stream's pages");
}

void toPdf(benchmark::State& state) {
  toPdfMadeAs(state, kelbra::PdfPageMaking::WrittenAsText);
}

// The pages drawn by cairo, the plain way the pages written as text stand for.
void toPdfDrawnByCairo(benchmark::State& state) {
  toPdfMadeAs(state, kelbra::PdfPageMaking::DrawnByCairo);
}

void toRawFile(benchmark::State& state) {
  const int generations = static_cast<int>(state.range(0));
  const TreeFolder tree(generations);
  const fs::path file = tree.folder.path() / "chart.prn";
  for (auto _ : state) {
    fs::remove(file);  // the raw printer appends
    kelbra::DevicePrinter printer(file.string());
    chartToPrinter(tree.folder.path(), printer);
  }
  setCounters(state, generations, file);
}

}  // namespace

int main(int argc, char** argv) {
  const int generations = generationsFrom(argc, argv, 16);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RegisterBenchmark("AhnentafelPrintout/pdf", toPdf)
      ->Arg(generations)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime();
  benchmark::RegisterBenchmark("AhnentafelPrintout/pdf_drawn_by_cairo", toPdfDrawnByCairo)
      ->Arg(generations)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime();
  benchmark::RegisterBenchmark("AhnentafelPrintout/raw_file", toRawFile)
      ->Arg(generations)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime();
  const KeepingReporter results = runBenchmarks();
  // Laying out 2,428 pages and writing them with their font is the PDF's cost.
  reportRatio(results, "AhnentafelPrintout/pdf", "AhnentafelPrintout/raw_file", 4.0);
  // The text way is kept while it beats cairo's drawing of the same pages.
  reportRatio(results, "AhnentafelPrintout/pdf", "AhnentafelPrintout/pdf_drawn_by_cairo", 1.0);
  return 0;
}
