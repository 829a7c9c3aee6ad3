// The relationship chart from the second pick to its last line on the screen,
// beside the index build of the same ancestry: on the extreme pedigree collapse
// of 22 generations (4,194,303 lines of ancestry, 43 persons) and on a complete
// pedigree of 65,535 persons (the most a database holds). Each chart must stand
// on the screen within 0.3 s, and kelbra, run as a program for the same chart,
// must stay under 20 MB of peak memory.
//
//   relationship_chart_bench [--generations=N] [benchmark options]
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "bench_support.h"
#include "charts/relationship_chart.h"
#include "control/program_flow.h"
#include "control/program_parts.h"

namespace {

using namespace kelbra::bench;

struct Pick {
  int first = 0;
  int second = 0;
};

// The two picks by RIN, each confirmed, and the screen alone; the chart then runs
// to its closing.
void chartThroughTheForm(const fs::path& folder, Pick pick) {
  AnsweringConsole console({std::to_string(pick.first), std::to_string(pick.second)}, "YYN");
  NoPrinter printer;
  kelbra::ProgramParts parts(console, printer, kBenchYear);
  parts.database.useDataPath(folder.string() + "/");
  kelbra::runRelationshipChart(parts.session, parts.database, parts.output);
  if (!screenShows(console.screen(), "Chart printed by KELBRA.EXE")) std::abort();
}

void buildThroughTheProgram(const fs::path& folder, int generations) {
  AnsweringConsole console({folder.string() + "/", "1", std::to_string(generations)}, "q");
  NoPrinter printer;
  kelbra::ProgramParts parts(console, printer, kBenchYear);
  kelbra::runProgram(parts);
}

struct Tree {
  TempFolder folder;
  int generations = 0;
};

void writeCollapse(Tree& tree, int generations) {
  tree.generations = generations;
  writePedigreeCollapse(tree.folder.path(), generations);
}

void writeCompletePedigree(Tree& tree) {
  tree.generations = 16;
  PafBuilder paf;
  addCompletePedigree(paf, 65535, 20000, false);
  paf.writeTo(tree.folder.path());
}

// The peak memory of kelbra itself, run as a program with its answers on
// standard input: a one-record index built, the chart, the end.
// With no pick, the program quits at the main menu: what the database alone takes.
double peakOfTheProgram(const fs::path& folder, std::optional<Pick> pick) {
  const fs::path answers = folder / "answers.txt";
  {
    std::ofstream out(answers);
    out << folder.string() << "/\n1\n1\n";
    if (!pick) out << "Q";
    if (pick) out << "H" << pick->first << "\nY" << pick->second << "\nYNQK";
  }
  const pid_t child = ::fork();
  if (child == 0) {
    const int in = ::open(answers.c_str(), O_RDONLY);
    const int out = ::open("/dev/null", O_WRONLY);
    ::dup2(in, 0);
    ::dup2(out, 1);
    ::dup2(out, 2);
    const std::string printout = (folder / "printout.pdf").string();
    ::execl(KELBRA_BINARY, "kelbra", "--printer", printout.c_str(), nullptr);
    ::_exit(127);
  }
  int status = 0;
  rusage usage{};
  ::wait4(child, &status, 0, &usage);
  fs::remove(folder / "kelbra.idx");
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// 65,535 persons in 32 generations of 2,048 (the last one short), each child of a
// couple of the generation before, chosen at random: the ancestries of two of the
// last generation hold most of the database, and their common ancestors are
// many.
void writeRandomPopulation(Tree& tree) {
  constexpr int kGeneration = 2048;
  constexpr int kPersons = 65535;
  tree.generations = 32;
  PafBuilder paf;
  for (int rin = 1; rin <= kPersons; ++rin) {
    Person person = personOf("Family" + std::to_string(rin % 97),
                             "Given" + std::to_string(rin % 5000), "", rin % 2 == 1 ? 'M' : 'F');
    paf.person(person);
  }
  std::uint32_t random = 12345;
  auto next = [&] {
    random = random * 1664525u + 1013904223u;
    return random >> 8;
  };
  for (int first = 1 + kGeneration; first <= kPersons; first += kGeneration) {
    const int parents = first - kGeneration;  // the generation before: couples (odd, even)
    std::vector<int> couples;
    for (int man = parents; man + 1 < first; man += 2)
      couples.push_back(paf.marriage(man, man + 1));
    for (int child = first; child < first + kGeneration && child <= kPersons; ++child) {
      paf.parents(child, couples[next() % couples.size()]);
    }
  }
  paf.writeTo(tree.folder.path());
}

void relationship(benchmark::State& state, Tree& tree, Pick pick) {
  for (auto _ : state) chartThroughTheForm(tree.folder.path(), pick);
  state.counters["program_peak_MB"] = peakOfTheProgram(tree.folder.path(), pick);
  state.counters["without_chart_MB"] = peakOfTheProgram(tree.folder.path(), std::nullopt);
}

void indexBuild(benchmark::State& state, Tree& tree) {
  const fs::path index = tree.folder.path() / "kelbra.idx";
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove(index);
    state.ResumeTiming();
    buildThroughTheProgram(tree.folder.path(), tree.generations);
  }
  fs::remove(index);
}

void registerChart(const char* name, Tree& tree, Pick pick) {
  benchmark::RegisterBenchmark(
      name, [&tree, pick](benchmark::State& state) { relationship(state, tree, pick); })
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime();
}

}  // namespace

int main(int argc, char** argv) {
  const int generations = generationsFrom(argc, argv, 22);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  Tree collapsed;
  writeCollapse(collapsed, generations);
  Tree complete;
  writeCompletePedigree(complete);
  Tree population;
  writeRandomPopulation(population);
  // The charts run first, so that the peak memory they report is their own.
  // The base and the wife of the top couple: a 20th great-grandmother, and the
  // base's ancestry walks millions of lines.
  registerChart("RelationshipChart/collapse_base_and_top", collapsed, {1, 2 * generations - 1});
  // A husband and his wife, who are brother and sister too.
  registerChart("RelationshipChart/collapse_couple", collapsed, {2, 3});
  // The base and the last person: each of 65,535 persons walked.
  registerChart("RelationshipChart/complete_base_and_last", complete, {1, 65535});
  // Two whose ancestries share no one, 16,383 and 32,767 persons: both tries
  // through a marriage are walked too.
  registerChart("RelationshipChart/complete_by_marriage", complete, {4, 3});
  // Two of the last generation of the random population, and the first and the
  // last person of it.
  registerChart("RelationshipChart/population_cousins", population, {65000, 65535});
  registerChart("RelationshipChart/population_ends", population, {1, 65535});
  benchmark::RegisterBenchmark("IndexBuild/collapse",
                               [&](benchmark::State& state) { indexBuild(state, collapsed); })
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime();
  benchmark::RegisterBenchmark("IndexBuild/complete",
                               [&](benchmark::State& state) { indexBuild(state, complete); })
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime();
  const KeepingReporter results = runBenchmarks();
  double peak = 0;
  for (const char* chart :
       {"RelationshipChart/collapse_base_and_top", "RelationshipChart/collapse_couple",
        "RelationshipChart/complete_base_and_last", "RelationshipChart/complete_by_marriage",
        "RelationshipChart/population_cousins", "RelationshipChart/population_ends"}) {
    const auto* result = results.find(chart);
    if (result == nullptr) continue;
    reportBelow(std::string(chart), result->seconds * 1000, 300, "ms");
    const double programPeak = result->counters.at("program_peak_MB");
    if (programPeak < 0) std::printf("%s: the program did not end well\n", chart);
    peak = std::max(peak, programPeak);
  }
  reportBelow("RelationshipChart peak memory of the program", peak, 20, "MB");
  return 0;
}
