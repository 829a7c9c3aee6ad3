#include "charts/descendant_chart.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "charts/chart_output.h"
#include "charts/descendant_state.h"
#include "charts/person_entry.h"
#include "charts/relationship_sentence.h"
#include "paf/number_text.h"
#include "paf/paf_records.h"
#include "select/selection_form.h"

namespace kelbra {

namespace {

bool pickIndividual(ProgramState& state, const char* label, double& rin) {
  state.at(10000);
  state.screen().clear();
  state.pickLabel = label;
  if (selectIndividual(state) == Selection::Quit) return false;
  rin = state.currentRin;
  return true;
}

void openChartFiles(ProgramState& state) {
  state.at(2820);
  Channels& channels = state.channels;
  channels.closeData();
  channels.individuals.emplace(state.individualsName, IndividualRecord::kLength);
  channels.names.emplace(state.namesName, NameRecord::kLength);
  channels.marriages.emplace(state.marriagesName, MarriageRecord::kLength);
  channels.index.emplace(state.indexName);
}

void prepare(ProgramState& state, DescendantChartState& chart) {
  state.at(2800);
  Screen& screen = state.screen();
  screen.locate(10, 16);
  screen.write("         ***  STANDBY  ***              ");
  screen.endLine();
  openChartFiles(state);
  chart.generation = 1;
  chart.indentColumn = 8;
  state.outputToDisk = false;
  state.outputToPrinter = false;
  chart.recordCount = static_cast<double>(state.channels.index->recordCount());
}

bool findDescendant(ProgramState& state, DescendantChartState& chart) {
  state.at(2900);
  IndexFile& index = *state.channels.index;
  for (double position = 1; position <= chart.recordCount; ++position) {
    const IndexEntry entry = readIndexEntry(index, position);
    if (entry.rin != chart.descendantRin) continue;
    chart.descendantNumber = entry.number;
    return true;
  }
  return false;
}

// The ancestor's record found stays the current record: the chart starts from it.
bool findAncestor(ProgramState& state, DescendantChartState& chart) {
  state.at(2920);
  IndexFile& index = *state.channels.index;
  for (double position = chart.recordCount; position >= 1; --position) {
    const IndexEntry entry = readIndexEntry(index, position);
    if (entry.rin != chart.ancestorRin) continue;
    chart.ancestorNumber = entry.number;
    chart.currentEntry = entry;
    return true;
  }
  return false;
}

// The descendant is on the line when halving the ancestor's number reaches the
// descendant's. Numbers below 1 or not finite (a damaged index) reach nothing.
bool onLineOfDescent(double ancestorNumber, double descendantNumber) {
  double number = ancestorNumber;
  while (number > descendantNumber && number >= 1 && std::isfinite(number)) {
    number = std::floor(number / 2);
    if (number == descendantNumber) return true;
  }
  return false;
}

bool findLine(ProgramState& state, DescendantChartState& chart) {
  if (!findDescendant(state, chart) || !findAncestor(state, chart)) return false;
  state.at(2940);
  return onLineOfDescent(chart.ancestorNumber, chart.descendantNumber);
}

void showNotOnLine(ProgramState& state, const DescendantChartState& chart) {
  state.at(2960);
  Screen& screen = state.screen();
  screen.endLine();
  screen.atColumn(5);
  screen.write("Either RIN ");
  screen.writeIn(printedNumber(chart.descendantRin), Colour::Highlight);
  screen.write(" and RIN ");
  screen.writeIn(printedNumber(chart.ancestorRin), Colour::Highlight);
  screen.write("is not in the index descent line.");
  screen.endLine();
}

Step reenterOrQuit(ProgramState& state) {
  state.at(4000);
  state.channels.closeAll();
  Screen& screen = state.screen();
  screen.endLine();
  screen.atColumn(23);
  screen.writeMarked("<{R}>e-enter or <{Q}>uit ? ");
  state.at(4020);
  return waitForChoice(state.console, "RrQq") == 1 ? Step::MainMenu : Step::EndOfRunQuestion;
}

void createDiskFile(ProgramState& state) {
  state.at(3040);
  Screen& screen = state.screen();
  screen.endLine();
  screen.atColumn(15);
  screen.write("Disk File will be ");
  screen.writeIn(state.dataPath + "DESCDAT.TXT", Colour::Highlight);
  screen.endLine();
  state.channels.chartFile.emplace(state.dataPath + "DESCDAT.TXT");
  state.outputToDisk = true;
}

// Sets the output flags from the key pressed; false when the chart goes to the
// screen alone.
bool chooseOutputs(ProgramState& state) {
  state.at(3000);
  Screen& screen = state.screen();
  screen.endLine();
  screen.atColumn(7);
  screen.writeMarked("Send output to <{D}>isk file, <{P}>rinter, <{B}>oth, or <{N}>either ? ");
  state.at(3020);
  const int choice = waitForChoice(state.console, "DdPpBbNn");
  if (choice == 4) return false;
  if (choice != 2) createDiskFile(state);
  if (choice != 1) state.outputToPrinter = true;
  return true;
}

// Centred on the 77 columns of a chart line; a longer title starts at the margin.
std::string centredTitle(const std::string& title) {
  const long blanks = 38 - static_cast<long>(title.size() / 2);
  return std::string(static_cast<std::size_t>(std::max(blanks, 0L)), ' ') + title;
}

void printTitle(ProgramState& state, DescendantChartState& chart) {
  state.at(3100);
  Screen& screen = state.screen();
  screen.endLine();
  screen.endLine();
  screen.atColumn(15);
  screen.write("Enter Title of Chart : ");
  const std::string title = centredTitle(state.console.readLine());
  state.at(3120);
  writeToDisk(state, title);
  writeToDisk(state, " ");
  if (!state.outputToPrinter) return;
  state.at(3140);
  screen.endLine();
  screen.atColumn(15);
  screen.write("Press any key when printer is ready ");
  waitForAnyKey(state.console);
  state.at(3160);
  for (int i = 0; i < 3; ++i) writeToPrinter(state, "");
  writeToPrinter(state, title);
  writeToPrinter(state, "");
  chart.printerLineCount = 5;
}

// Prints the ancestor, then scans the index upwards from its last record for each
// next number on the line; the person entries say when the chart is complete.
Step walkLine(ProgramState& state, DescendantChartState& chart) {
  state.at(3200);
  state.screen().clear();
  chart.currentNumber = chart.currentEntry.number;
  if (printPersonEntry(state, chart) == EntryOutcome::ChartEnded) {
    return printRelationshipSentence(state, chart);
  }
  IndexFile& index = *state.channels.index;
  chart.scanPosition = chart.recordCount;
  do {
    state.at(3300);
    chart.currentEntry = readIndexEntry(index, chart.scanPosition);
    if (chart.currentEntry.number == chart.currentNumber &&
        printPersonEntry(state, chart) == EntryOutcome::ChartEnded) {
      return printRelationshipSentence(state, chart);
    }
    chart.scanPosition -= 1;
  } while (chart.scanPosition > 0);
  return reenterOrQuit(state);
}

}  // namespace

Step runDescendantChart(ProgramState& state) {
  DescendantChartState chart;
  if (!pickIndividual(state, "Ancestor", chart.ancestorRin)) return Step::ProgramEnd;
  if (!pickIndividual(state, "Descendant", chart.descendantRin)) return Step::ProgramEnd;
  prepare(state, chart);
  if (!findLine(state, chart)) {
    showNotOnLine(state, chart);
    return reenterOrQuit(state);
  }
  if (chooseOutputs(state)) printTitle(state, chart);
  return walkLine(state, chart);
}

}  // namespace kelbra
