#include "select/name_search.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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
    if (screen.cell(10, 16).ch != 'I') continue;
    const std::string grid = renderScreen(screen, false);
    std::size_t start = 0;
    for (int row = 1; row < 4; ++row) start = grid.find('\n', start) + 1;
    rows.push_back(grid.substr(start, grid.find('\n', start) - start));
  }
  return rows;
}

void addSmiths(testing::PafBuilder& paf) {
  paf.person(bornOn(personOf("Smith", "John"), packDate(1850, 3, 12)));
  testing::Person mary = personOf("Jones", "Mary", "", 'F');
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
  void SetUp() override { addSmiths(bench.paf); }
  void typeName(std::string_view surname, std::string_view firstName) {
    kelbra::typeName(bench, surname, firstName);
  }
  SelectionFixture bench;
};

TEST_F(NameSearch, ASurnameAloneOffersEveryBearerInRinOrderThenNotFound) {
  bench.writeDatabase();
  typeName("Smith", "");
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
                       SMITH,  not found.|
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
  typeName("smith", "jOHN");
  bench.console.keys("NCNC").keys("Q");
  EXPECT_EQ(bench.select("Ancestor"), Selection::Quit);
  EXPECT_EQ(candidatesShown(bench.console),
            (std::vector<std::string>{"         {RIN  1 }        {SMITH, John }|",
                                      "         {RIN  4 }        {SMITH, John Henry}|"}));
  // The surname upper-cased, the first name as typed with its first letter raised.
  EXPECT_EQ(
      renderScreen(bench.console.screen()).find("SMITH, JOHN not found.|") != std::string::npos,
      true);
}

TEST_F(NameSearch, TypedNamesAreFoundInAnyLetterCase) {
  bench.writeDatabase();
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

TEST(NameSearchNotFound, ANameNotInTheTreeIsReportedInTheHighlightOfTheNameInput) {
  // The message stays in the highlight of the name input: no "** SEARCHING **" line,
  // which ends in normal colour, came before it.
  for (const auto& [surname, first, message] :
       std::vector<std::tuple<const char*, const char*, const char*>>{
           {"Smith ", "", "{SMITH ,  not found.                     }|"},
           {"Smi", "", "{SMI,  not found.                        }|"},
           {"Smith", "zed", "{SMITH, Zed not found.                   }|"},
       }) {
    SCOPED_TRACE(surname);
    SelectionFixture bench;
    addSmiths(bench.paf);
    bench.writeDatabase();
    typeName(bench, surname, first);
    bench.console.keys("S");
    bench.console.line("1").keys("Y");  // out again through the form
    EXPECT_EQ(bench.select("Ancestor"), Selection::Chosen);
    ASSERT_GE(bench.console.waits(), 4u);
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
  bench.console.keys("Nq").keys("S").line("2").keys("Y");
  EXPECT_EQ(bench.select("Ancestor"), Selection::Chosen);
  EXPECT_EQ(bench.chosenRin, 2);
  EXPECT_EQ(candidatesShown(bench.console).size(), 2u);  // RIN 1, then the typed RIN 2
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
  bench.paf.setNameLinks(smith, smith, smith);
  bench.writeDatabase();
  typeName("Smythe", "");
  bench.console.keys("Q");
  EXPECT_EQ(bench.select("Ancestor"), Selection::Quit);
  EXPECT_NE(renderScreen(bench.console.screen()).find("{SMYTHE,  not found."), std::string::npos);
}

TEST_F(NameSearch, AHeaderClaimingFarMoreRinsThanTheFileHoldsEndsAtTheLastRecord) {
  bench.paf.setHighestRinText("9999999999");
  bench.writeDatabase();
  typeName("Smith", "John");
  bench.console.keys("NCNC").keys("Q");
  EXPECT_EQ(bench.select("Ancestor"), Selection::Quit);
  EXPECT_EQ(candidatesShown(bench.console).size(), 2u);
  EXPECT_NE(renderScreen(bench.console.screen()).find("SMITH, John not found.|"),
            std::string::npos);
}

}  // namespace
}  // namespace kelbra
