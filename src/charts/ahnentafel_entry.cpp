#include "charts/ahnentafel_entry.h"

#include <string>
#include <string_view>

#include "charts/person_reading.h"
#include "paf/number_text.h"
#include "paf/paf_records.h"
#include "platform/joined_text.h"

namespace kelbra {

namespace {

// The texts a line is made of, appended with their lengths known.
using namespace std::string_view_literals;

constexpr int kFullPage = 56;

// " (12)": the RIN's digits, without the blank of its number text.
void appendRin(std::string& line, double rin) {
  line += " ("sv;
  appendDigitsOf(line, rin);
  line += ')';
}

// Nothing when there is neither a death date nor any death place.
void buildDeathLine(std::string& line, const PersonTexts& person) {
  line.clear();
  if (person.deathDate.empty() && person.deathPlace.empty()) return;
  appendJoined(line, {"                     d:"sv, person.deathDate, " "sv, person.deathPlace});
}

// " b: 1820 Leeds" after the blanks given; " c:" when the date is the christening's.
void appendBirth(std::string& line, std::string_view blanks, const PersonTexts& person) {
  line += blanks;
  line += person.christened ? "c:"sv : "b:"sv;
  line += person.birthDate;
  line += ' ';
  line += person.birthPlace;
}

// "  SMITH, John (12) b: 1820 , Leeds": the line after the Ahnentafel number, in
// one append.
void appendAfterNumber(std::string& line, double rin, const PersonTexts& person) {
  char rinDigits[kDigitsRoom];
  const std::string_view digits(rinDigits, writeDigitsOf(rinDigits, rin));
  appendJoined(
      line, {"  "sv, person.surname, person.given.first, person.given.second, " ("sv, digits,
             person.christened ? ") c:"sv : ") b:"sv, person.birthDate, " "sv, person.birthPlace});
}

void buildPersonLines(AhnentafelBuffers& buffers, const IndexEntry& entry) {
  const PersonTexts& person = buffers.person;
  std::string& line = buffers.line;
  line.clear();
  appendNumberText(line, entry.number);
  appendAfterNumber(line, entry.rin, person);
  buildDeathLine(buffers.deathLine, person);
}

// Only the first given name: the line stands below the base individual's.
void buildSpouseLines(AhnentafelBuffers& buffers, double rin, const PersonTexts& spouse) {
  std::string& line = buffers.line;
  line.assign("    Spouse: ");
  line += spouse.surname;
  line += spouse.given.first;
  appendRin(line, rin);
  appendBirth(line, "  ", spouse);
  buildDeathLine(buffers.deathLine, spouse);
}

// The base individual's lines and the spouse's, built for the entry: each line
// one text.
struct BuiltLines {
  std::string_view first;   // the whole line
  std::string_view second;  // nothing
  const std::string& death;
};

// A cached person's lines: the number text and the text after it, not joined (a
// long chart prints millions: bench/ahnentafel_chart_bench), and the death line,
// checked when they were cached.
struct CachedLines {
  DigitText first;  // the number text
  const CheckedText& second;
  const CheckedText& death;
};

// Screen and disk first, the printer last, so that a printer fault leaves the
// person shown and written. One copy for each kind of lines: the cached one is
// the inner loop of a long chart.
template <typename Lines>
void outputLines(Session& session, ChartOutput& output, const Lines& lines) {
  const bool died = !lines.death.empty();
  session.at(22120);
  output.toScreen(lines.first, lines.second);
  session.at(22140);
  output.toDisk(lines.first, lines.second);
  if (died) {
    session.at(22160);
    output.toDisk(lines.death);
    session.at(22180);
    output.toScreen(lines.death);
  }
  session.at(22200);
  output.toPrinter(lines.first, lines.second);
  if (died) {
    session.at(22220);
    output.toPrinter(lines.death);
  }
}

void outputLines(Session& session, ChartOutput& output, const AhnentafelBuffers& buffers) {
  outputLines(session, output, BuiltLines{buffers.line, {}, buffers.deathLine});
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
  if (!output.printing() || output.pageLines() <= kFullPage) return;
  session.at(22270);
  output.pageBreak();
  session.at(22280);
  output.toPrinter("");
  session.at(22290);
  output.toPrinter(std::string(35, ' ') + "Page " +
                   printedNumber(static_cast<double>(page.pageNumber)));
  session.at(22300);
  output.toPrinter("");
  ++page.pageNumber;
}

// The lines of the person of an entry that is not the base individual's: from
// the cache, or read and kept there.
const AhnentafelLineCache::Lines& linesOf(Session& session, const Database& database, double rin,
                                          AhnentafelPage& page) {
  AhnentafelLineCache::Lines& lines = page.lines.slotOf(rin);
  if (lines.holds(rin)) return lines;
  page.lines.noteMiss();
  lines.held = false;  // until the person is read: a failure leaves no stale texts
  PersonTexts& person = page.buffers.person;
  readPersonInto(session, database, rin, person);
  lines.afterNumber.rebuild([&](std::string& text) { appendAfterNumber(text, rin, person); });
  lines.deathLine.rebuild([&](std::string& text) { buildDeathLine(text, person); });
  lines.rin = rin;
  lines.held = true;
  return lines;
}

}  // namespace

void printAhnentafelEntry(Session& session, Database& database, ChartOutput& output,
                          const IndexEntry& entry, AhnentafelPage& page) {
  session.at(22100);
  if (entry.number != 1) {
    const AhnentafelLineCache::Lines& lines = linesOf(session, database, entry.rin, page);
    outputLines(session, output,
                CachedLines{page.number.of(entry.number), lines.afterNumber, lines.deathLine});
    startNewPageWhenFull(session, output, page);
    return;
  }
  PersonTexts& person = page.buffers.person;
  readPersonInto(session, database, entry.rin, person);
  buildPersonLines(page.buffers, entry);
  outputLines(session, output, page.buffers);
  const bool baseHasMarriage = person.record.ownMarriage() > 0;
  if (baseHasMarriage) {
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

void buildAhnentafelLines(AhnentafelBuffers& buffers, const IndexEntry& entry) {
  buildPersonLines(buffers, entry);
}

void printAhnentafelLines(Session& session, ChartOutput& output, const AhnentafelBuffers& lines) {
  outputLines(session, output, lines);
}

void startPageWhenFull(Session& session, ChartOutput& output, AhnentafelPage& page) {
  startNewPageWhenFull(session, output, page);
}

}  // namespace kelbra
