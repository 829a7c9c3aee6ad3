#include "charts/ancestor_once_chart.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>

#include "charts/ahnentafel_chart.h"
#include "charts/ahnentafel_entry.h"
#include "charts/chart_closing.h"
#include "charts/person_reading.h"
#include "index/index_census.h"
#include "index/per_rin_table.h"
#include "paf/number_text.h"

namespace kelbra {

namespace {

constexpr std::string_view kDiskFileName = "AHNONCE.TXT";
constexpr std::string_view kTitleLine =
    "                      AHNENTAFEL CHART, EACH ANCESTOR ONCE";

// The number of a person's first entry, once it is printed.
struct FirstEntry {
  bool printed = false;
  double number = 0;
};

struct OnceWalk {
  explicit OnceWalk(std::uint64_t persons, const IndexCensus& census)
      : page(persons), census(census) {}
  GenerationSteps steps;
  AhnentafelPage page;
  LeftOutBranches leftOut;
  PerRinTable<FirstEntry> first;
  const IndexCensus& census;
};

// The whole numbers from 1 to 2^53 - 1, which alone have parents in the index.
bool isWholeNumber(double number) {
  return number >= 1 && number < 0x1p53 && number == std::floor(number);
}

std::string percentText(std::uint64_t part, std::uint64_t whole) {
  if (whole == 0) return "-";
  char text[16];
  std::snprintf(text, sizeof text, "%.1f%%",
                100.0 * static_cast<double>(part) / static_cast<double>(whole));
  return text;
}

// The generation could hold 2^(g-1) ancestors; the implex is the share of its
// entries that repeat a person of the same generation.
std::string implexLine(int generation, const GenerationCount& count) {
  const std::uint64_t possible = std::uint64_t{1} << (generation - 1);
  return "    possible " + std::to_string(possible) + ", recorded " +
         std::to_string(count.recorded) + ", distinct " + std::to_string(count.distinct) +
         ", new " + std::to_string(count.fresh) + ", implex " +
         percentText(count.recorded - count.distinct, count.recorded);
}

// A line that stands on its own on every output, counted on the printed page.
void printLine(Session& session, ChartOutput& output, const std::string& line, int location) {
  session.at(location);
  output.toScreen(line);
  session.at(location + 2);
  output.toDisk(line);
  session.at(location + 4);
  if (!output.choice.printer) return;
  output.toPrinter(line);
  ++output.pageLines;
}

void printImplexLine(Session& session, ChartOutput& output, const OnceWalk& walk) {
  const int generation = walk.steps.generation();
  printLine(session, output, implexLine(generation, walk.census.generations[generation]), 30200);
}

// " 12  SMITH, John (5) see No. 5": the person's number, name and RIN, and the
// number under which he or she stands with the ancestors.
void printReferral(Session& session, const Database& database, ChartOutput& output,
                   const IndexEntry& entry, double firstNumber, OnceWalk& walk) {
  PersonTexts& person = walk.page.buffers.person;
  readPersonInto(session, database, entry.rin, person);
  std::string& line = walk.page.buffers.line;
  line.clear();
  appendNumberText(line, entry.number);
  line += "  ";
  line += person.surname;
  line += person.given.first;
  line += person.given.second;
  line += " (";
  appendDigitsOf(line, entry.rin);
  line += ") see No.";
  appendNumberText(line, firstNumber);
  printLine(session, output, line, 30300);
  startPageWhenFull(session, output, walk.page);
}

void printEntry(Session& session, Database& database, ChartOutput& output,
                const IndexEntry& entry, OnceWalk& walk) {
  const bool whole = isWholeNumber(entry.number);
  const auto number = static_cast<std::uint64_t>(whole ? entry.number : 0);
  if (whole && walk.leftOut.leavesOut(number)) return;
  FirstEntry& first = walk.first[entry.rin];
  if (first.printed) {
    if (whole) walk.leftOut.referTo(number);
    printReferral(session, database, output, entry, first.number, walk);
    return;
  }
  first = {true, entry.number};
  session.at(30250);
  printAhnentafelEntry(session, database, output, entry, walk.page);
}

// False once the generation stop is reached: the walk ends there.
bool reachGenerationOf(Session& session, ChartOutput& output, OnceWalk& walk, double number) {
  for (int begun = walk.steps.beginFor(number); begun > 0; --begun) {
    walk.leftOut.beginGeneration();
    const int generation = walk.steps.generation() - begun + 1;
    if (generation == kGenerationStop) return false;
    startNextGeneration(session, output, generation);
    printLine(session, output,
              implexLine(generation, walk.census.generations[generation]), 30200);
  }
  return !walk.steps.stopped();
}

void walkIndex(Session& session, Database& database, ChartOutput& output, OnceWalk& walk) {
  visitIndexEntries(database.index(), [&](const IndexEntry& entry) {
    session.at(30100);
    if (!reachGenerationOf(session, output, walk, entry.number)) return false;
    if (walk.steps.standsIn(entry.number)) printEntry(session, database, output, entry, walk);
    return true;
  });
}

void printTotals(Session& session, ChartOutput& output, const IndexCensus& census) {
  session.at(30400);
  session.screen().endLine();
  output.toDisk("");
  output.toPrinter("");
  printLine(session, output,
            "Entries in the index " + std::to_string(census.entries) + ", distinct ancestors " +
                std::to_string(census.distinctAncestors) + ", deepest generation " +
                std::to_string(census.deepestGeneration),
            30410);
}

}  // namespace

void LeftOutBranches::beginGeneration() {
  next_.clear();
  std::size_t r = 0;
  std::size_t p = 0;
  const auto append = [&](Run run) {
    if (!next_.empty() && run.first <= next_.back().second + 1) {
      next_.back().second = std::max(next_.back().second, run.second);
    } else {
      next_.push_back(run);
    }
  };
  while (r < runs_.size() || p < referred_.size()) {
    const bool takeRun =
        p == referred_.size() || (r < runs_.size() && runs_[r].first <= referred_[p]);
    if (takeRun) {
      append({2 * runs_[r].first, 2 * runs_[r].second + 1});
      ++r;
    } else {
      append({2 * referred_[p], 2 * referred_[p] + 1});
      ++p;
    }
  }
  runs_.swap(next_);
  referred_.clear();
  cursor_ = 0;
  lastAsked_ = 0;
}

bool LeftOutBranches::leavesOut(std::uint64_t number) {
  if (number < lastAsked_) cursor_ = 0;  // an index out of order is still answered
  lastAsked_ = number;
  while (cursor_ < runs_.size() && runs_[cursor_].second < number) ++cursor_;
  return cursor_ < runs_.size() && runs_[cursor_].first <= number;
}

ChartOutcome runAncestorOnceChart(Session& session, Database& database, ChartOutput& output) {
  chooseOutputs(session, output);
  openChartFiles(session, database, output, kDiskFileName);
  session.at(30000);
  const IndexCensus census = takeIndexCensus(database.index());
  session.screen().clear();
  OnceWalk walk(database.individuals().recordCount(), census);
  setUpPrinter(session, output);
  printOpeningLines(session, output, kTitleLine);
  printImplexLine(session, output, walk);
  walkIndex(session, database, output, walk);
  printTotals(session, output, census);
  printEndLines(session, output);
  return closeChart(session, database, output);
}

}  // namespace kelbra
