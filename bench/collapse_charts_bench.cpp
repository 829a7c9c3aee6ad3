// The whole kelbra process, scripted from standard input, on a royal-sized tree:
// 4,705 persons, 196 a generation, whose 25 generations of cousin marriages give
// an index of 3,153,201 records. Side by side: the index build, the Ahnentafel
// chart with each ancestor once and the ends of lines, each to disk; the full
// Ahnentafel chart for scale. Each chart must take less time than the build before
// it and stay under 20 MB of peak memory.
//
//   collapse_charts_bench [benchmark options]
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

constexpr int kWidth = 196;  // persons a generation
constexpr int kGenerations = 25;

// kelbra scripted from the input file, printing to /dev/null.
ChildRun runKelbra(const std::string& input) {
  return runMeasured(KELBRA_BINARY, {"--printer", "/dev/null"}, input);
}

// RIN 1 the base, the child of the first couple of generation 2; generation k
// (2 to 25) holds RINs 2 + (k - 2) * 196 onwards, man and wife in turn. Most
// persons of a generation are the children of a couple of the next one, chosen so
// that the couples' lines cross again and again; every ninth or so has none.
int rinOf(int generation, int i) {
  return 2 + (generation - 2) * kWidth + i;
}
bool hasParents(int i, int generation) {
  return (i * 13 + generation * 5) % 9 != 0;
}
int coupleOf(int i, int generation) {
  return (i * 37 + generation * 11) % (kWidth / 2);
}

void writeRoyalTree(const fs::path& folder) {
  PafBuilder paf;
  Person base = personOf("Royal", "Base");
  base.birth = packDate(1950, 3, 4);
  paf.person(base);
  for (int generation = 2; generation <= kGenerations; ++generation) {
    for (int i = 0; i < kWidth; ++i) {
      Person person = personOf("House" + std::to_string(i % 61), "Given" + std::to_string(i),
                               "G" + std::to_string(generation), i % 2 == 0 ? 'M' : 'F');
      person.birth = packDate(1950 - 28 * (generation - 1), 1 + i % 12, 1 + i % 28);
      person.death = packDate(2010 - 28 * (generation - 1), 1 + i % 12, 1 + i % 28);
      person.birthPlace = placeOf("Castle" + std::to_string(i % 40), "Realm");
      paf.person(person);
    }
  }
  std::vector<std::vector<int>> couples(kGenerations + 1);
  for (int generation = 2; generation <= kGenerations; ++generation) {
    for (int c = 0; c < kWidth / 2; ++c) {
      couples[generation].push_back(
          paf.marriage(rinOf(generation, 2 * c), rinOf(generation, 2 * c + 1)));
    }
  }
  paf.parents(1, couples[2][0]);
  for (int generation = 2; generation < kGenerations; ++generation) {
    for (int i = 0; i < kWidth; ++i) {
      if (!hasParents(i, generation)) continue;
      paf.parents(rinOf(generation, i), couples[generation + 1][coupleOf(i, generation)]);
    }
  }
  paf.writeTo(folder);
}

struct Tree {
  Tree() {
    const bool written = writeInChildProcess([&] { writeRoyalTree(folder.path() / "db"); });
    const std::string data = (folder.path() / "db").string();
    writeText(folder.path() / "first.txt", data + "\n\n25\nq");
    writeText(folder.path() / "build.txt", data + "\nc\n\n25\nq");
    writeText(folder.path() / "once.txt", data + "\ne\nodqk");
    writeText(folder.path() / "ends.txt", data + "\neldqk");
    writeText(folder.path() / "full.txt", data + "\neadqk");
    ok = written && runKelbra(folder / "first.txt").status == 0;
  }
  std::string answers(const char* name) const { return folder / name; }
  TempFolder folder;
  bool ok = false;
};

const Tree& tree() {
  static const Tree royal;
  return royal;
}

void process(benchmark::State& state, const char* answers, const char* file) {
  const Tree& royal = tree();
  timeWholeProcess(
      state, royal.ok, [&] { return runKelbra(royal.answers(answers)); },
      royal.folder.path() / "db" / file, "nothing written");
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  const auto add = [](const char* name, const char* answers, const char* file) {
    benchmark::RegisterBenchmark(name, process, answers, file)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Repetitions(3);
  };
  add("Royal/index_build", "build.txt", "kelbra.idx");
  add("Royal/once_chart_to_disk", "once.txt", "AHNONCE.TXT");
  add("Royal/line_ends_to_disk", "ends.txt", "ENDLINES.TXT");
  add("Royal/full_ahnentafel_to_disk", "full.txt", "AHNENTAF.TXT");
  const KeepingReporter results = runBenchmarks();
  reportRatio(results, "Royal/once_chart_to_disk", "Royal/index_build", 1.0);
  reportRatio(results, "Royal/line_ends_to_disk", "Royal/index_build", 1.0);
  for (const char* name : {"Royal/once_chart_to_disk", "Royal/line_ends_to_disk"}) {
    if (const auto* result = results.find(name)) {
      reportBelow(std::string(name) + " peak memory", result->counters.at("peak_rss_MB"), 20, "MB");
    }
  }
  return 0;
}
