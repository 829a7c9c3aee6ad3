// kelbra-import on generated GEDCOM files with pedigree collapse (notes, sources,
// custom tags, accented names, dates of every form): 10,000 persons, and 65,520,
// about the most a database holds. Each is measured in process (reading, mapping
// and writing the three files) and as the whole process, whose peak memory is
// its own. 10,000 persons must import in well under a second: under 0.5 s.
//
// A file of a royal house's size and shape (about 2.4 MB and 105,000 lines, every
// person with names, events, places, notes and sources) is imported in process
// (read from the disk and made the database's records), side by side with a plain
// loop that reads the same file and splits it into lines: at most 10 times that
// loop. Its writing, flushed to the disk, is measured beside it.
//
//   import_bench [benchmark options]
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "bench_support.h"
#include "import/database_folder.h"
#include "import/gedcom_import.h"
#include "support/generated_gedcom.h"

namespace {

using namespace kelbra::bench;
using kelbra::testing::GeneratedGedcom;
using kelbra::testing::writeText;

struct Sample {
  const char* name;
  GeneratedGedcom::Shape shape;
};

// Each name is generations times persons a generation: 25 * 400 = 10,000 and 40 * 1638 = 65,520.
// main looks up "Import/process/10000" literally, so renaming that sample loses its limit check.
const Sample kSamples[] = {
    {"10000", {.generations = 25, .personsPerGeneration = 400, .seed = 1850}},
    {"65520", {.generations = 40, .personsPerGeneration = 1638, .seed = 1850}},
};

const GeneratedGedcom::Shape kRoyalShape = {
    .generations = 15, .personsPerGeneration = 290, .seed = 1066, .everyPersonNoted = true};

// A generated file in a scratch folder.
struct GedcomFile {
  // Both members are constructed before this body runs, so the folder is there when the text is
  // written into it.
  explicit GedcomFile(const GeneratedGedcom::Shape& shape) : gedcom(shape) {
    writeText(path(), gedcom.text());
  }
  std::string path() const { return folder / "family.ged"; }
  std::string database() const { return folder / "db"; }
  GeneratedGedcom gedcom;
  TempFolder folder;
};

// Runs kelbra-import with its output to /dev/null; its status and peak memory.
ChildRun runImport(const std::vector<std::string>& arguments) {
  return runMeasured(KELBRA_IMPORT_BINARY, arguments);
}

void inProcess(benchmark::State& state, const Sample* sample) {
  const GedcomFile file(sample->shape);
  for (auto _ : state) {
    const kelbra::import::ImportResult result = kelbra::import::importGedcom(file.gedcom.text());
    // From the second iteration on, the folder of the previous one is already there, hence
    // Replace::Yes.
    kelbra::import::writeDatabaseFolder(file.database(), result.database,
                                        kelbra::import::Replace::Yes);
  }
  state.counters["persons"] = file.gedcom.persons();
  state.counters["file_MB"] = static_cast<double>(file.gedcom.text().size()) / (1024.0 * 1024.0);
}

std::size_t lineCountOf(const std::string& text) {
  return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

// The floor: the file read and cut into its lines, each line's view kept.
void readAndSplit(benchmark::State& state, const GedcomFile* file) {
  std::vector<std::string_view> lines;
  for (auto _ : state) {
    const std::string text = kelbra::import::readWholeFile(file->path());
    lines.clear();
    std::string_view rest = text;
    while (!rest.empty()) {
      const std::size_t end = rest.find('\n');
      const std::size_t length = end == std::string_view::npos ? rest.size() : end;
      std::string_view line = rest.substr(0, length);
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      lines.push_back(line);
      rest.remove_prefix(std::min(rest.size(), length + 1));
    }
    benchmark::DoNotOptimize(lines.data());
    benchmark::ClobberMemory();
  }
  state.counters["lines"] = static_cast<double>(lines.size());
}

void countFile(benchmark::State& state, const GedcomFile& file) {
  state.counters["persons"] = file.gedcom.persons();
  state.counters["lines"] = static_cast<double>(lineCountOf(file.gedcom.text()));
  state.counters["file_MB"] = static_cast<double>(file.gedcom.text().size()) / (1024.0 * 1024.0);
}

// The import's own work: the file read, decoded, parsed and made the database's
// records. Writing them adds the disk's time to make them safe (a flush), which
// readImportAndWrite measures.
void readAndImport(benchmark::State& state, const GedcomFile* file) {
  for (auto _ : state) {
    const kelbra::import::ImportResult result =
        kelbra::import::importGedcom(kelbra::import::readWholeFile(file->path()));
    benchmark::DoNotOptimize(&result);
  }
  countFile(state, *file);
}

void readImportAndWrite(benchmark::State& state, const GedcomFile* file) {
  for (auto _ : state) {
    const kelbra::import::ImportResult result =
        kelbra::import::importGedcom(kelbra::import::readWholeFile(file->path()));
    kelbra::import::writeDatabaseFolder(file->database(), result.database,
                                        kelbra::import::Replace::Yes);
  }
  countFile(state, *file);
}

void wholeProcess(benchmark::State& state, const Sample* sample) {
  const GedcomFile file(sample->shape);
  ChildRun run;
  double peak = 0;
  for (auto _ : state) {
    run = runImport({"--force", file.path(), file.database()});
    // Keeps the largest peak of the iterations: 40 MB then 38 MB reports 40.
    peak = std::max(peak, run.peakMegabytes);
  }
  if (run.status != 0) state.SkipWithError("kelbra-import failed");
  state.counters["persons"] = file.gedcom.persons();
  state.counters["file_MB"] = static_cast<double>(file.gedcom.text().size()) / (1024.0 * 1024.0);
  state.counters["peak_rss_MB"] = peak;
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  const GedcomFile royal(kRoyalShape);
  // Side by side, each in turn, so that both meet the same load of the machine.
  for (int round = 0; round < 3; ++round) {
    benchmark::RegisterBenchmark("Import/royal/read_and_split", readAndSplit, &royal)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("Import/royal/in_process", readAndImport, &royal)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
  }
  benchmark::RegisterBenchmark("Import/royal/in_process_written", readImportAndWrite, &royal)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime();
  for (const Sample& sample : kSamples) {
    const std::string inProcessName = std::string("Import/in_process/") + sample.name;
    const std::string processName = std::string("Import/process/") + sample.name;
    benchmark::RegisterBenchmark(inProcessName.c_str(), inProcess, &sample)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark(processName.c_str(), wholeProcess, &sample)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
  }
  const KeepingReporter results = runBenchmarks();
  reportRatio(results, "Import/royal/in_process", "Import/royal/read_and_split", 10.0);
  if (const auto* run = results.find("Import/process/10000")) {
    reportBelow("Import/process/10000", run->seconds, 0.5, "s");
  }
  for (const Sample& sample : kSamples) {
    if (const auto* run = results.find(std::string("Import/process/") + sample.name)) {
      std::printf("Import/process/%s peak memory = %.1f MB for a file of %.1f MB\n", sample.name,
                  run->counters.at("peak_rss_MB"), run->counters.at("file_MB"));
    }
  }
  return 0;
}
