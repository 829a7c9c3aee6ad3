#include "charts/ahnentafel_entry.h"

#include <string>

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

void printCounted(ChartOutput& output, const std::string& line) {
  if (!output.choice.printer) return;
  output.toPrinter(line);
  ++output.pageLines;
}

// Screen and disk first, the printer last, so that a printer fault leaves the
// person shown and written.
void outputLines(Session& session, ChartOutput& output, const AhnentafelBuffers& lines) {
  const bool died = !lines.deathLine.empty();
  session.at(22120);
  output.toScreen(lines.line);
  session.at(22140);
  output.toDisk(lines.line);
  if (died) {
    session.at(22160);
    output.toDisk(lines.deathLine);
    session.at(22180);
    output.toScreen(lines.deathLine);
  }
  session.at(22200);
  printCounted(output, lines.line);
  if (died) {
    session.at(22220);
    printCounted(output, lines.deathLine);
  }
}

// The spouse of the base individual, from the own marriage in the marriages file,
// opened afresh; 0 when the marriage names none.
double spouseRinOf(Session& session, Database& database, const IndividualRecord& base) {
  session.at(22240);
  database.openMarriages();
  session.at(22250);
  const MarriageRecord marriage = readMarriage(database.marriages(), base.ownMarriage() + 1.0);
  return base.sex() == 'M' ? marriage.wifeRin() : marriage.husbandRin();
}

void startNewPageWhenFull(Session& session, ChartOutput& output, AhnentafelPage& page) {
  if (!output.choice.printer || output.pageLines <= kFullPage) return;
  session.at(22270);
  output.pageBreakToPrinter();
  session.at(22280);
  output.toPrinter("");
  session.at(22290);
  output.toPrinter(std::string(35, ' ') + "Page " +
                   printedNumber(static_cast<double>(page.pageNumber)));
  session.at(22300);
  output.toPrinter("");
  output.pageLines = 3;
  ++page.pageNumber;
}

}  // namespace

void printAhnentafelEntry(Session& session, Database& database, ChartOutput& output,
                          const IndexEntry& entry, AhnentafelPage& page) {
  session.at(22100);
  PersonTexts& person = page.buffers.person;
  readPersonInto(session, database, entry.rin, person);
  buildPersonLines(page.buffers, entry);
  outputLines(session, output, page.buffers);
  const bool baseHasMarriage = person.record.ownMarriage() > 0;
  if (entry.number == 1 && baseHasMarriage) {
    const double spouseRin = spouseRinOf(session, database, person.record);
    // No spouse recorded: this entry ends here, and so the page check waits for
    // the next one.
    if (spouseRin == 0) return;
    session.at(22260);
    buildSpouseLines(page.buffers, spouseRin, readPerson(session, database, spouseRin));
    outputLines(session, output, page.buffers);
  }
  startNewPageWhenFull(session, output, page);
}

}  // namespace kelbra
