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

// An entry of the generation under way, printed once the generation's counts,
// which stand above it, are known.
struct Pending {
  IndexEntry entry;
  bool referral = false;
  double firstNumber = 0;  // of a referral
};

struct OnceWalk {
  explicit OnceWalk(std::uint64_t persons) : page(persons) {}
  GenerationSteps steps;
  AhnentafelPage page;
  LeftOutBranches leftOut;
  PerRinTable<FirstEntry> first;
  IndexCounter counter;
  std::vector<Pending> pending;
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

void printLine(Session& session, ChartOutput& output, const std::string& line, int location) {
  session.at(location);
  output.line(line);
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
  printLine(session, output, line, 34300);
  startPageWhenFull(session, output, walk.page);
}

// Decides what the entry prints: nothing above a referred entry, a referral for a
// person printed already, else the person's lines.
void takeEntry(const IndexEntry& entry, OnceWalk& walk) {
  walk.counter.count(entry, walk.steps.generation());
  const bool whole = isWholeNumber(entry.number);
  const auto number = static_cast<std::uint64_t>(whole ? entry.number : 0);
  if (whole && walk.leftOut.leavesOut(number)) return;
  FirstEntry& first = walk.first[entry.rin];
  if (first.printed) {
    if (whole) walk.leftOut.referTo(number);
    walk.pending.push_back({entry, true, first.number});
    return;
  }
  first = {true, entry.number};
  walk.pending.push_back({entry, false, 0});
}

// The header (the first stands in the opening lines), the counts and the entries.
void printGeneration(Session& session, Database& database, ChartOutput& output, int generation,
                     OnceWalk& walk) {
  if (generation > 1) startNextGeneration(session, output, generation);
  printLine(session, output, implexLine(generation, walk.counter.census().generations[generation]),
            34200);
  for (const Pending& pending : walk.pending) {
    if (pending.referral) {
      printReferral(session, database, output, pending.entry, pending.firstNumber, walk);
    } else {
      session.at(34250);
      printAhnentafelEntry(session, database, output, pending.entry, walk.page);
    }
  }
  walk.pending.clear();
}

// Ends the generations a number leaves behind; false once the generation stop is
// reached: the walk ends there.
bool reachGenerationOf(Session& session, Database& database, ChartOutput& output, OnceWalk& walk,
                       double number) {
  const int before = walk.steps.generation();
  const int begun = walk.steps.beginFor(number);
  for (int generation = before; generation < before + begun; ++generation) {
    printGeneration(session, database, output, generation, walk);
    walk.leftOut.beginGeneration();
  }
  return !walk.steps.stopped();
}

void walkIndex(Session& session, Database& database, ChartOutput& output, OnceWalk& walk) {
  bool stopped = false;
  visitIndexEntries(database.index(), [&](const IndexEntry& entry) {
    session.at(34100);
    stopped = !reachGenerationOf(session, database, output, walk, entry.number);
    if (stopped) return false;
    if (walk.steps.standsIn(entry.number)) takeEntry(entry, walk);
    return true;
  });
  if (!stopped) printGeneration(session, database, output, walk.steps.generation(), walk);
}

void printTotals(Session& session, ChartOutput& output, const IndexCensus& census) {
  session.at(34400);
  session.screen().endLine();
  output.toDisk("");
  output.toPrinter("");
  printLine(session, output,
            "Entries in the index " + std::to_string(census.entries) + ", distinct ancestors " +
                std::to_string(census.distinctAncestors) + ", deepest generation " +
                std::to_string(census.deepestGeneration),
            34410);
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
  session.at(34000);
  session.screen().clear();
  OnceWalk walk(database.individuals().recordCount());
  setUpPrinter(session, output);
  printOpeningLines(session, output, kTitleLine);
  walkIndex(session, database, output, walk);
  printTotals(session, output, walk.counter.census());
  printEndLines(session, output);
  return closeChart(session, database, output);
}

}  // namespace kelbra
