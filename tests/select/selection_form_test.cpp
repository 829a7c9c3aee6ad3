/*
 * Drives the selection form mainly by typed RINs: the number is read, checked against the range,
 * shown for confirmation, and then chosen or declined, with the search again prompt after a
 * refusal. Input is queued before select is called, and screens are then looked up by the number
 * of the wait at which they stood. For a valid RIN, wait 1 is the RIN field and wait 2 the
 * question, and every retry or message adds a wait.
 */
#include "select/selection_form.h"

#include <gtest/gtest.h>

#include "select/selection_fixture.h"
#include "support/screen_grid.h"

namespace kelbra {
namespace {

using testing::bornOn;
using testing::packDate;
using testing::personOf;
using testing::screenMatches;
using testing::SelectionFixture;

// The caret stands where input is awaited. The range test uses this same picture to show that the
// form comes back with no trace of the rejected number.
constexpr const char* kEmptyAncestorForm = R"(
                             {Ancestor}|
|
         1> RIN if known, else [ENTER]  : ^|
         2> Last NAME if RIN unknown    :|
         3> First NAME                  :|
)";

// These three make 3 the highest RIN. The range tests depend on that, so a fourth person here
// would change what they check.
void addThree(testing::PafBuilder& paf) {
  paf.person(bornOn(personOf("Smith", "John"), packDate(1850, 3, 12)));
  paf.person(personOf("Jones", "Mary", "Ann", 'F'));
  paf.person(personOf("Smith", "William"));
}

class SelectionForm : public ::testing::Test {
 protected:
  void SetUp() override { addThree(bench.paf); }
  SelectionFixture bench;
};

TEST_F(SelectionForm, ShowsTheTitleAndThreeFieldsAndWaitsAtTheRinField) {
  bench.writeDatabase();
  // The RIN and the Y only bring the form to an end; the screen of the first wait is what is
  // tested.
  bench.console.line("1").keys("Y");
  EXPECT_EQ(bench.select("Ancestor"), Selection::Chosen);
  ASSERT_GE(bench.console.waits(), 1u);
  EXPECT_TRUE(screenMatches(bench.console.screenAtWait(1), kEmptyAncestorForm));
}

TEST_F(SelectionForm, ARinThatReadsAsZeroIsErasedWithTenBlanksAndAskedAgain) {
  bench.writeDatabase();
  // The second entry has 13 characters and does not begin as a number, so it reads as zero. Ten
  // blanks cover x234567890 and leave 123 standing.
  bench.console.line("0").line("x234567890123").line("2").keys("Y");
  EXPECT_EQ(bench.select("Descendant"), Selection::Chosen);
  EXPECT_EQ(bench.chosenRin, 2);
  // Three entries and one question make four waits, so a zero brings no message that waits for a
  // key.
  ASSERT_EQ(bench.console.waits(), 4u);
  EXPECT_TRUE(screenMatches(bench.console.screenAtWait(2), R"(
                             {Descendant}|
|
         1> RIN if known, else [ENTER]  : ^|
         2> Last NAME if RIN unknown    :|
         3> First NAME                  :|
)"));
  // Only ten characters are erased: the rest of a longer text stays.
  EXPECT_TRUE(screenMatches(bench.console.screenAtWait(3), R"(
                             {Descendant}|
|
         1> RIN if known, else [ENTER]  : ^          {123}|
         2> Last NAME if RIN unknown    :|
         3> First NAME                  :|
)"));
}

TEST_F(SelectionForm, AnEmptySurnameIsAskedAgainAtItsField) {
  bench.writeDatabase();
  // The second empty line is the refused surname, so wait 3 is the surname field asked again.
  // Jones then leads to RIN 2.
  bench.console.line("").line("").line("Jones").line("").keys("Y");
  EXPECT_EQ(bench.select("Ancestor"), Selection::Chosen);
  EXPECT_EQ(bench.chosenRin, 2);
  ASSERT_GE(bench.console.waits(), 3u);
  EXPECT_TRUE(screenMatches(bench.console.screenAtWait(3), R"(
                             {Ancestor}|
|
         1> RIN if known, else [ENTER]  :|
         2> Last NAME if RIN unknown    : ^|
         3> First NAME                  :|
)"));
}

TEST_F(SelectionForm, ARinAtTheHighestRinIsShownForConfirmation) {
  bench.writeDatabase();
  bench.console.line("3").keys("\rxY");  // Enter and other keys are ignored
  EXPECT_EQ(bench.select("Ancestor"), Selection::Chosen);
  EXPECT_EQ(bench.chosenRin, 3);
  EXPECT_SCREEN(bench.console, R"(
|
|
|
         {RIN  3 }        {SMITH, William }|
|
|
|
|
|
               Is this the individual you want [{Y}/N] ?|
^|
)");
}

TEST_F(SelectionForm, TheCandidateShowsTheStoredGivenNamesAndTheBirthDate) {
  bench.writeDatabase();
  bench.console.line("1").keys("Y");
  bench.select("Ancestor");
  EXPECT_SCREEN(bench.console, R"(
|
|
|
         {RIN  1 }        {SMITH, John }|
                         12 Mar 1850|
|
|
|
|
               Is this the individual you want [{Y}/N] ?|
^|
)");
}

TEST(SelectionFormRange, ARinOutOfRangeNamesTheRangeAndAnyKeyBringsBackTheEmptyForm) {
  // 4 is one above the highest RIN and -3 is below the lowest. 0.4 is not zero, so it is not asked
  // again silently, but it is less than 1.
  for (const char* typed : {"4", "-3", "0.4"}) {
    SCOPED_TRACE(typed);
    SelectionFixture bench;
    addThree(bench.paf);
    bench.writeDatabase();
    // The waits are the RIN field, the message, the form again and the question for RIN 3. The
    // special key answers the message.
    bench.console.line(typed).specialKey().line("3").keys("Y");
    EXPECT_EQ(bench.select("Ancestor"), Selection::Chosen);
    ASSERT_EQ(bench.console.waits(), 4u);
    EXPECT_TRUE(screenMatches(bench.console.screenAtWait(2), R"(
|
|
|
              ***  RIN out of range, Press any key to continue  ***|
                        RIN must be between {1 }and { 3 }|
^|
)"));
    EXPECT_TRUE(screenMatches(bench.console.screenAtWait(3), kEmptyAncestorForm));
  }
}

TEST_F(SelectionForm, AHeaderThatIsNoNumberPutsEveryRinOutOfRange) {
  bench.paf.setHighestRinText("none");
  bench.writeDatabase();
  // A name search then offers nobody either.
  bench.console.line("1").specialKey().line("").line("Smith").line("").keys("Q");
  EXPECT_EQ(bench.select("Ancestor"), Selection::Quit);
  EXPECT_TRUE(screenMatches(bench.console.screenAtWait(2), R"(
|
|
|
              ***  RIN out of range, Press any key to continue  ***|
                        RIN must be between {1 }and { 0 }|
^|
)"));
}

TEST_F(SelectionForm, ARinWithAFractionIsTakenAsTheRinOfTheRecordItReads) {
  bench.writeDatabase();
  // 2.5 lies between 1 and 3 and passes the range check. The result must still be the whole number
  // 2, both in chosenRin and on the screen.
  bench.console.line("2.5").keys("Y");
  EXPECT_EQ(bench.select("Ancestor"), Selection::Chosen);
  EXPECT_EQ(bench.chosenRin, 2);
  EXPECT_EQ(bench.console.screen().cell(4, 15).ch, '2');
}

TEST_F(SelectionForm, NForATypedRinGoesStraightToTheSearchAgainPrompt) {
  bench.writeDatabase();
  bench.console.line("2").keys("N").keys("S").line("3").keys("Y");
  EXPECT_EQ(bench.select("Descendant"), Selection::Chosen);
  EXPECT_EQ(bench.chosenRin, 3);
  // The waits are field, question, search again prompt, form and question. Unlike in a name
  // search, no continue prompt follows N.
  ASSERT_EQ(bench.console.waits(), 5u);
  EXPECT_TRUE(screenMatches(bench.console.screenAtWait(3), R"(
|
|
|
         {RIN  2 }        {JONES, Mary Ann}|
|
|
|
|
|
               Is this the individual you want [{Y}/N] ?|
|
|
|
                   Press <{S}>earch again or <{Q}>uit.|
^|
)"));
  // S starts the form again under the same title.
  EXPECT_TRUE(screenMatches(bench.console.screenAtWait(4), R"(
                             {Descendant}|
|
         1> RIN if known, else [ENTER]  : ^|
         2> Last NAME if RIN unknown    :|
         3> First NAME                  :|
)"));
}

TEST_F(SelectionForm, QAtTheSearchAgainPromptQuitsWithTheDataFilesClosed) {
  bench.writeDatabase();
  // Small letters serve as well as capitals for both answers.
  bench.console.line("2").keys("nq");
  EXPECT_EQ(bench.select("Ancestor"), Selection::Quit);
  EXPECT_FALSE(bench.database.isOpen(DataFile::Individuals));
  EXPECT_FALSE(bench.database.isOpen(DataFile::Names));
  // Nothing is left in the queue, so both keys were used.
  EXPECT_EQ(bench.console.pending(), 0u);
}

}  // namespace
}  // namespace kelbra
