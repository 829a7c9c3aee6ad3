#include "charts/ahnentafel_entry.h"

#include <string>

#include "charts/chart_output.h"
#include "charts/person_reading.h"
#include "paf/number_text.h"
#include "paf/paf_records.h"

namespace kelbra {

namespace {

constexpr int kFullPage = 56;

// " (12)": the RIN's digits, without the blank of its number text.
void appendRin(std::string& line, double rin) {
  line += " (";
  appendDigitsOf(line, rin);
  line += ')';
}

// Nothing when there is neither a death date nor any death place.
void buildDeathLine(std::string& line, const PersonTexts& person) {
  line.clear();
  if (person.deathDate.empty() && person.deathPlace.empty()) return;
  line.append(21, ' ');
  line += "d:";
  line += person.deathDate;
  line += ' ';
  line += person.deathPlace;
}

void appendBirth(std::string& line, std::string_view label, const PersonTexts& person) {
  line += label;
  line += person.birthDate;
  line += ' ';
  line += person.birthPlace;
}

void buildPersonLines(AhnentafelBuffers& buffers, const IndexEntry& entry) {
  const PersonTexts& person = buffers.person;
  std::string& line = buffers.line;
  line.clear();
  appendNumberText(line, entry.number);
  line += "  ";
  line += person.surname;
  line += person.given.first;
  line += person.given.second;
  appendRin(line, entry.rin);
  appendBirth(line, " b:", person);
  buildDeathLine(buffers.deathLine, person);
}

// Only the first given name: the line stands below the base individual's.
void buildSpouseLines(AhnentafelBuffers& buffers, double rin, const PersonTexts& spouse) {
  std::string& line = buffers.line;
  line.assign("    Spouse: ");
  line += spouse.surname;
  line += spouse.given.first;
  appendRin(line, rin);
  appendBirth(line, "  b:", spouse);
  buildDeathLine(buffers.deathLine, spouse);
}

void printCounted(ProgramState& state, const std::string& line, AhnentafelPage& page) {
  if (!state.outputToPrinter) return;
  state.printLine(line);
  ++page.pageLineCount;
}

// Screen and disk first, the printer last, so that a printer fault leaves the
// person shown and written.
void outputLines(ProgramState& state, AhnentafelPage& page) {
  const AhnentafelBuffers& lines = page.buffers;
  const bool died = !lines.deathLine.empty();
  state.at(22120);
  writeToScreen(state, lines.line);
  state.at(22140);
  writeToDisk(state, lines.line);
  if (died) {
    state.at(22160);
    writeToDisk(state, lines.deathLine);
    state.at(22180);
    writeToScreen(state, lines.deathLine);
  }
  state.at(22200);
  printCounted(state, lines.line, page);
  if (died) {
    state.at(22220);
    printCounted(state, lines.deathLine, page);
  }
}

// The spouse of the base individual, from the own marriage on channel 2, opened
// afresh; 0 when the marriage names none.
double spouseRinOf(ProgramState& state, const IndividualRecord& base) {
  state.at(22240);
  state.channels.marriages.reset();
  state.channels.marriages.emplace(state.marriagesName, MarriageRecord::kLength);
  state.at(22250);
  const MarriageRecord marriage = readMarriage(*state.channels.marriages, base.ownMarriage() + 1.0);
  return base.sex() == 'M' ? marriage.wifeRin() : marriage.husbandRin();
}

void startNewPageWhenFull(ProgramState& state, AhnentafelPage& page) {
  if (!state.outputToPrinter || page.pageLineCount <= kFullPage) return;
  state.at(22270);
  state.printLine("\f");
  state.at(22280);
  state.printLine("");
  state.at(22290);
  state.printLine(std::string(35, ' ') + "Page " +
                  printedNumber(static_cast<double>(page.pageNumber)));
  state.at(22300);
  state.printLine("");
  page.pageLineCount = 3;
  ++page.pageNumber;
}

}  // namespace

void printAhnentafelEntry(ProgramState& state, const IndexEntry& entry, AhnentafelPage& page) {
  state.at(22100);
  PersonTexts& person = page.buffers.person;
  readPersonInto(state, entry.rin, person);
  buildPersonLines(page.buffers, entry);
  outputLines(state, page);
  const bool baseHasMarriage = person.record.ownMarriage() > 0;
  if (entry.number == 1 && baseHasMarriage) {
    const double spouseRin = spouseRinOf(state, person.record);
    // No spouse recorded: this entry ends here, and so the page check waits for
    // the next one.
    if (spouseRin == 0) return;
    state.at(22260);
    buildSpouseLines(page.buffers, spouseRin, readPerson(state, spouseRin));
    outputLines(state, page);
  }
  startNewPageWhenFull(state, page);
}

}  // namespace kelbra
