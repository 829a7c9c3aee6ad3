/*
 * Runs the selection form with scripted keys against small databases and checks which persons the
 * name search offers, which RIN is chosen and what the screen shows. A test fills the builder,
 * writes the database, queues all its input and only then calls select(), which uses up that
 * input. The console records the screen at each wait for input, so a test can look at earlier
 * moments as well as the final screen. In the expected screens, braces enclose highlighted text
 * and a caret marks the cursor.
 */
#include "select/name_search.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/cp437.h"
#include "select/selection_fixture.h"
#include "support/screen_grid.h"

namespace kelbra {
namespace {

using testing::bornOn;
using testing::packDate;
using testing::personOf;
using testing::placeOf;
using testing::renderScreen;
using testing::screenMatches;
using testing::SelectionFixture;

// Row 4 of every candidate screen the user was asked about, in order.
std::vector<std::string> candidatesShown(const testing::WatchedConsole& console) {
  std::vector<std::string> rows;
  for (std::size_t wait = 1; wait <= console.waits(); ++wait) {
    const Screen& screen = console.screenAtWait(wait);
    // The question about a candidate has an "I" at row 10, column 16. The continue prompt leaves
    // the candidate's row 4 in place, so without this check a declined person would be listed
    // twice.
    if (screen.cell(10, 16).ch != 'I') continue;
    const std::string grid = renderScreen(screen, false);
    std::size_t start = 0;
    // Steps over three line ends, which leaves start at the first character of row 4.
    for (int row = 1; row < 4; ++row) start = grid.find('\n', start) + 1;
    rows.push_back(grid.substr(start, grid.find('\n', start) - start));
  }
  return rows;
}

// RINs follow the order of adding: 1 John, 2 Mary Jones, 3 William John, 4 John Henry, 5 Anna. The
// tests name these numbers, so a new person belongs at the end.
void addSmiths(testing::PafBuilder& paf) {
  paf.person(bornOn(personOf("Smith", "John"), packDate(1850, 3, 12)));
  testing::Person mary = personOf("Jones", "Mary", "", 'F');
  // Puts "Boston" into the name tree as a place, for the test that searches for it as a surname.
  mary.birthPlace = placeOf("Boston");
  paf.person(mary);
  paf.person(personOf("Smith", "William", "John"));
  paf.person(bornOn(personOf("Smith", "John", "Henry"), packDate(1880, 0, 0, testing::kAbout)));
  paf.person(personOf("Smith", "Anna", "", 'F'));
}

// Types a name into the form, the RIN field left empty.
void typeName(SelectionFixture& bench, std::string_view surname, std::string_view firstName) {
  bench.console.line("").line(surname).line(firstName);
}

class NameSearch : public ::testing::Test {
 protected:
  // The database is not written here, so that a test can still damage or change the builder before
  // it calls writeDatabase().
  void SetUp() override { addSmiths(bench.paf); }
  void typeName(std::string_view surname, std::string_view firstName) {
    // The member hides the free function of the same name, so without the qualifier this call with
    // three arguments would not compile.
    kelbra::typeName(bench, surname, firstName);
  }
  SelectionFixture bench;
};

TEST_F(NameSearch, ASurnameAloneOffersEveryBearerInRinOrderThenSaysThereAreNoMore) {
  bench.writeDatabase();
  typeName("Smith", "");
  // Each pair declines a candidate and goes on, in either letter case. The four pairs use up RINs
  // 1, 3, 4 and 5, and the Q answers the closing prompt.
  bench.console.keys("NC").keys("nc").keys("NC").keys("NC").keys("Q");
  EXPECT_EQ(bench.select("Ancestor"), Selection::Quit);
  EXPECT_EQ(candidatesShown(bench.console),
            (std::vector<std::string>{"         {RIN  1 }        {SMITH, John }|",
                                      "         {RIN  3 }        {SMITH, William John}|",
                                      "         {RIN  4 }        {SMITH, John Henry}|",
                                      "         {RIN  5 }        {SMITH, Anna }|"}));
  // The declined candidate stays above the message, which comes in normal colour.
  EXPECT_SCREEN(bench.console, R"(
|
|
|
         {RIN  5 }        {SMITH, Anna }|
|
|
|
|
|
                       No more persons named SMITH.|
|
|
|
                   Press <{S}>earch again or <{Q}>uit.|
^|
)");
}

TEST_F(NameSearch, TheContinuePromptReplacesTheQuestionAndCGoesOnSearching) {
  bench.writeDatabase();
  typeName("Smith", "");
  bench.console.keys("N").keys("C").keys("Y");
  EXPECT_EQ(bench.select("Ancestor"), Selection::Chosen);
  EXPECT_EQ(bench.chosenRin, 3);
  // Three waits for the form's lines and one for the question come first, so the fifth is the
  // continue prompt.
  ASSERT_GE(bench.console.waits(), 5u);
  EXPECT_TRUE(screenMatches(bench.console.screenAtWait(5), R"(
|
|
|
         {RIN  1 }        {SMITH, John }|
                         12 Mar 1850|
|
|
|
|
                       <{C}>ontinue or <{Q}>uit ?^|
|
)"));
}

TEST_F(NameSearch, AFirstNameOffersOnlyThoseWhoseFirstGivenNameMatches) {
  bench.writeDatabase();
  // RIN 3, William John, must not be offered: John is his second given name, and only the first
  // one counts.
  typeName("smith", "jOHN");
  bench.console.keys("NCNC").keys("Q");
  EXPECT_EQ(bench.select("Ancestor"), Selection::Quit);
  EXPECT_EQ(candidatesShown(bench.console),
            (std::vector<std::string>{"         {RIN  1 }        {SMITH, John }|",
                                      "         {RIN  4 }        {SMITH, John Henry}|"}));
  // The surname upper-cased, the first name as typed with its first letter raised.
  EXPECT_EQ(renderScreen(bench.console.screen()).find("No more persons named SMITH, JOHN.|") !=
                std::string::npos,
            true);
}

TEST_F(NameSearch, TypedNamesAreFoundInAnyLetterCase) {
  bench.writeDatabase();
  // The form runs three times on the same fixture, so this also shows that one search leaves
  // nothing behind that disturbs the next.
  for (const auto& [surname, first, rin] :
       std::vector<std::tuple<const char*, const char*, double>>{
           {"SMITH", "anna", 5}, {"sMiTh", "William", 3}, {"jones", "", 2}}) {
    SCOPED_TRACE(surname);
    typeName(surname, first);
    bench.console.keys("Y");
    EXPECT_EQ(bench.select("Ancestor"), Selection::Chosen);
    EXPECT_EQ(bench.chosenRin, rin);
  }
}

// Names stored with accented letters, the way a database of code page 437 holds them.
void addAccentedNames(testing::PafBuilder& paf) {
  for (const auto& [surname, first] : std::vector<std::pair<const char*, const char*>>{
           {"Dub\u00E9", "Luc"},
           {"Olsson", "M\u00E4rta"},
           {"M\u00FCller", "Hans"},
           {"Mar\u00EDn", "Jos\u00E9"},
           {"Smith", "John"},
           {"\u00D6deg\u00E5rd", "\u00C9mile"},
           {"Alvarez", "Oscar"},  // Álvarez and Óscar, as kelbra-import stores them
       }) {
    // The names are converted to code page 437 bytes before they are stored, and RINs 1 to 7
    // follow the order of the list.
    paf.person(personOf(utf8ToCp437(surname), utf8ToCp437(first)));
  }
}

TEST(NameSearchTyped, AccentsTheirCaseAndTrailingBlanksFindTheStoredName) {
  const struct {
    const char* surname;
    const char* first;
    double rin;
    const char* candidate;  // row 4 of the candidate screen
  } cases[] = {
      {"Dub\u00E9", "", 1, "{DUB\u00C9, Luc }"},
      {"DUB\u00C9", "", 1, "{DUB\u00C9, Luc }"},
      {"dub\u00E9", "luc", 1, "{DUB\u00C9, Luc }"},
      {"Olsson", "M\u00C4RTA", 2, "{OLSSON, M\u00E4rta }"},
      {"olsson", "m\u00E4rta", 2, "{OLSSON, M\u00E4rta }"},
      {"M\u00DCLLER", "", 3, "{M\u00DCLLER, Hans }"},
      {"m\u00FCller", "Hans", 3, "{M\u00DCLLER, Hans }"},
      {"Mar\u00EDn", "", 4, "{MARIN, Jos\u00E9 }"},
      {"MAR\u00CDN", "JOS\u00C9", 4, "{MARIN, Jos\u00E9 }"},
      {"Smith ", "John  ", 5, "{SMITH, John }"},
      // Stored capitals are found as typed, in capitals, or with the front letter small.
      {"\u00D6deg\u00E5rd", "\u00C9mile", 6, "{\u00D6DEG\u00C5RD, \u00C9mile }"},
      {"\u00D6DEG\u00C5RD", "\u00C9MILE", 6, "{\u00D6DEG\u00C5RD, \u00C9mile }"},
      {"\u00F6deg\u00E5rd", "\u00E9mile", 6, "{\u00D6DEG\u00C5RD, \u00C9mile }"},
      // A capital code page 437 lacks finds the name stored without its accent.
      {"\u00C1lvarez", "\u00D3scar", 7, "{ALVAREZ, Oscar }"},
      {"\u00C1LVAREZ", "\u00D3SCAR", 7, "{ALVAREZ, Oscar }"},
      {"alvarez", "oscar", 7, "{ALVAREZ, Oscar }"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.surname);
    // A fresh fixture for each case keeps the recorded screens apart; otherwise candidatesShown
    // would also return the candidates of earlier cases.
    SelectionFixture bench;
    addAccentedNames(bench.paf);
    bench.writeDatabase();
    typeName(bench, utf8ToCp437(c.surname), utf8ToCp437(c.first));
    bench.console.keys("Y");
    ASSERT_EQ(bench.select("Ancestor"), Selection::Chosen);
    EXPECT_EQ(bench.chosenRin, c.rin);
    // The cast makes 5.0 print as "5"; std::to_string on the double would give "5.000000".
    EXPECT_EQ(candidatesShown(bench.console),
              std::vector<std::string>{"         {RIN  " + std::to_string(int(c.rin)) +
                                       " }        " + c.candidate + "|"});
  }
}

TEST(NameSearchNotFound, ANameNotInTheTreeIsReportedInTheHighlightOfTheNameInput) {
  // The message stays in the highlight of the name input: no "** SEARCHING **" line,
  // which ends in normal colour, came before it.
  for (const auto& [surname, first, message] :
       std::vector<std::tuple<const char*, const char*, const char*>>{
           {"Smi", "", "{SMI,  not found.                        }|"},
           {"Smith", "zed", "{SMITH, Zed not found.                   }|"},
           // Typed accented letters are shown folded as shown names are.
           {"G\u00F3mez", "", "{GOMEZ,  not found.                      }|"},
           {"Smith", "\u00E9ric", "{SMITH, \u00C9ric not found.                  }|"},
       }) {
    SCOPED_TRACE(surname);
    SelectionFixture bench;
    addSmiths(bench.paf);
    bench.writeDatabase();
    typeName(bench, utf8ToCp437(surname), utf8ToCp437(first));
    // S returns to the form, where RIN 1 is typed and accepted, which shows that the search can be
    // left normally after a miss.
    bench.console.keys("S");
    bench.console.line("1").keys("Y");  // out again through the form
    EXPECT_EQ(bench.select("Ancestor"), Selection::Chosen);
    ASSERT_GE(bench.console.waits(), 4u);
    // The final screen already belongs to the second pass through the form. The fourth wait, after
    // the three input lines, is the one that shows the message.
    const Screen& atPrompt = bench.console.screenAtWait(4);
    EXPECT_TRUE(screenMatches(atPrompt, std::string(R"(
                             {Ancestor}|
|
         1> RIN if known, else [ENTER]  :|
         2> Last NAME if RIN unknown    : {)") +
                                            surname + R"(}|
         3> First NAME                  :)" +
                                            (*first ? " {" + std::string(first) + "}" : "") +
                                            R"(|
|
|
|
|
                       )" + message + R"(
|
|
|
                   {Press <S}>earch again or <{Q}>uit.|
^|
)"));
  }
}

TEST_F(NameSearch, ASurnameThatNoIndividualBearsRunsTheScanAndEndsNotFound) {
  bench.writeDatabase();
  typeName("Boston", "");  // a place name: in the tree, but nobody's surname
  bench.console.keys("Q");
  EXPECT_EQ(bench.select("Ancestor"), Selection::Quit);
  // Unlike a name missing from the tree, this message is in normal colour: the name was found, so
  // the scan ran and its searching line changed the colour first.
  EXPECT_SCREEN(bench.console, R"(
                             {Ancestor}|
|
         1> RIN if known, else [ENTER]  :|
         2> Last NAME if RIN unknown    : {Boston}|
         3> First NAME                  :|
|
|
|
|
                       BOSTON,  not found.|
|
|
|
                   Press <{S}>earch again or <{Q}>uit.|
^|
)");
}

TEST_F(NameSearch, QAtTheContinuePromptAbandonsTheScan) {
  bench.writeDatabase();
  typeName("Smith", "");
  // The N declines RIN 1 and the small q stops the scan before RIN 3 is offered. S then opens the
  // form again, where RIN 2 is typed and accepted.
  bench.console.keys("Nq").keys("S").line("2").keys("Y");
  EXPECT_EQ(bench.select("Ancestor"), Selection::Chosen);
  EXPECT_EQ(bench.chosenRin, 2);
  EXPECT_EQ(candidatesShown(bench.console).size(), 2u);  // RIN 1, then the typed RIN 2
  // Waits 1 to 3 are the form, 4 the question, 5 the continue prompt and 6 the prompt after q,
  // which appears below the continue line without clearing it.
  EXPECT_TRUE(screenMatches(bench.console.screenAtWait(6), R"(
|
|
|
         {RIN  1 }        {SMITH, John }|
                         12 Mar 1850|
|
|
|
|
                       <{C}>ontinue or <{Q}>uit ?|
|
|
|
                   Press <{S}>earch again or <{Q}>uit.|
^|
)"));
}

TEST_F(NameSearch, ANameTreeWhoseLinksLoopEndsAsNotFound) {
  const int smith = bench.paf.name("Smith");
  bench.paf.setNameLinks(1, smith, smith);
  // Both links of Smith lead back to Smith, so whichever way Smythe is compared, the walk never
  // reaches an end by itself. A search without a bound of its own would hang here.
  bench.paf.setNameLinks(smith, smith, smith);
  bench.writeDatabase();
  typeName("Smythe", "");
  bench.console.keys("Q");
  EXPECT_EQ(bench.select("Ancestor"), Selection::Quit);
  EXPECT_NE(renderScreen(bench.console.screen()).find("{SMYTHE,  not found."), std::string::npos);
}

TEST_F(NameSearch, AHeaderClaimingFarMoreRinsThanTheFileHoldsEndsAtTheLastRecord) {
  // Ten digits exceed what 32 bits can hold, while the file has five persons. The scan has to stop
  // at the last record it can read, with both matches offered and the usual closing message.
  bench.paf.setHighestRinText("9999999999");
  bench.writeDatabase();
  typeName("Smith", "John");
  bench.console.keys("NCNC").keys("Q");
  EXPECT_EQ(bench.select("Ancestor"), Selection::Quit);
  EXPECT_EQ(candidatesShown(bench.console).size(), 2u);
  EXPECT_NE(renderScreen(bench.console.screen()).find("No more persons named SMITH, John.|"),
            std::string::npos);
}

}  // namespace
}  // namespace kelbra
