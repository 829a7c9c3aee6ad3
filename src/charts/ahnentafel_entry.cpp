#include "charts/ahnentafel_entry.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <string>

#include "charts/person_reading.h"
#include "paf/number_text.h"
#include "paf/paf_records.h"
#include "platform/byte_scan.h"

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

// " b: 1820 Leeds" after the blanks given; " c:" when the date is the christening's.
void appendBirth(std::string& line, std::string_view blanks, const PersonTexts& person) {
  line += blanks;
  line += person.christened ? "c:" : "b:";
  line += person.birthDate;
  line += ' ';
  line += person.birthPlace;
}

// "  SMITH, John (12) b: 1820 , Leeds": the line after the Ahnentafel number.
void appendAfterNumber(std::string& line, double rin, const PersonTexts& person) {
  line += "  ";
  line += person.surname;
  line += person.given.first;
  line += person.given.second;
  appendRin(line, rin);
  appendBirth(line, " ", person);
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

// Screen and disk first, the printer last, so that a printer fault leaves the
// person shown and written.
void outputLines(Session& session, ChartOutput& output, const std::string& line,
                 const std::string& deathLine) {
  const bool died = !deathLine.empty();
  session.at(22120);
  output.toScreen(line);
  session.at(22140);
  output.toDisk(line);
  if (died) {
    session.at(22160);
    output.toDisk(deathLine);
    session.at(22180);
    output.toScreen(deathLine);
  }
  session.at(22200);
  output.toPrinter(line);
  if (died) {
    session.at(22220);
    output.toPrinter(deathLine);
  }
}

// The same for a person's line given as its number text and the text after it,
// which are not joined: a long chart prints millions.
void outputLines(Session& session, ChartOutput& output, std::string_view number,
                 const AhnentafelLineCache::Lines& lines) {
  const bool died = !lines.deathLine.empty();
  session.at(22120);
  output.toScreen(number, lines.afterNumber);
  session.at(22140);
  // A number text is digits, a sign and blanks: never a control byte.
  if (lines.afterNumberClean) {
    output.toDiskClean(number, lines.afterNumber);
  } else {
    output.toDisk(number, lines.afterNumber);
  }
  if (died) {
    session.at(22160);
    if (lines.deathLineClean) {
      output.toDiskClean(lines.deathLine, {});
    } else {
      output.toDisk(lines.deathLine);
    }
    session.at(22180);
    output.toScreen(lines.deathLine);
  }
  session.at(22200);
  output.toPrinter(number, lines.afterNumber);
  if (died) {
    session.at(22220);
    output.toPrinter(lines.deathLine);
  }
}

void outputLines(Session& session, ChartOutput& output, const AhnentafelBuffers& lines) {
  outputLines(session, output, lines.line, lines.deathLine);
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
  lines.afterNumber.clear();
  appendAfterNumber(lines.afterNumber, rin, person);
  buildDeathLine(lines.deathLine, person);
  lines.afterNumberClean = ChartOutput::isClean(lines.afterNumber);
  lines.deathLineClean = ChartOutput::isClean(lines.deathLine);
  lines.rin = rin;
  lines.held = true;
  return lines;
}

}  // namespace

bool AhnentafelLineCache::Lines::holds(double wanted) const {
  return held && std::bit_cast<std::uint64_t>(rin) == std::bit_cast<std::uint64_t>(wanted);
}

AhnentafelLineCache::AhnentafelLineCache(std::uint64_t persons)
    : mostSlotBits_(
          std::clamp(static_cast<int>(std::bit_width(persons)), kFirstSlotBits, kMostSlotBits)),
      slots_(std::size_t{1} << slotBits_) {}

AhnentafelLineCache::Lines& AhnentafelLineCache::slotOf(double rin) {
  if (++lookups_ == kStretch) reviewSize();
  return slots_[indexOf(rin)];
}

// Between two lookups, so that no slot handed out is moved.
void AhnentafelLineCache::reviewSize() {
  if (misses_ * 4 > lookups_ && slotBits_ < mostSlotBits_) {
    slotBits_ = mostSlotBits_;
    slots_ = std::vector<Lines>(std::size_t{1} << slotBits_);
  }
  lookups_ = 0;
  misses_ = 0;
}

std::string_view AhnentafelNumberText::of(double number) {
  if (counting_ && number == value_ + 1 && number < kCountingLimit) {
    std::size_t digit = countedSize_ - 1;
    while (counted_[digit] == '9') --digit;
    if (counted_[digit] != ' ') {
      value_ = number;
      countOnAt(digit);
      return {counted_.data(), countedSize_};
    }
  }
  startFrom(number);
  if (!counting_) return text_;
  storeCounted(text_);
  return {counted_.data(), countedSize_};
}

// The digit goes up by one and the nines after it become noughts, all in one store.
void AhnentafelNumberText::countOnAt(std::size_t digit) {
  byte_scan::countOnAt(counted_.data(), digit, countedSize_);
}

// A number that does not follow the last one, or whose last digit carries.
void AhnentafelNumberText::startFrom(double number) {
  value_ = number;
  counting_ = number >= 0 && number < kCountingLimit && number == std::floor(number);
  text_.clear();
  appendNumberText(text_, number);
}

void AhnentafelNumberText::storeCounted(std::string_view text) {
  std::array<char, kCountedWidth> whole{};
  std::copy(text.begin(), text.end(), whole.begin());
  countedSize_ = text.size();
  std::memcpy(counted_.data(), whole.data(), kCountedWidth);
}

void printAhnentafelEntry(Session& session, Database& database, ChartOutput& output,
                          const IndexEntry& entry, AhnentafelPage& page) {
  session.at(22100);
  if (entry.number != 1) {
    const AhnentafelLineCache::Lines& lines = linesOf(session, database, entry.rin, page);
    outputLines(session, output, page.number.of(entry.number), lines);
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

}  // namespace kelbra
