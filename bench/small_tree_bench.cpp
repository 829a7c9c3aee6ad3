// The whole kelbra process on a small tree, scripted from standard input (neither
// input nor output a terminal): a new index of 25 generations and the Ahnentafel
// chart to disk, on the demo database and on a complete pedigree of 2,047 persons
// (11 generations, every person born, dead and placed). Each is compared with the
// same binary's --version, the floor of process start-up: at most 2 times as long.
// --version and the demo session are also run by the build without the PDF
// printer (kelbra-without-pdf), which loads no PDF library: kelbra, whose PDF
// drawing is loaded only for a PDF, at most 1.5 times as long.
//
// Each is the fastest of 12 short repetitions, taken in a shuffled order.
//
//   [KELBRA_BENCH_PROGRAM=path] small_tree_bench [benchmark options]
//
// KELBRA_BENCH_PROGRAM runs another kelbra (an earlier build) in place of this
// tree's, side by side with this tree's build without the PDF printer.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "bench_support.h"
#include "support/paf_builder.h"

namespace {

using namespace kelbra::bench;
using kelbra::testing::writeText;

constexpr int kPedigreePersons = 2047;

const char* kelbraProgram() {
  static const char* const program = [] {
    const char* other = std::getenv("KELBRA_BENCH_PROGRAM");
    return other != nullptr && *other != '\0' ? other : KELBRA_BINARY;
  }();
  return program;
}

// Runs a kelbra with the arguments, standard input from a file and standard output
// and error to /dev/null; its exit status, or -1 when it could not be run.
int runProgram(const char* program, const std::vector<std::string>& arguments,
               const std::string& input) {
  return runMeasured(program, arguments, input).status;
}

int runKelbra(const std::vector<std::string>& arguments, const std::string& input) {
  return runProgram(kelbraProgram(), arguments, input);
}

// A complete pedigree in which every given name is a person's own.
void writePedigree(const fs::path& folder) {
  PafBuilder paf;
  addCompletePedigree(paf, kPedigreePersons, kPedigreePersons + 1, true);
  paf.writeTo(folder);
}

void copyDemo(const fs::path& folder) {
  fs::create_directories(folder);
  for (const char* name : {"INDIV2.DAT", "MARR2.DAT", "NAME2.DAT"}) {
    fs::copy_file(fs::path(KELBRA_SOURCE_DIR) / "samples/demo" / name, folder / name);
  }
}

// A tree in a scratch folder with its answers: a new index of 25 generations
// (after the first run, which finds none, C creates it anew), the Ahnentafel
// chart to disk, Quit and Keep.
struct Tree {
  explicit Tree(void (*write)(const fs::path&)) {
    write(folder.path() / "db");
    writeText(folder.path() / "first.txt", data() + "\n\n25\nadqk");
    writeText(folder.path() / "answers.txt", data() + "\nc\n\n25\nadqk");
    ok = runKelbra({"--printer", "/dev/null"}, folder / "first.txt") == 0;
  }
  std::string data() const { return (folder.path() / "db").string(); }
  std::string answers() const { return folder / "answers.txt"; }
  TempFolder folder;
  bool ok = false;
};

void versionOf(benchmark::State& state, const char* program) {
  const TempFolder folder;
  writeText(folder.path() / "empty.txt", "");
  int status = 0;
  for (auto _ : state) status = runProgram(program, {"--version"}, folder / "empty.txt");
  if (status != 0) state.SkipWithError("kelbra --version failed");
}

void version(benchmark::State& state) {
  versionOf(state, kelbraProgram());
}

void versionWithoutPdf(benchmark::State& state) {
  versionOf(state, KELBRA_WITHOUT_PDF_BINARY);
}

void sessionOf(benchmark::State& state, const char* program, void (*write)(const fs::path&)) {
  const Tree tree(write);
  int status = 0;
  for (auto _ : state) status = runProgram(program, {"--printer", "/dev/null"}, tree.answers());
  if (!tree.ok || status != 0) state.SkipWithError("kelbra did not end at its end");
  if (!fs::exists(tree.folder.path() / "db/AHNENTAF.TXT")) state.SkipWithError("no chart");
}

void chartOf(benchmark::State& state, void (*write)(const fs::path&)) {
  sessionOf(state, kelbraProgram(), write);
}

void chartWithoutPdfOf(benchmark::State& state, void (*write)(const fs::path&)) {
  sessionOf(state, KELBRA_WITHOUT_PDF_BINARY, write);
}

}  // namespace

int main(int argc, char** argv) {
  // A few milliseconds a run: the machine's pace drifts more than that over the
  // seconds the three take. Short repetitions of each, in a shuffled order, and the
  // fastest of each compared, let all three meet the same drift. Options given
  // after these override them.
  std::vector<char*> arguments{argv[0]};
  char interleave[] = "--benchmark_enable_random_interleaving=true";
  char repetitions[] = "--benchmark_repetitions=12";
  char minTime[] = "--benchmark_min_time=0.1";
  for (char* option : {interleave, repetitions, minTime}) arguments.push_back(option);
  arguments.insert(arguments.end(), argv + 1, argv + argc);
  int count = static_cast<int>(arguments.size());
  benchmark::Initialize(&count, arguments.data());
  argc = count;
  argv = arguments.data();
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RegisterBenchmark("Process/version", version)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime();
  benchmark::RegisterBenchmark("Process/demo", chartOf, copyDemo)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime();
  benchmark::RegisterBenchmark("Process/pedigree_2047", chartOf, writePedigree)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime();
  benchmark::RegisterBenchmark("WithoutPdf/version", versionWithoutPdf)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime();
  benchmark::RegisterBenchmark("WithoutPdf/demo", chartWithoutPdfOf, copyDemo)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime();
  const KeepingReporter results = runBenchmarks();
  reportRatio(results, "Process/demo", "Process/version", 2.0);
  reportRatio(results, "Process/pedigree_2047", "Process/version", 2.0);
  reportRatio(results, "Process/version", "WithoutPdf/version", 1.5);
  reportRatio(results, "Process/demo", "WithoutPdf/demo", 1.5);
  return 0;
}
