#include "charts/person_entry.h"

#include <cmath>
#include <optional>
#include <string>

#include "charts/person_reading.h"
#include "index/index_entry.h"
#include "index/index_walk.h"
#include "paf/name_pieces.h"
#include "paf/number_text.h"
#include "paf/packed_date.h"
#include "paf/paf_records.h"

namespace kelbra {

namespace {

constexpr int kLabelledWidth = 38;  // disk and paper: label and date, then the place
constexpr int kPlaceColumn = 38;    // screen
constexpr int kLinesPerPage = 52;

enum class EntryKind { MainLine, Spouse };

// The three Born, Died and Marr lines differ only in what they show.
struct LabelledLine {
  std::string_view label;
  std::string date;
  std::string place;
};

std::string padded(std::string text) {
  // A text that fills the column exactly is followed by the place at once; one too
  // long to fit still leaves one blank before the place.
  const std::size_t width = text.size() <= kLabelledWidth ? kLabelledWidth : text.size() + 1;
  text.resize(width, ' ');
  return text;
}

void printLabelledLine(ChartOutput& output, const DescendantChartState& chart,
                       const LabelledLine& line) {
  Screen& screen = output.screen();
  screen.atColumn(chart.indentColumn);
  screen.write(std::string(line.label) + line.date);
  screen.atColumn(kPlaceColumn);
  screen.write(line.place);
  screen.endLine();
  const std::string text =
      padded(std::string(5 + chart.indentColumn, ' ') + std::string(line.label) + line.date) +
      line.place;
  output.toDisk(text);
  output.toPrinter(text);
}

void printNameLine(ChartOutput& output, const DescendantChartState& chart, EntryKind kind,
                   const std::string& nameAndRin) {
  Screen& screen = output.screen();
  std::string text;
  if (kind == EntryKind::MainLine) {
    screen.write(printedNumber(chart.generation) + "> ");
    screen.writeIn(nameAndRin, Colour::Highlight);
    text = std::string(5, ' ') + digitsOf(chart.generation) + "> " + nameAndRin;
  } else {
    screen.atColumn(chart.indentColumn - 2);
    screen.writeIn("Spouse: " + nameAndRin, Colour::Normal);
    text = std::string(chart.indentColumn + 3, ' ') + "Spouse:  " + nameAndRin;
  }
  screen.endLine();
  output.toDisk(text);
  output.toPrinter(text);
}

// The marriage of that number when it is the one of these two, whichever is the husband.
std::optional<MarriageRecord> marriageOfTheTwo(const Database& database, int number, double one,
                                               double other) {
  if (number <= 0) return std::nullopt;
  const MarriageRecord marriage = readMarriage(database.marriages(), number + 1.0);
  const double husband = marriage.husbandRin();
  const double wife = marriage.wifeRin();
  if ((husband == one && wife == other) || (husband == other && wife == one)) return marriage;
  return std::nullopt;
}

// The marriage the child on the line was born of: the one the index build followed
// to the two parents. The child stands in the index below both; 0 when it is not
// found there. Where the child stands is kept, so that the walk goes there at once.
int parentsMarriageOfChildOnLine(Database& database, DescendantChartState& chart) {
  IndexFile& index = database.index();
  const std::uint64_t from =
      chart.entryPosition > 0 ? chart.entryPosition - 1 : index.recordCount();
  const std::uint64_t position =
      findNumberDownFrom(index, from, std::floor(chart.currentNumber / 2));
  chart.childPosition = position;
  if (position == 0) return 0;
  const double childRin = readIndexEntry(index, static_cast<double>(position)).rin;
  if (!(childRin >= 1)) return 0;
  return parentsMarriageIn(database.individuals(), childRin + 1);
}

// The marriage held is the main-line person's own, which is his or her first. A
// spouse who is not its partner (the other parent of the line, married later) is
// shown with the marriage of the two: the spouse's own when it is theirs, else the
// one the child on the line was born of; without either, with no date or place
// rather than those of another couple.
void holdMarriageOfSpouse(Session& session, Database& database, DescendantChartState& chart,
                          const IndividualRecord& spouse, double spouseRin) {
  if (spouseRin == chart.marriagePartnerRin) return;
  std::optional<MarriageRecord> marriage =
      marriageOfTheTwo(database, spouse.ownMarriage(), chart.lastMainRin, spouseRin);
  if (!marriage) {
    marriage = marriageOfTheTwo(database, parentsMarriageOfChildOnLine(database, chart),
                                chart.lastMainRin, spouseRin);
  }
  chart.marriage = {};
  if (marriage) holdMarriageTexts(session, database, *marriage, chart.marriage);
}

// One person's block of lines, for the main line or for a spouse.
PersonTexts printBlock(Session& session, Database& database, ChartOutput& output,
                       DescendantChartState& chart, EntryKind kind, double rin) {
  session.at(4120);
  const PersonTexts person = readPerson(session, database, rin);
  const std::string name = naturalName(person.surname, person.given);
  session.at(4200);
  session.screen().endLine();
  printNameLine(output, chart, kind, name + "  (" + digitsOf(rin) + ")");
  if (kind == EntryKind::MainLine) {
    if (chart.generation == 1) {
      chart.ancestorName = name;
      chart.ancestorSex = person.record.sex();
    }
    chart.lastMainName = name;
  }
  session.at(4300);
  printLabelledLine(output, chart,
                    {person.christened ? "Chr:" : "Born:", person.birthDate, person.birthPlace});
  session.at(4400);
  printLabelledLine(output, chart, {"Died:", person.deathDate, person.deathPlace});
  if (kind == EntryKind::Spouse) {
    session.at(4500);
    holdMarriageOfSpouse(session, database, chart, person.record, rin);
    printLabelledLine(output, chart, {"Marr:", chart.marriage.date, marriagePlace(chart.marriage)});
  }
  session.at(4600);
  output.toDisk("");
  output.toPrinter("");
  return person;
}

// Whether the person stands in the line as the father (the spouse is the wife and
// follows in the index) or as the mother. The sex code decides; without "M" or "F"
// an even Ahnentafel number is a father's, and the base individual, who is neither,
// has the partner who is not himself or herself.
bool standsAsHusband(char sex, double number, double rin, const MarriageRecord& marriage) {
  if (sex == 'M') return true;
  if (sex == 'F') return false;
  if (number == 1) return marriage.husbandRin() == rin;
  return std::fmod(number, 2) == 0;
}

// The marriage of a main-line person that the chart shows, and the partner in it.
struct ChartedMarriage {
  MarriageRecord record;
  double spouseRin = 0;
  // The spouse's Ahnentafel number is the one just above the person's.
  bool spouseAbove = false;
};

// The marriage that joins the person to the next one on the line: the one the child
// on the line was born of, which the index build followed to both parents. The
// index tells the father (even number) from the mother (odd), whatever their sex
// codes; a marriage in which the person is not a partner (an index made from other
// data) joins nothing.
std::optional<ChartedMarriage> joiningMarriage(Database& database, DescendantChartState& chart,
                                               double rin) {
  if (chart.currentNumber <= 1) return std::nullopt;
  const int number = parentsMarriageOfChildOnLine(database, chart);
  if (number <= 0) return std::nullopt;
  const MarriageRecord marriage = readMarriage(database.marriages(), number + 1.0);
  const bool father = std::fmod(chart.currentNumber, 2) == 0;
  const double husband = marriage.husbandRin();
  const double wife = marriage.wifeRin();
  if (father ? husband == rin : wife == rin) {
    return ChartedMarriage{marriage, father ? wife : husband, father};
  }
  if (husband == rin) return ChartedMarriage{marriage, wife, father};
  if (wife == rin) return ChartedMarriage{marriage, husband, father};
  return std::nullopt;
}

// The own marriage, the person's first, with the partner who is not the person; the
// sex code decides only when the person is neither partner, and where in the index
// the spouse is looked for.
std::optional<ChartedMarriage> ownMarriage(const Database& database,
                                           const DescendantChartState& chart,
                                           const IndividualRecord& person, double rin) {
  const int number = person.ownMarriage();
  if (number <= 0) return std::nullopt;
  const MarriageRecord marriage = readMarriage(database.marriages(), number + 1.0);
  const bool bySex = standsAsHusband(person.sex(), chart.currentNumber, rin, marriage);
  const double husband = marriage.husbandRin();
  const double wife = marriage.wifeRin();
  double spouse = bySex ? wife : husband;
  if (husband == rin && wife != rin) spouse = wife;
  if (wife == rin && husband != rin) spouse = husband;
  return ChartedMarriage{marriage, spouse, bySex};
}

std::optional<ChartedMarriage> readChartedMarriage(Session& session, Database& database,
                                                   DescendantChartState& chart,
                                                   const IndividualRecord& person, double rin) {
  session.at(4700);
  chart.marriage = {};
  chart.marriagePartnerRin = 0;
  std::optional<ChartedMarriage> marriage = joiningMarriage(database, chart, rin);
  if (!marriage) marriage = ownMarriage(database, chart, person, rin);
  if (marriage) holdMarriageTexts(session, database, marriage->record, chart.marriage);
  return marriage;
}

EntryOutcome endOfGeneration(Session& session, ChartOutput& output, DescendantChartState& chart) {
  session.at(5000);
  if (chart.lastMainRin == chart.descendantRin) return EntryOutcome::ChartEnded;
  if (chart.currentNumber == 1) return EntryOutcome::ChartEnded;
  if (output.printing() && output.pageLines() > kLinesPerPage) {
    session.at(5100);
    output.pageBreak();
    for (int i = 0; i < 4; ++i) output.toPrinter("");
  }
  chart.currentNumber = std::floor(chart.currentNumber / 2);
  chart.generation += 1;
  if (chart.generation > 9) chart.indentColumn = 9;
  return EntryOutcome::ChartGoesOn;
}

EntryOutcome afterMainLinePerson(Session& session, Database& database, ChartOutput& output,
                                 DescendantChartState& chart, const IndividualRecord& person,
                                 double rin) {
  const std::optional<ChartedMarriage> marriage =
      readChartedMarriage(session, database, chart, person, rin);
  session.at(4800);
  if (chart.currentNumber == 1 && !marriage) return EntryOutcome::ChartEnded;
  chart.lastMainRin = rin;
  if (!marriage) return endOfGeneration(session, output, chart);
  const double spouseRin = marriage->spouseRin;
  chart.marriagePartnerRin = spouseRin;
  if (spouseRin == 0) return endOfGeneration(session, output, chart);
  chart.spouseEntry = true;
  if (chart.currentNumber > 1) {
    // The other parent of the line, whom the mother follows in the index.
    chart.currentNumber += marriage->spouseAbove ? 1 : -1;
    return EntryOutcome::OtherParentAbove;
  }
  // The base individual's spouse is not in the index: printed from the marriage.
  session.at(22000);
  printBlock(session, database, output, chart, EntryKind::Spouse, spouseRin);
  chart.spouseEntry = false;
  return endOfGeneration(session, output, chart);
}

}  // namespace

void holdMarriageTexts(Session& session, const Database& database, const MarriageRecord& marriage,
                       MarriageTexts& texts) {
  if (marriageKeptPrivate(session, database, marriage)) return;
  const PafFile& names = database.namesFile();
  texts.date = formatPafDate(marriage.date(), session.currentYear);
  for (int level = 1; level <= 3; ++level) {
    texts.place[level - 1] = fetchPiece(names, marriage.place(level));
  }
}

std::string marriagePlace(const MarriageTexts& marriage) {
  const auto& [level1, level2, level3] = marriage.place;
  std::string place = level1;
  if (!level2.empty()) place += (level1.empty() ? "" : ", ") + level2;
  if (!level3.empty() && !place.empty()) place += ", " + level3;
  return place;
}

EntryOutcome printPersonEntry(Session& session, Database& database, ChartOutput& output,
                              DescendantChartState& chart, double rin) {
  if (chart.spouseEntry) {
    printBlock(session, database, output, chart, EntryKind::Spouse, rin);
    chart.spouseEntry = false;
    return endOfGeneration(session, output, chart);
  }
  const PersonTexts person = printBlock(session, database, output, chart, EntryKind::MainLine, rin);
  return afterMainLinePerson(session, database, output, chart, person.record, rin);
}

}  // namespace kelbra
