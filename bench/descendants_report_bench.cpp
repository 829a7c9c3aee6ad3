// The whole kelbra process, scripted from standard input: the descendants report
// of RIN 1 in a database of 65,535 persons, all of them his descendants (RIN n the
// father of 2n and 2n + 1, one marriage each), to the screen and to disk. The
// process, from its start to its end, must take under 0.5 s and 20 MB.
//
//   descendants_report_bench [benchmark options]
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "bench_support.h"
#include "support/paf_builder.h"

namespace {

using namespace kelbra::bench;
using kelbra::testing::packDate;
using kelbra::testing::placeOf;
using kelbra::testing::writeText;

constexpr int kPersons = 65535;

// kelbra scripted from the input file, printing to /dev/null.
ChildRun runKelbra(const std::string& input) {
  return runMeasured(KELBRA_BINARY, {"--printer", "/dev/null"}, input);
}

void writeDescent(const fs::path& folder) {
  PafBuilder paf;
  for (int rin = 1; rin <= kPersons; ++rin) {
    Person person =
        personOf("Line" + std::to_string(rin % 89), "Given" + std::to_string(rin % 500), "", 'M');
    person.birth = packDate(1500 + 30 * std::bit_width(static_cast<unsigned>(rin)), 1 + rin % 12);
    person.birthPlace = placeOf("Town" + std::to_string(rin % 50), "County");
    paf.person(person);
  }
  for (int father = 1; 2 * father + 1 <= kPersons; ++father) {
    const int marriage = paf.marriage(father, 0, packDate(1520 + father % 400));
    paf.parents(2 * father, marriage);
    paf.parents(2 * father + 1, marriage);
  }
  paf.writeTo(folder);
}

void descendants(benchmark::State& state) {
  const TempFolder folder;
  const bool made = writeInChildProcess([&] { writeDescent(folder.path() / "db"); });
  const std::string data = (folder.path() / "db").string();
  writeText(folder.path() / "first.txt", data + "\n\n1\nq");
  writeText(folder.path() / "report.txt", data + "\ne\nf1\ny\n\ndqk");
  const bool indexed = made && runKelbra(folder / "first.txt").status == 0;
  timeWholeProcess(
      state, indexed, [&] { return runKelbra(folder / "report.txt"); },
      folder.path() / "db/DESCENDS.TXT", "no report written");
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RegisterBenchmark("Process/descendants_of_rin_1_of_65535", descendants)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime()
      ->Repetitions(3);
  const KeepingReporter results = runBenchmarks();
  if (const auto* result = results.find("Process/descendants_of_rin_1_of_65535")) {
    reportBelow("descendants report, whole process", result->seconds, 0.5, "s");
    reportBelow("descendants report, peak memory", result->counters.at("peak_rss_MB"), 20, "MB");
  }
  return 0;
}
