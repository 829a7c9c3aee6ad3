/*
 * Lists the persons of the descent index for whom a parent is not recorded, then totals them by
 * generation. The index is visited once: walkIndex keeps the generation up to date and hands each
 * accepted entry to printEnd, which looks up the parents, adds to the counts and prints. EndsWalk
 * holds what must last from entry to entry, and printCounts reads its totals, so it has to run
 * after the walk.
 */
#include "charts/line_ends_chart.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "charts/ahnentafel_chart.h"
#include "charts/ahnentafel_entry.h"
#include "charts/chart_closing.h"
#include "charts/path_words.h"
#include "charts/person_reading.h"
#include "charts/text_wrap.h"
#include "index/index_census.h"
#include "index/per_rin_table.h"
#include "paf/paf_records.h"

namespace kelbra {

namespace {

constexpr std::string_view kDiskFileName = "ENDLINES.TXT";
constexpr std::string_view kTitleLine = "                                 ENDS OF LINES";
constexpr std::size_t kPathIndent = 9;

// None means that both parents are recorded, so the line goes on and nothing is printed.
enum class Missing { None, Father, Mother, Both };

struct Ends {
  std::uint64_t persons = 0;
  std::uint64_t lines = 0;  // a person without either parent ends two
};

struct EndsWalk {
  explicit EndsWalk(std::uint64_t persons) : page(persons) {}
  GenerationSteps steps;
  AhnentafelPage page;
  PerRinTable<std::uint8_t> met;  // 1: listed or passed over already
  // Indexed by generation from 1; slot 0 is not used.
  std::array<Ends, kGenerationStop> generations{};
};

// Goes from the person's record, rin + 1, to the parents' marriage and from there to its two
// partners, where 0 stands for no one. A marriage with neither partner counts the same as no
// marriage at all.
Missing missingParentsOf(Session& session, const Database& database, double rin) {
  session.at(31100);
  const int parents = parentsMarriageIn(database.individuals(), rin + 1);
  if (parents == 0) return Missing::Both;
  session.at(31110);
  const Couple couple = coupleIn(database.marriages(), parents + 1.0);
  if (couple.husbandRin == 0 && couple.wifeRin == 0) return Missing::Both;
  if (couple.husbandRin == 0) return Missing::Father;
  return couple.wifeRin == 0 ? Missing::Mother : Missing::None;
}

std::string_view missingWords(Missing missing) {
  switch (missing) {
    case Missing::Father:
      return "no father recorded";
    case Missing::Mother:
      return "no mother recorded";
    // None shares the words of Both only to complete the switch; printEnd returns before asking
    // for them.
    case Missing::Both:
    case Missing::None:
      break;
  }
  return "no parents recorded";
}

void printCountedLine(Session& session, ChartOutput& output, const std::string& line) {
  session.at(31200);
  output.line(line);
}

// "         generation 4, mother's father's father: no parents recorded"
void printWhereTheLineEnds(Session& session, ChartOutput& output, const IndexEntry& entry,
                           int generation, Missing missing) {
  const std::vector<std::string> lines =
      wrapped("generation " + std::to_string(generation) + ", " + pathWords(entry.number) + ": " +
                  std::string(missingWords(missing)),
              kPathIndent, kPathIndent);
  // These lines belong to the entry just printed, so no page check comes between them.
  for (const std::string& line : lines) printCountedLine(session, output, line);
}

// Handles a person at the first accepted entry only. Later entries of the same person, under
// higher numbers, add neither lines nor counts.
void printEnd(Session& session, Database& database, ChartOutput& output, const IndexEntry& entry,
              EndsWalk& walk) {
  std::uint8_t& met = walk.met[entry.rin];
  // RIN 0 is no one: a base typed as 0 has no line to end.
  if (met || entry.rin == 0) return;
  // Set before the parents are looked up, so that persons with both parents are marked too and
  // their records are not read again at each repeat.
  met = 1;
  const Missing missing = missingParentsOf(session, database, entry.rin);
  if (missing == Missing::None) return;
  const int generation = walk.steps.generation();
  Ends& ends = walk.generations[generation];
  ++ends.persons;
  // Someone without either parent gives 1 person and 2 lines, someone without a mother 1 and 1, so
  // the two totals differ.
  ends.lines += missing == Missing::Both ? 2 : 1;
  session.at(31300);
  // The person must be read into the buffers before the lines are built from them, and the lines
  // built before they are printed.
  readPersonInto(session, database, entry.rin, walk.page.buffers.person);
  buildAhnentafelLines(walk.page.buffers, entry);
  printAhnentafelLines(session, output, walk.page.buffers);
  printWhereTheLineEnds(session, output, entry, generation, missing);
  startPageWhenFull(session, output, walk.page);
}

void walkIndex(Session& session, Database& database, ChartOutput& output, EndsWalk& walk) {
  visitIndexEntries(database.index(), [&](const IndexEntry& entry) {
    session.at(31050);
    // Comes first for each entry: the two tests below and the generation that printEnd asks for
    // depend on it. Returning false ends the visit. An entry that does not stand in the generation
    // is passed over without being marked as met, so the person can still be listed from another
    // entry.
    walk.steps.beginFor(entry.number);
    if (walk.steps.stopped()) return false;
    if (walk.steps.standsIn(entry.number)) printEnd(session, database, output, entry, walk);
    return true;
  });
}

void printEmptyLine(Session& session, ChartOutput& output) {
  session.at(31400);
  session.screen().endLine();
  output.toDisk("");
  output.toPrinter("");
}

// The singular is for exactly 1, so an empty total reads "0 persons, 0 lines".
std::string countLine(std::string_view label, const Ends& ends) {
  return std::string(label) + std::to_string(ends.persons) +
         (ends.persons == 1 ? " person, " : " persons, ") + std::to_string(ends.lines) +
         (ends.lines == 1 ? " line" : " lines");
}

// The generations in which lines end, and all of them together. The counts are
// not page checked, as the end lines are not.
void printCounts(Session& session, ChartOutput& output, const EndsWalk& walk) {
  printEmptyLine(session, output);
  printCountedLine(session, output, "Lines ending in each generation");
  Ends all;
  for (int generation = 1; generation < kGenerationStop; ++generation) {
    const Ends& ends = walk.generations[generation];
    if (ends.persons == 0) continue;
    all.persons += ends.persons;
    all.lines += ends.lines;
    printCountedLine(session, output, countLine(generationCountLabel(generation), ends));
  }
  // Printed even when no line ends, unlike the generations, which are skipped when empty.
  printCountedLine(session, output, countLine(kAllGenerationsLabel, all));
}

}  // namespace

ChartOutcome runLineEndsChart(Session& session, Database& database, ChartOutput& output) {
  chooseOutputs(session, output);
  openChartFiles(session, database, output, kDiskFileName);
  session.at(31000);
  // Opened in addition to the chart files because missingParentsOf reads the couples from it; it
  // must be open before the walk.
  database.openMarriages();
  session.screen().clear();
  EndsWalk walk(database.individuals().recordCount());
  setUpPrinter(session, output);
  printTitleLines(session, output, kTitleLine, {.printer = 31010, .disk = 31020, .screen = 31030});
  walkIndex(session, database, output, walk);
  printCounts(session, output, walk);
  printEndLines(session, output);
  return closeChart(session, database, output);
}

}  // namespace kelbra
