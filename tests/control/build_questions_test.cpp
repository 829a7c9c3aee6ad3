/*
 * Drives the program with scripted answers through the two questions asked before an index is
 * built, the base person and the number of generations. The outcome is read from the finished
 * index file and from the screens kept for each wait for input. A base may be given as a RIN or as
 * a name, and isNumberAnswer, tested on its own at the end, draws the line between the two. The
 * scripts must fit the questions one for one, since an answer that is refused uses up its entry
 * and the next one goes to the repeated question.
 */
#include "control/build_questions.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "charts/descendant_family.h"
#include "support/build_alone.h"
#include "support/scenario.h"
#include "support/screen_grid.h"

namespace kelbra {
namespace {

using testing::buildFatherLine;
using testing::renderScreen;
using testing::Scenario;

// What is typed after the data path: a line, or keys.
struct Line {
  // Text finished with Enter; an empty one is Enter alone and takes the default offered.
  std::string text;
};
struct Keys {
  // Single keys without Enter, as the name search takes them.
  std::string text;
};
using Typed = std::variant<Line, Keys>;

// Queues the answers in their order and runs nothing; the caller calls run() afterwards.
void type(Scenario& s, const std::vector<Typed>& typed) {
  for (const Typed& t : typed) {
    if (const Line* line = std::get_if<Line>(&t)) {
      s.console.line(line->text);
    } else {
      s.console.keys(std::get<Keys>(t).text);
    }
  }
}

// Whether some screen of the run showed the text.
bool shown(const Scenario& s, const std::string& text) {
  // Looks through each wait, counted from 1 and including the last, because a hint or a candidate
  // may be gone again by the end of the run. Useful only after run().
  for (std::size_t wait = 1; wait <= s.console.waits(); ++wait) {
    if (renderScreen(s.console.screenAtWait(wait), false).find(text) != std::string::npos) {
      return true;
    }
  }
  return false;
}

// The 8 is the highest RIN of the four-generation father line, four men and four wives, so this
// text fits only tests that build that line.
const std::string kRinHint = "A RIN from 1 to 8, or a name: Surname or Surname, First";
const std::string kGenerationsHint = "A whole number from 1 to 53, or <ENTER> for all 53";

// A father line of four generations: the men are RINs 1, 3, 5, 7 (Thomas, John
// Peter, William, James MILLER), their wives 2, 4, 6, 8 (BAKER). Every answer is
// taken by the question asked: none is left over and none is missing, so an answer
// refused is one asked for again.
TEST(BuildQuestions, TakeARinOrANameAndAWholeNumberOfGenerations) {
  struct Case {
    const char* what;
    std::vector<Typed> typed;  // up to the main menu
    double base;
    // The base is one entry and each further generation found adds two: RIN 1 with four
    // generations gives 1 + 2 + 2 + 2 = 7. RIN 8 has no parents in the line and stays at 1 even
    // when two generations are asked for.
    std::size_t records;
    std::vector<std::string> shownTexts;
  };
  // At the name search Y accepts the candidate, N followed by C goes on to the next one, and S
  // after a name not found leads back to the base question. The last line typed in each case is
  // the number of generations; 60 is taken without a hint and gives the same seven entries as all
  // generations.
  const Case cases[] = {
      {"Enter: RIN 1", {Line{""}, Line{"4"}}, 1, 7, {}},
      {"a RIN", {Line{" 3 "}, Line{"2"}}, 3, 3, {}},
      {"the highest RIN", {Line{"8"}, Line{"2"}}, 8, 1, {}},
      {"a RIN above the highest", {Line{"9"}, Line{"3"}, Line{"2"}}, 3, 3, {kRinHint}},
      {"a RIN of 99999", {Line{"99999"}, Line{""}, Line{"1"}}, 1, 1, {kRinHint}},
      {"RIN 0, a negative RIN, a fraction",
       {Line{"0"}, Line{"-5"}, Line{"2.5"}, Line{"5"}, Line{"2"}},
       5,
       3,
       {kRinHint}},
      {"a surname: the first candidate accepted",
       {Line{"Miller"}, Keys{"Y"}, Line{"3"}},
       1,
       5,
       {"RIN  1", "MILLER, Thomas"}},
      {"a surname: the second candidate accepted",
       {Line{"miller"}, Keys{"N"}, Keys{"C"}, Keys{"Y"}, Line{"2"}},
       3,
       3,
       {"RIN  3"}},
      {"a surname and a first name",
       {Line{"MILLER, William"}, Keys{"Y"}, Line{"2"}},
       5,
       3,
       {"RIN  5", "MILLER, William"}},
      {"a name not in the database, then a RIN",
       {Line{"Kennedy"}, Keys{"S"}, Line{"7"}, Line{"1"}},
       7,
       1,
       {"KENNEDY,  not found."}},
      {"a letter is a name too",
       {Line{"C"}, Keys{"S"}, Line{"1"}, Line{"1"}},
       1,
       1,
       {"C,  not found."}},
      {"Enter: all generations", {Line{"1"}, Line{""}}, 1, 7, {}},
      {"generations 0, negative, a text, a fraction",
       {Line{"1"}, Line{"0"}, Line{"-3"}, Line{"abc"}, Line{"2.5"}, Line{"2"}},
       1,
       3,
       {kGenerationsHint}},
      {"more than 53 generations", {Line{"1"}, Line{"60"}}, 1, 7, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Scenario s;
    buildFatherLine(s.paf, 4);
    s.console.line(s.dataPath());
    type(s, c.typed);
    s.console.keys("q");  // the main menu
    EXPECT_EQ(s.run(), 0);
    const std::vector<IndexEntry> index = s.indexEntries();
    // Fatal, since index[0] is read next.
    ASSERT_FALSE(index.empty());
    EXPECT_EQ(index[0].rin, c.base);
    EXPECT_EQ(index.size(), c.records);
    for (const std::string& text : c.shownTexts) EXPECT_TRUE(shown(s, text)) << text;
    // A case without expected texts stands for answers taken at once, so neither hint may have
    // appeared.
    if (c.shownTexts.empty()) {
      EXPECT_FALSE(shown(s, kRinHint));
      EXPECT_FALSE(shown(s, kGenerationsHint));
    }
  }
}

// Enter at the generations question: the build says that it makes all of them.
TEST(BuildQuestions, AllGenerationsAreNamedOnTheProgressScreen) {
  for (const char* generations : {"", "53"}) {
    SCOPED_TRACE(generations);
    Scenario s;
    buildFatherLine(s.paf, 2);
    const std::optional<BuildRequest> request = testing::runBuildAlone(s, generations);
    ASSERT_TRUE(request);
    // The request holds one less than the number typed, 53 - 1 = 52, and Enter must give the same
    // limit as typing 53.
    EXPECT_EQ(request->generationLimit, 52);
    const std::string standby = std::string(29, ' ') + "***** STANDBY *****|\n|\n" +
                                std::string(29, ' ') + "Creating Index File|\n";
    // Although the limit is the same, the line about all generations belongs to Enter alone; a
    // typed 53 leaves that row empty. An empty string's first character is its ending zero, which
    // selects the line.
    const std::string fourthRow =
        *generations ? "|\n" : std::string(29, ' ') + " of all 53 generations|\n";
    EXPECT_TRUE(renderScreen(s.console.screen(), false).starts_with(standby + fourthRow))
        << renderScreen(s.console.screen(), false);
  }
}

TEST(BuildQuestions, ARefusedRinIsAskedAgainBelowItsHint) {
  Scenario s;
  buildFatherLine(s.paf, 4);
  // The waits are the data path, the base, and the base again after 99999 is refused, so the third
  // shows the hint with the new question under it. The last "1" answers the generations.
  s.console.line(s.dataPath()).line("99999").line("1").line("1").keys("q");
  EXPECT_EQ(s.run(), 0);
  EXPECT_TRUE(testing::screenMatches(s.console.screenAtWait(3), s.withPaths(R"(
                                  KELBRA.EXE|
                           Version 1.8, 26 Feb 1993|
                 A descent index and chart printer for PAF 2 databases|
|
|
|
              Enter {drive:\path} of {PAF} data files ?  $DATA|
|
|
              Enter base {RIN}  <ENTER> IF 1 : 99999|
              A RIN from 1 to 8, or a name: Surname or Surname, First|
              Enter base {RIN}  <ENTER> IF 1 : ^|
)")));
}

TEST(BuildQuestions, ABasePickedByNameGivesTheSameIndexAsByRin) {
  Scenario byRin;
  buildFatherLine(byRin.paf, 4);
  byRin.answersForNewIndex("5", "3");
  byRin.console.keys("q");
  ASSERT_EQ(byRin.run(), 0);
  Scenario byName;
  buildFatherLine(byName.paf, 4);
  // The search offers the MILLER men by rising RIN: 1 and 3 are declined, and the third, RIN 5, is
  // accepted.
  byName.console.line(byName.dataPath()).line("Miller").keys("N").keys("C").keys("N").keys("C");
  byName.console.keys("Y").line("3").keys("q");
  ASSERT_EQ(byName.run(), 0);
  EXPECT_EQ(byName.fileBytes("kelbra.idx"), byRin.fileBytes("kelbra.idx"));
  // Three generations are asked for, but the line ends one above RIN 5, so the entries are 1 + 2 =
  // 3.
  EXPECT_EQ(byName.indexEntries().size(), 3u);
}

// The name search's Quit ends the program, as it does for a chart's pick.
TEST(BuildQuestions, QuitAtTheNameSearchEndsTheProgram) {
  Scenario s;
  buildFatherLine(s.paf, 2);
  s.console.line(s.dataPath()).line("Nobody").keys("Q");
  EXPECT_EQ(s.run(), 0);
  // Nothing is left over: the Q was read, and the program ended on it without asking more.
  EXPECT_EQ(s.console.pending(), 0u);
}

TEST(BuildQuestions, AnAnswerIsANumberOnlyWhenItHasNothingButANumber) {
  // Signs, fractions and blanks, even between digits, still make a number. That is why "-5" and
  // "2.5" get the RIN hint when typed as a base instead of being searched for as surnames.
  for (const char* number : {"1", " 12 ", "-5", "+3", "2.5", ".5", "1 2"}) {
    EXPECT_TRUE(isNumberAnswer(number)) << number;
  }
  for (const char* name : {"", " ", "Kennedy", "C", "12abc", "1e3", "-", ".", "1.2.3", "3-"}) {
    EXPECT_FALSE(isNumberAnswer(name)) << name;
  }
}

}  // namespace
}  // namespace kelbra
