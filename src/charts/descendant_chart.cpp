#include "charts/descendant_chart.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "charts/chart_closing.h"
#include "charts/descendant_state.h"
#include "charts/person_entry.h"
#include "charts/relationship_sentence.h"
#include "index/index_entry.h"
#include "index/index_walk.h"
#include "paf/number_text.h"
#include "paf/paf_records.h"
#include "select/selection_form.h"

namespace kelbra {

namespace {

constexpr std::string_view kDiskFileName = "DESCDAT.TXT";

// The two ends of the line, as chosen and as found in the descent index.
struct LineEnds {
  double ancestorRin = 0;
  double descendantRin = 0;
  IndexEntry ancestor;  // the ancestor's record: the chart starts from it
  std::uint64_t ancestorPosition = 0;
  double descendantNumber = 0;
  std::uint64_t recordCount = 0;  // records of the descent index
};

bool pickIndividual(Session& session, Database& database, std::string_view title, double& rin) {
  session.at(10000);
  session.screen().clear();
  const SelectionResult picked = selectIndividual(session, database, title);
  if (picked.outcome == Selection::Quit) return false;
  rin = picked.rin;
  return true;
}

void openChartFiles(Session& session, Database& database) {
  session.at(2820);
  database.closeAll();
  database.openIndividuals();
  database.openNamesFile();
  database.openMarriages();
  database.openIndexForReading();
}

void prepare(Session& session, Database& database, ChartOutput& output, LineEnds& ends) {
  session.at(2800);
  Screen& screen = session.screen();
  screen.locate(10, 16);
  screen.write("         ***  STANDBY  ***              ");
  screen.endLine();
  openChartFiles(session, database);
  output.open({});
  output.keepPrinterOff(database.pafIdentities());
  ends.recordCount = database.index().recordCount();
}

bool findDescendant(Session& session, Database& database, LineEnds& ends) {
  session.at(2900);
  bool found = false;
  visitIndexForward(database.index(), 1, ends.recordCount,
                    [&](IndexEntry entry, const IndexAhead&) {
                      if (entry.rin != ends.descendantRin) return true;
                      ends.descendantNumber = entry.number;
                      found = true;
                      return false;
                    });
  return found;
}

bool findAncestor(Session& session, Database& database, LineEnds& ends) {
  session.at(2920);
  IndexFile& index = database.index();
  const std::uint64_t position =
      findIndexBackward(index, ends.recordCount,
                        [&](const IndexEntry& entry) { return entry.rin == ends.ancestorRin; });
  if (position == 0) return false;
  ends.ancestor = readIndexEntry(index, static_cast<double>(position));
  ends.ancestorPosition = position;
  return true;
}

// The descendant is on the line when halving the ancestor's number reaches the
// descendant's. Numbers below 1 or not finite (a damaged index) reach nothing.
bool onLineOfDescent(double ancestorNumber, double descendantNumber) {
  double number = ancestorNumber;
  // From 13 to 3 the halving gives 6, then 3, and succeeds; from 13 to 2 it gives 6, 3, 1 and
  // fails. Equal numbers do not enter the loop and count as not on the line. Without the last two
  // tests a negative target or an infinite start would loop for ever, since 0 halves to 0 and
  // infinity to infinity.
  while (number > descendantNumber && number >= 1 && std::isfinite(number)) {
    number = std::floor(number / 2);
    if (number == descendantNumber) return true;
  }
  return false;
}

bool findLine(Session& session, Database& database, LineEnds& ends) {
  if (!findDescendant(session, database, ends) || !findAncestor(session, database, ends)) {
    return false;
  }
  session.at(2940);
  return onLineOfDescent(ends.ancestor.number, ends.descendantNumber);
}

void showNotOnLine(Session& session, const LineEnds& ends) {
  session.at(2960);
  Screen& screen = session.screen();
  screen.endLine();
  screen.atColumn(5);
  screen.write("Either RIN ");
  screen.writeIn(printedNumber(ends.descendantRin), Colour::Highlight);
  screen.write(" and RIN ");
  screen.writeIn(printedNumber(ends.ancestorRin), Colour::Highlight);
  screen.write("is not in the index descent line.");
  screen.endLine();
}

// Shared ending for a failed line check and for a walk whose next number is not found. The files
// are closed before the key is awaited.
ChartOutcome reenterOrQuit(Session& session, Database& database, ChartOutput& output) {
  session.at(4000);
  closeChartFiles(database, output);
  Screen& screen = session.screen();
  screen.endLine();
  screen.atColumn(23);
  screen.writeMarked("<{R}>e-enter or <{Q}>uit ? ");
  session.at(4020);
  return waitForLetter(session.console, "RQ") == 'R' ? ChartOutcome::ReEnter : ChartOutcome::Quit;
}

void showDiskFileName(Session& session, Database& database) {
  session.at(3040);
  Screen& screen = session.screen();
  screen.endLine();
  screen.atColumn(15);
  screen.write("Disk File will be ");
  screen.writeIn(database.pathOf(kDiskFileName), Colour::Highlight);
  screen.endLine();
}

// Opens the output with the choice of the key pressed; false when the chart goes
// to the screen alone.
bool chooseOutputs(Session& session, Database& database, ChartOutput& output) {
  session.at(3000);
  Screen& screen = session.screen();
  screen.endLine();
  screen.atColumn(7);
  screen.writeMarked("Send output to <{D}>isk file, <{P}>rinter, <{B}>oth, or <{N}>either ? ");
  session.at(3020);
  const char key = waitForLetter(session.console, "DPBN");
  if (key == 'N') return false;
  const OutputChoice choice{.printer = key != 'D', .disk = key != 'P'};
  if (choice.disk) showDiskFileName(session, database);
  output.open(choice, database.pathOf(kDiskFileName), database.pafIdentities());
  return true;
}

// Centred on the 77 columns of a chart line; a longer title starts at the margin.
std::string centredTitle(const std::string& title) {
  // A title of 20 characters gets 38 - 10 = 28 blanks. The signed type lets a title of 80 give -2,
  // which the next line raises to 0; an unsigned difference would wrap to a huge count.
  const long blanks = 38 - static_cast<long>(title.size() / 2);
  return std::string(static_cast<std::size_t>(std::max(blanks, 0L)), ' ') + title;
}

void printTitle(Session& session, ChartOutput& output) {
  session.at(3100);
  Screen& screen = session.screen();
  screen.endLine();
  screen.endLine();
  screen.atColumn(15);
  screen.write("Enter Title of Chart : ");
  const std::string title = centredTitle(session.console.readLine());
  session.at(3120);
  output.toDisk(title);
  output.toDisk(" ");
  if (!output.printing()) return;
  session.at(3140);
  screen.endLine();
  screen.atColumn(15);
  screen.write("Press any key when printer is ready ");
  waitForAnyKey(session.console);
  session.at(3160);
  for (int i = 0; i < 3; ++i) output.toPrinter("");
  output.toPrinter(title);
  output.toPrinter("");
}

// The record at or below scanPosition that holds the next number of the line. The
// child on the line, found already by the entry before, is the first such record
// going down, as no other record between holds its number.
std::uint64_t nextPositionOnLine(IndexFile& index, DescendantChartState& chart,
                                 std::uint64_t scanPosition) {
  const std::uint64_t known = chart.childPosition;
  if (known != 0 && known <= scanPosition &&
      readIndexEntry(index, static_cast<double>(known)).number == chart.currentNumber) {
    chart.childPosition = 0;
    return known;
  }
  return findNumberDownFrom(index, scanPosition, chart.currentNumber);
}

// Prints the ancestor, then scans the index upwards from its last record for each
// next number on the line; the person entries say when the chart is complete.
ChartOutcome walkLine(Session& session, Database& database, ChartOutput& output,
                      const LineEnds& ends) {
  session.at(3200);
  session.screen().clear();
  DescendantChartState chart;
  chart.descendantRin = ends.descendantRin;
  chart.currentNumber = ends.ancestor.number;
  chart.entryPosition = ends.ancestorPosition;
  if (printPersonEntry(session, database, output, chart, ends.ancestor.rin) ==
      EntryOutcome::ChartEnded) {
    return printRelationshipSentence(session, database, output, chart);
  }
  IndexFile& index = database.index();
  std::uint64_t scanPosition = ends.recordCount;
  for (;;) {
    session.at(3300);
    scanPosition = nextPositionOnLine(index, chart, scanPosition);
    if (scanPosition == 0) break;
    const IndexEntry entry = readIndexEntry(index, static_cast<double>(scanPosition));
    chart.entryPosition = scanPosition;
    const EntryOutcome outcome = printPersonEntry(session, database, output, chart, entry.rin);
    if (outcome == EntryOutcome::ChartEnded) {
      return printRelationshipSentence(session, database, output, chart);
    }
    // Two up, so that the step down below reaches the record just above.
    if (outcome == EntryOutcome::OtherParentAbove) scanPosition += 2;
    scanPosition -= 1;
  }
  return reenterOrQuit(session, database, output);
}

}  // namespace

ChartOutcome runDescendantChart(Session& session, Database& database, ChartOutput& output) {
  LineEnds ends;
  // Quit on either form returns before prepare, with output still untouched.
  if (!pickIndividual(session, database, "Ancestor", ends.ancestorRin)) {
    return ChartOutcome::EndProgram;
  }
  if (!pickIndividual(session, database, "Descendant", ends.descendantRin)) {
    return ChartOutcome::EndProgram;
  }
  prepare(session, database, output, ends);
  if (!findLine(session, database, ends)) {
    showNotOnLine(session, ends);
    return reenterOrQuit(session, database, output);
  }
  if (chooseOutputs(session, database, output)) printTitle(session, output);
  return walkLine(session, database, output, ends);
}

}  // namespace kelbra
