/*
 * Prints one person's descendants as a numbered, indented tree and then the count of each
 * generation. The descent is depth first: printDescendant prints an entry and printFamilies prints
 * each marriage with its children below it, the two calling each other until the chosen depth. One
 * Report carries the run's state through both, and its single person buffer is overwritten
 * whenever someone is read, so a text must be built before the next person is read. The table of
 * first entries turns a second meeting into a reference and keeps the recursion finite.
 */
#include "charts/descendants_report.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "charts/ahnentafel_chart.h"
#include "charts/ahnentafel_entry.h"
#include "charts/chart_closing.h"
#include "charts/person_entry.h"
#include "charts/person_reading.h"
#include "charts/text_wrap.h"
#include "index/per_rin_table.h"
#include "paf/family_tables.h"
#include "paf/number_text.h"
#include "paf/paf_records.h"
#include "select/selection_form.h"

namespace kelbra {

namespace {

constexpr std::string_view kDiskFileName = "DESCENDS.TXT";
// Bounds the depth of the recursion and sizes the counts, so a generation passed to
// printDescendant may not exceed it.
constexpr int kMostGenerations = 53;
// Two columns a generation, up to the indent that still leaves 40 for the text.
constexpr std::size_t kMostIndent = kChartWidth - 40;
constexpr std::size_t kContinuation = 4;  // further lines of an entry, beyond its indent

// A parent of 0 ends the climb in firstNumberOf, so only the person the report starts from is
// stored with it. The place runs through all the marriages of the parent, not through one.
struct FirstReach {
  bool printed = false;
  int parent = 0;
  int place = 0;
};

struct Report {
  Report(Session& session, Database& database, ChartOutput& output, int generations)
      : session(session),
        database(database),
        output(output),
        generations(generations),
        tables(database.familyTables(session.currentYear)) {}
  Session& session;
  Database& database;
  ChartOutput& output;
  int generations;
  // The database's own, which the check for the living reads as well.
  const FamilyTables& tables;
  // Where each person was printed first, as the parent printed before him or her
  // (0 for the first person) and the place among the parent's children: the number
  // is spelled from them when it is needed again, rather than kept for everyone.
  PerRinTable<FirstReach> first;
  // Indexed by the generation itself, from 1, hence the one slot more; slot 0 stays unused.
  std::array<std::uint64_t, kMostGenerations + 1> counts{};
  AhnentafelPage page;
  PersonTexts person;
};

// Generation 1 gives 0 and generation 4 gives 6; past the cap, deeper generations share one indent
// and only their numbers tell them apart.
std::size_t indentOf(int generation) {
  return std::min<std::size_t>(2 * static_cast<std::size_t>(generation - 1), kMostIndent);
}

// A block of lines, an entry's or a marriage's, and the printed page's check
// after it: a page breaks between blocks, never inside one.
void printLines(Report& report, const std::vector<std::string>& lines) {
  for (const std::string& line : lines) {
    report.session.at(33300);
    report.output.line(line);
  }
  startPageWhenFull(report.session, report.output, report.page);
}

// "SMITH, John William (12)"
std::string nameAndRin(const PersonTexts& person, double rin) {
  return invertedName(person.surname, person.given) + " (" + digitsOf(rin) + ")";
}

// " 1852-1920": the years of birth (or christening) and death that are shown.
std::string yearsOf(const IndividualRecord& record, int lastYearShown) {
  // A year of 0 is left blank but the dash stays, so a birth alone gives " 1852-" and a death
  // alone " -1920".
  const auto text = [](int year) { return year != 0 ? std::to_string(year) : std::string(); };
  const int born = bornYear(record, lastYearShown);
  const int died = shownYear(record.deathDate(), lastYearShown);
  if (born == 0 && died == 0) return "";
  return " " + text(born) + "-" + text(died);
}

// Prints one marriage of rin, with the partner who is not rin. The record of marriage n is n + 1.
// The spouse is read into report.person, so the texts of rin held there are gone afterwards.
void printMarriage(Report& report, int rin, int marriageNumber, std::size_t indent) {
  report.session.at(33200);
  const MarriageRecord marriage = readMarriage(report.database.marriages(), marriageNumber + 1.0);
  MarriageTexts texts;
  // A marriage kept private leaves these texts empty, and the block is then "m." followed by the
  // spouse alone.
  holdMarriageTexts(report.session, report.database, marriage, texts);
  std::string text = "m." + texts.date;
  if (const std::string place = marriagePlace(texts); !place.empty()) text += " " + place;
  const int spouse = marriage.husbandRin() == rin ? marriage.wifeRin() : marriage.husbandRin();
  if (spouse == 0) {
    text += ", no spouse recorded";
  } else {
    readPersonInto(report.session, report.database, spouse, report.person);
    text += ", " + nameAndRin(report.person, spouse) +
            (report.person.living ? std::string(" living")
                                  : yearsOf(report.person.record, report.session.currentYear));
  }
  // Starts where the further lines of the person's entry start, and its own further lines go four
  // columns deeper.
  printLines(report, wrapped(text, indent + kContinuation, indent + 2 * kContinuation));
}

void printDescendant(Report& report, int rin, const std::string& number, int generation, int parent,
                     int place);

// The number of the entry where a person was printed first.
std::string firstNumberOf(Report& report, int rin) {
  // Climbs from the person to the first one, collecting places from the last to the first, then
  // spells them in reverse. Places 3 and 2 give "1", "1.2" and "1.2.3". The climb ends because
  // each parent was recorded before his or her children and a record is never replaced.
  std::vector<int> places;
  for (int at = rin; report.first[at].parent != 0; at = report.first[at].parent) {
    places.push_back(report.first[at].place);
  }
  std::string number = "1";
  for (auto place = places.rbegin(); place != places.rend(); ++place) {
    number = childNumber(number, *place);
  }
  return number;
}

void printFamilies(Report& report, int rin, const std::string& number, int generation) {
  const std::size_t indent = indentOf(generation);
  // Counts on across the marriages: with two children in the first, the second marriage's children
  // start at 3. Restarting it would give two children the same number.
  int child = 0;
  for (const int marriage : report.tables.marriagesOf(rin)) {
    printMarriage(report, rin, marriage, indent);
    // At the last generation the marriages are still printed, only the children are left out;
    // leaving the loop here would lose the later marriages.
    if (generation >= report.generations) continue;
    for (const int descendant : report.tables.childrenOf(marriage)) {
      ++child;
      printDescendant(report, descendant, childNumber(number, child), generation + 1, rin, child);
    }
  }
}

// The person's entry and, the first time he or she is met, the families below it.
void printDescendant(Report& report, int rin, const std::string& number, int generation, int parent,
                     int place) {
  report.session.at(33100);
  readPersonInto(report.session, report.database, rin, report.person);
  // A reference to the shared buffer: printFamilies overwrites it, so the whole text is built and
  // printed before that call.
  const PersonTexts& person = report.person;
  std::string text = number + "  " + nameAndRin(person, rin);
  // Kept in a variable because the mark is set below; asking the table again at the end would find
  // everyone printed and no family would follow.
  const bool again = report.first[rin].printed;
  if (again) {
    text += " see " + firstNumberOf(report, rin);
  } else {
    // Marked before the families are printed, so that a person recorded as his or her own
    // descendant ends in a reference, not in endless recursion.
    report.first[rin] = {true, parent, place};
    // Counted at the first meeting only. As the walk is depth first, that may be a deeper
    // generation than the one of a later meeting.
    ++report.counts[generation];
    text += (person.christened ? " c:" : " b:") + person.birthDate + " " + person.birthPlace;
    if (!person.deathDate.empty() || !person.deathPlace.empty()) {
      text += " d:" + person.deathDate + " " + person.deathPlace;
    }
  }
  const std::size_t indent = indentOf(generation);
  printLines(report, wrapped(text, indent, indent + kContinuation));
  if (!again) printFamilies(report, rin, number, generation);
}

// Empty: all; a number above 53 is 53, one below 1 is 1 (the person alone).
int askForGenerations(Session& session) {
  session.at(33010);
  Screen& screen = session.screen();
  screen.clear();
  screen.endLine();
  screen.endLine();
  screen.atColumn(15);
  screen.writeMarked("Enter Number of Generations, <{ENTER}> for all : ");
  const std::string answer = session.console.readLine();
  if (answer.empty()) return kMostGenerations;
  const double value = numericValue(answer);
  // Written as a negation so that a value that is not a number also gives 1. The upper limit is
  // tested before the conversion to int, which keeps it in range; a fraction is dropped, 2.7
  // giving 2.
  if (!(value >= 1)) return 1;
  return value > kMostGenerations ? kMostGenerations : static_cast<int>(value);
}

void openFiles(Session& session, Database& database, ChartOutput& output) {
  session.at(33020);
  database.closeAll();
  database.openIndividuals();
  database.openMarriages();
  database.openNamesFile();
  openChartDiskFile(session, database, output, {.name = kDiskFileName, .step = 33030});
}

void printTitle(Report& report, double rin) {
  readPersonInto(report.session, report.database, rin, report.person);
  std::string title = "DESCENDANTS OF " + naturalName(report.person.surname, report.person.given) +
                      " (" + digitsOf(rin) + ")";
  // Half of the spare columns go before the title, an odd one staying on the right. The test also
  // keeps the unsigned subtraction from wrapping for a title wider than the chart, which starts at
  // the margin.
  if (title.size() < kChartWidth) title.insert(0, (kChartWidth - title.size()) / 2, ' ');
  ChartOutput& output = report.output;
  report.session.at(33040);
  if (output.printing()) {
    for (int i = 0; i < 3; ++i) output.toPrinter("");
  }
  output.line(title);
  report.session.screen().endLine();
  output.toDisk("");
  output.toPrinter("");
}

void printCounts(Report& report) {
  report.session.at(33400);
  report.session.screen().endLine();
  report.output.toDisk("");
  report.output.toPrinter("");
  report.output.line("Descendants in each generation");
  std::uint64_t all = 0;
  // Starts at 2, as the person chosen is not his or her own descendant. Generations without anyone
  // are skipped, but the total is printed even when it is 0.
  for (int generation = 2; generation <= kMostGenerations; ++generation) {
    const std::uint64_t count = report.counts[generation];
    if (count == 0) continue;
    all += count;
    report.output.line(generationCountLabel(generation) + std::to_string(count));
  }
  report.output.line(std::string(kAllGenerationsLabel) + std::to_string(all));
}

}  // namespace

// Used both for printing an entry and for spelling its number again, so a reference matches the
// number printed.
std::string childNumber(std::string_view parent, int k) {
  return std::string(parent) + "." + std::to_string(k);
}

// Quitting the selection form returns before any file is opened or closed here. The title comes
// before the first entry, and both read into the same person buffer.
ChartOutcome runDescendantsReport(Session& session, Database& database, ChartOutput& output) {
  session.at(33000);
  session.screen().clear();
  const SelectionResult picked = selectIndividual(session, database, "Descendants of");
  if (picked.outcome == Selection::Quit) return ChartOutcome::EndProgram;
  const int generations = askForGenerations(session);
  chooseOutputs(session, output);
  openFiles(session, database, output);
  session.at(33050);
  session.screen().clear();
  Report report(session, database, output, generations);
  setUpPrinter(session, output);
  printTitle(report, picked.rin);
  // Generation 1 with parent 0 makes this person the end of every climb in firstNumberOf.
  printDescendant(report, static_cast<int>(picked.rin), "1", 1, 0, 0);
  printCounts(report);
  printEndLines(session, output);
  return closeChart(session, database, output);
}

}  // namespace kelbra
