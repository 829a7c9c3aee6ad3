/*
 * Prints how two chosen persons are related, by marriage, by blood or through the marriage of one
 * of them. printRelation tries these in turn; a blood relation is found by walking both ancestries
 * and matching them into kinships, which are then put into a sentence and two lines of descent.
 * Persons reads names, sexes and years by RIN as the text needs them, and RelationshipPage sends
 * the finished lines to the outputs and breaks the printed pages. The files must be open before
 * either ancestry is walked or a person is read.
 */
#include "charts/relationship_chart.h"

#include <algorithm>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "charts/ahnentafel_chart.h"
#include "charts/chart_closing.h"
#include "charts/common_ancestors.h"
#include "charts/path_words.h"
#include "charts/person_reading.h"
#include "charts/relationship_words.h"
#include "charts/text_wrap.h"
#include "index/ancestry_walk.h"
#include "paf/paf_records.h"
#include "select/selection_form.h"

namespace kelbra {

namespace {

constexpr std::string_view kDiskFileName = "RELATION.TXT";
constexpr std::string_view kTitleLine = "                               RELATIONSHIP CHART";
constexpr std::string_view kNoCommonAncestor = "No common ancestor within 53 generations";
constexpr int kFullPage = 56;
constexpr int kHighestHeldRin = std::numeric_limits<int>::max();
constexpr int kSentenceIndent = 3;
constexpr int kLineIndent = 5;

// Two RINs whose order matters: the sentences say what the first is to the second. For a relation
// through marriage, one of them is replaced by a spouse.
struct Pair {
  int first = 0;
  int second = 0;
};

// The chart lines to every output, the printed pages counted and numbered; a
// block of lines that fits on a page is not split between two.
class RelationshipPage {
 public:
  RelationshipPage(Session& session, ChartOutput& output) : session_(session), output_(output) {}

  // The printer is set up at the step of its title lines.
  void openingLines() {
    if (output_.printing()) {
      session_.at(30220);
      for (std::string_view sequence : printerSetUp()) output_.toPrinterRaw(sequence);
    }
    printTitleLines(session_, output_, kTitleLine,
                    {.printer = 30220, .disk = 30230, .screen = 30230});
  }

  // With 50 lines on the page, a block of 8 would reach 58, past 56, and so starts a new page. The
  // 3 taken off are the lines newPage prints at the head. A block of more than 53 lines would not
  // fit even on a fresh page, so it starts where it is and line() breaks it.
  void block(const std::vector<std::string>& lines) {
    const int size = static_cast<int>(lines.size());
    if (output_.printing() && size <= kFullPage - 3 && output_.pageLines() + size > kFullPage) {
      newPage();
    }
    for (const std::string& line : lines) this->line(line);
  }

  void line(std::string_view text) {
    session_.at(30300);
    output_.toScreen(text);
    output_.toDisk(text);
    // Page breaks concern the printer alone; the screen and the disk file get the lines without
    // page heads.
    if (!output_.printing()) return;
    // Tested before printing, not after, so a page that is exactly full gets no empty page behind
    // it when the chart ends there.
    if (output_.pageLines() >= kFullPage) newPage();
    output_.toPrinter(text);
  }

 private:
  void newPage() {
    session_.at(30320);
    output_.pageBreak();
    output_.toPrinter("");
    output_.toPrinter(std::string(35, ' ') + "Page " + std::to_string(pageNumber_) + " ");
    output_.toPrinter("");
    ++pageNumber_;
  }

  Session& session_;
  ChartOutput& output_;
  int pageNumber_ = 2;  // the first page carries no number
};

// A person as the chart names one: "John William SMITH", and the years.
struct Named {
  std::string name;
  char sex = 0;
  std::string years;  // "1850-1920", "1850-", "-1920", or empty
};

// Drops the blanks and commas that lead a name fragment in: ", Ann" becomes "Ann". The result is a
// view into the caller's text and lasts no longer than that.
std::string_view withoutSeparator(std::string_view fragment) {
  while (!fragment.empty() && (fragment.front() == ',' || fragment.front() == ' ')) {
    fragment.remove_prefix(1);
  }
  return fragment;
}

std::string yearOf(const DateBytes& date, int lastYearShown) {
  const int year = shownYear(date, lastYearShown);
  return year != 0 ? std::to_string(year) : "";
}

// Looks persons up by RIN, reading the record again on each call. All calls share texts_, so
// whatever one leaves there is overwritten by the next; the methods therefore return strings of
// their own, and no view into texts_ may be kept across calls.
class Persons {
 public:
  Persons(Session& session, const Database& database) : session_(session), database_(database) {}

  Named named(int rin) {
    readPersonInto(session_, database_, rin, texts_);
    Named person;
    for (std::string_view part :
         {withoutSeparator(texts_.given.first), withoutSeparator(texts_.given.second),
          std::string_view(texts_.surname)}) {
      // Missing parts are skipped together with their blank, so a person with a surname alone gets
      // no leading space.
      if (part.empty()) continue;
      if (!person.name.empty()) person.name += ' ';
      person.name += part;
    }
    person.sex = texts_.record.sex();
    // Taken from the record's birth date and not from the birth text, which may be the
    // christening's; a person with only a christening date shows no birth year here.
    const std::string born = yearOf(texts_.record.birthDate(), session_.currentYear);
    const std::string died = yearOf(texts_.record.deathDate(), session_.currentYear);
    if (!born.empty() || !died.empty()) person.years = born + "-" + died;
    // With privacy on, the dates of a living person are already cleared from the record, so the
    // years are empty until this sets the word.
    if (texts_.living) person.years = "living";
    return person;
  }
  // "John SMITH (RIN 12)".
  std::string withRin(int rin) { return named(rin).name + " (RIN " + std::to_string(rin) + ")"; }
  // "John SMITH (RIN 12), 1850-1920".
  std::string entry(int rin) {
    const Named person = named(rin);
    std::string text = person.name + " (RIN " + std::to_string(rin) + ")";
    if (!person.years.empty()) text += ", " + person.years;
    return text;
  }
  char sexOf(int rin) { return named(rin).sex; }
  // The spouse of the person's own marriage; 0 when none is recorded.
  int spouseOf(int rin) {
    readPersonInto(session_, database_, rin, texts_);
    const int marriage = texts_.record.ownMarriage();
    if (marriage <= 0) return 0;
    const Couple couple = coupleIn(database_.marriages(), marriage + 1.0);
    const int spouse = couple.husbandRin == rin ? couple.wifeRin : couple.husbandRin;
    return spouse == rin ? 0 : spouse;
  }

 private:
  Session& session_;
  const Database& database_;
  PersonTexts texts_;
};

// "the father's mother's father": the way up a line (its top first, the person
// last) from the person, each ancestor named by sex; one of no recorded sex by
// the place in the parents' marriage, as the Ahnentafel number has it. A couple
// at the top are the parents.
std::string lineWords(const std::vector<int>& line, std::uint64_t number, bool couple,
                      Persons& persons) {
  // Steps count up from the person while the line runs down from the top. For a line of RINs 10,
  // 11, 12 there are 2 steps: step 1 names line[1], the parent 11, and step 2 names line[0], the
  // ancestor 10.
  const auto steps = static_cast<int>(line.size()) - 1;
  return "the " + pathWords(number, steps, [&](int step, bool inWifePlace) {
           if (step == steps && couple) return std::string_view("parents");
           const char sex = persons.sexOf(line[static_cast<std::size_t>(steps - step)]);
           // A recorded sex outweighs the place in the marriage; the place decides only when the
           // sex is neither F nor M.
           const bool mother = sex == 'F' || (sex != 'M' && inWifePlace);
           return std::string_view(mother ? "mother" : "father");
         });
}

std::string linesCount(std::uint64_t lines, std::uint64_t spouseLines, const Kinship& kinship,
                       Persons& persons) {
  // One line needs no remark. For a couple, both counts must be at most 1, since a half relation
  // elsewhere in the tree can lead to one partner more often than to the other.
  if (lines <= 1 && (kinship.spouse == 0 || spouseLines <= 1)) return "";
  // With 3 lines to each partner one number serves for both; with 3 and 2, each partner is named
  // with a count.
  if (kinship.spouse == 0 || lines == spouseLines) {
    return "; " + std::to_string(lines) + " lines, the shortest shown";
  }
  return "; " + std::to_string(lines) + " lines from " + persons.named(kinship.ancestor).name +
         " and " + std::to_string(spouseLines) + " from " + persons.named(kinship.spouse).name +
         ", the shortest shown";
}

// A comma before "and" only after the years, which a comma leads in.
std::string topEntry(const Kinship& kinship, Persons& persons) {
  std::string text = persons.entry(kinship.ancestor);
  if (kinship.spouse == 0) return text;
  text += persons.named(kinship.ancestor).years.empty() ? " and " : ", and ";
  return text + persons.entry(kinship.spouse);
}

// The line from the common ancestor (or couple) down to one person, one entry
// a generation; nothing when the person is that ancestor.
void addLine(std::vector<std::string>& lines, const std::vector<int>& line, int person,
             std::uint64_t number, std::uint64_t count, std::uint64_t spouseCount,
             const Kinship& kinship, Persons& persons) {
  // The line holds the top ancestor first, so a single entry means there are no steps to describe.
  if (line.size() < 2) return;
  const bool couple = kinship.spouse != 0;
  std::string heading = "In the ancestry of " + persons.withRin(person) + ": number" +
                        (couple ? "s " : " ") + std::to_string(number) +
                        (couple ? " and " + std::to_string(number + 1) : "") + ", " +
                        lineWords(line, number, couple, persons) +
                        linesCount(count, spouseCount, kinship, persons) + ":";
  appendWrapped(lines, heading, kSentenceIndent, kSentenceIndent);
  appendWrapped(lines, topEntry(kinship, persons), kLineIndent, kLineIndent + 2);
  // Starts at 1 because topEntry has already printed line[0], with the spouse if there is one.
  for (std::size_t i = 1; i < line.size(); ++i) {
    appendWrapped(lines, persons.entry(line[i]), kLineIndent, kLineIndent + 2);
  }
}

std::string throughWhom(const Kinship& kinship, Persons& persons) {
  // Zero generations up on either side means that person is the common ancestor, or one of the
  // couple; naming the ancestor again would only repeat someone the sentence already names.
  if (kinship.upFirst == 0 || kinship.upSecond == 0) return ".";
  if (kinship.spouse == 0) return ", through " + persons.withRin(kinship.ancestor) + ".";
  return ", through " + persons.named(kinship.ancestor).name + " and " +
         persons.named(kinship.spouse).name + " (RIN " + std::to_string(kinship.ancestor) +
         " and " + std::to_string(kinship.spouse) + ").";
}

// The kinship word describes the first person, so that person's sex chooses between words such as
// uncle and aunt.
std::string kinshipSentence(const Pair& pair, const Kinship& kinship, Persons& persons) {
  const Blood blood = kinship.half ? Blood::Half : Blood::Whole;
  return persons.withRin(pair.first) + " is the " +
         kinshipWords(kinship.upFirst, kinship.upSecond, persons.sexOf(pair.first), blood) +
         " of " + persons.withRin(pair.second) + throughWhom(kinship, persons);
}

// Gathers the sentence and both lines of descent before sending them as one block, which is what
// lets the page keep a kinship together. Either line of descent may add nothing, when that person
// is the common ancestor.
void printKinship(RelationshipPage& page, const Pair& pair, const Ancestry& first,
                  const Ancestry& second, const Kinship& kinship, std::size_t number,
                  Persons& persons) {
  std::vector<std::string> lines;
  // The blank line parts this kinship from the one before; the first has none, as its caller has
  // already spaced it.
  if (number > 1) lines.emplace_back();
  const std::string mark = std::to_string(number) + ". ";
  appendWrapped(lines, mark + kinshipSentence(pair, kinship, persons), 0, kSentenceIndent);
  lines.emplace_back();
  addLine(lines, lineToFirst(first, kinship), pair.first, kinship.numberFirst, kinship.linesFirst,
          kinship.spouseLinesFirst, kinship, persons);
  addLine(lines, lineToSecond(second, kinship), pair.second, kinship.numberSecond,
          kinship.linesSecond, kinship.spouseLinesSecond, kinship, persons);
  page.block(lines);
}

// The ancestries are kept beside the kinships because lineToFirst and lineToSecond need them again
// when the lines of descent are printed.
struct Relation {
  Ancestry first;
  Ancestry second;
  std::vector<Kinship> kinships;
};

Relation relationOf(const Database& database, const Pair& pair) {
  Relation relation{walkAncestry(database.individuals(), database.marriages(), pair.first),
                    walkAncestry(database.individuals(), database.marriages(), pair.second),
                    {}};
  // Runs after both walks are stored, since it compares the two finished ancestries. An empty
  // result means no blood relation was found.
  relation.kinships = findKinships(relation.first, relation.second);
  return relation;
}

void printKinships(RelationshipPage& page, const Pair& pair, const Relation& relation,
                   Persons& persons) {
  // The count is announced only when there is more than one kinship; the numbering below starts at
  // 1 even for a single one.
  if (relation.kinships.size() > 1) {
    std::vector<std::string> lines;
    appendWrapped(lines,
                  persons.withRin(pair.first) + " and " + persons.withRin(pair.second) +
                      " are related in " + std::to_string(relation.kinships.size()) + " ways.",
                  0, kSentenceIndent);
    lines.emplace_back();
    page.block(lines);
  }
  std::size_t number = 0;
  for (const Kinship& kinship : relation.kinships) {
    printKinship(page, pair, relation.first, relation.second, kinship, ++number, persons);
  }
}

// Related through the marriage of one of the two: the spouse's blood relation
// to the other, said of the person ("the wife of the first cousin of").
bool printThroughMarriage(Session& session, RelationshipPage& page, const Database& database,
                          const Pair& pair, Persons& persons) {
  session.at(30400);
  bool found = false;
  // Both sides are tried even when the first succeeds, so a pair related through either marriage
  // gets both accounts. Each round prints its own sentence, the marriage it rests on and then the
  // kinships by blood.
  for (const bool firstMarried : {true, false}) {
    const int married = firstMarried ? pair.first : pair.second;
    const int spouse = persons.spouseOf(married);
    if (spouse == 0) continue;
    // The married person gives way to the spouse and the other stays in place. For persons 5 and
    // 9, where 5 is married to 7, the pair tested is 7 and 9; on the second round, with 9 married
    // to 8, it is 5 and 8.
    const Pair blood = firstMarried ? Pair{spouse, pair.second} : Pair{pair.first, spouse};
    const Relation relation = relationOf(database, blood);
    if (relation.kinships.empty()) continue;
    // The opening sentence is worded from the first kinship in the list alone; printKinships below
    // prints them all.
    const Kinship& nearest = relation.kinships.front();
    const std::string words =
        kinshipWords(nearest.upFirst, nearest.upSecond, persons.sexOf(blood.first),
                     nearest.half ? Blood::Half : Blood::Whole);
    const std::string marriedWord = spouseWord(persons.sexOf(married));
    // The spouse's place in the sentence depends on who is married: "A is the wife of the first
    // cousin of B" when it is the first person, "A is the first cousin of the wife of B" when it
    // is the second. So the first form takes the married person's sex for the marriage word and
    // the second form the spouse's.
    std::string sentence =
        firstMarried
            ? persons.withRin(pair.first) + " is the " + marriedWord + " of the " + words + " of " +
                  persons.withRin(pair.second) + "."
            : persons.withRin(pair.first) + " is the " + words + " of the " +
                  spouseWord(persons.sexOf(spouse)) + " of " + persons.withRin(pair.second) + ".";
    std::vector<std::string> lines;
    appendWrapped(lines, sentence, 0, kSentenceIndent);
    lines.emplace_back();
    appendWrapped(lines,
                  persons.withRin(married) + " is the " + marriedWord + " of " +
                      persons.withRin(spouse) + ":",
                  0, kSentenceIndent);
    lines.emplace_back();
    page.block(lines);
    printKinships(page, blood, relation, persons);
    found = true;
  }
  return found;
}

// Its ancestries are let go before a try through a marriage walks two more.
bool printBloodRelation(RelationshipPage& page, const Database& database, const Pair& pair,
                        Persons& persons, bool married) {
  const Relation relation = relationOf(database, pair);
  if (relation.kinships.empty()) return false;
  if (married) page.line("");
  printKinships(page, pair, relation, persons);
  return true;
}

void printRelation(Session& session, RelationshipPage& page, const Database& database,
                   const Pair& pair) {
  Persons persons(session, database);
  session.at(30240);
  page.block({"First person:  " + persons.entry(pair.first),
              "Second person: " + persons.entry(pair.second), ""});
  // One person chosen twice stops here; the walks below would otherwise compare an ancestry with
  // itself.
  if (pair.first == pair.second) {
    page.block(wrapped(persons.withRin(pair.first) + " is both the first and the second person.", 0,
                       kSentenceIndent));
    return;
  }
  session.at(30250);
  const bool married =
      persons.spouseOf(pair.first) == pair.second || persons.spouseOf(pair.second) == pair.first;
  if (married) {
    page.block(wrapped(persons.withRin(pair.first) + " is the " +
                           spouseWord(persons.sexOf(pair.first)) + " of " +
                           persons.withRin(pair.second) + ".",
                       0, kSentenceIndent));
  }
  // A married couple may also be related by blood, so this is tried for them as well.
  if (printBloodRelation(page, database, pair, persons, married)) return;
  // A couple goes no further: replacing one partner by the spouse would set the other partner
  // against himself or herself.
  if (married) return;
  if (printThroughMarriage(session, page, database, pair, persons)) return;
  std::vector<std::string> lines{std::string(kNoCommonAncestor)};
  appendWrapped(lines,
                persons.withRin(pair.first) + " and " + persons.withRin(pair.second) +
                    " are not related by blood, nor through the marriage of either.",
                0, kSentenceIndent);
  page.block(lines);
}

// Returns false only when the user quits, and then leaves rin as it was.
bool pickPerson(Session& session, Database& database, std::string_view title, int& rin) {
  session.at(30000);
  session.screen().clear();
  const SelectionResult picked = selectIndividual(session, database, title);
  if (picked.outcome == Selection::Quit) return false;
  // A header may claim RINs far beyond any record; those read as no one, and
  // one beyond the largest int is held as that.
  rin = static_cast<int>(std::min(picked.rin, static_cast<double>(kHighestHeldRin)));
  return true;
}

void openFiles(Session& session, Database& database, ChartOutput& output, OutputChoice choice) {
  session.at(30200);
  // Everything is closed first, then the three files the chart reads are opened: individuals and
  // marriages for the ancestry walks, individuals and names for the person texts. The location
  // number changes before the outputs are opened, so a failure there is told apart from one in the
  // database files.
  database.closeAll();
  database.openIndividuals();
  database.openMarriages();
  database.openNamesFile();
  output.keepPrinterOff(database.pafIdentities());
  session.at(30210);
  output.open(choice, database.pathOf(kDiskFileName), database.pafIdentities());
}

}  // namespace

// Both persons are chosen before openFiles closes and reopens the database, so quitting at either
// choice ends the program with no output opened. After that, every result, including no relation
// at all, goes on to closeChart, which gives the outcome returned.
ChartOutcome runRelationshipChart(Session& session, Database& database, ChartOutput& output) {
  Pair pair;
  if (!pickPerson(session, database, "First person", pair.first)) return ChartOutcome::EndProgram;
  if (!pickPerson(session, database, "Second person", pair.second)) {
    return ChartOutcome::EndProgram;
  }
  openFiles(session, database, output,
            askForOutputs(session, output, {.prompt = 30100, .key = 30120}));
  session.screen().clear();
  RelationshipPage page(session, output);
  page.openingLines();
  printRelation(session, page, database, pair);
  return closeChart(session, database, output);
}

}  // namespace kelbra
