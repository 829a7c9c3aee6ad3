/*
 * Checks the index file that the build writes: which ancestors get a record, under which number
 * and in which order, what the screen shows meanwhile, and how a build too large for a disk ends.
 * Each test describes a family in a Scenario, then runs either the whole program through
 * indexBuiltFor or the build by itself through buildAlone. The expected values rest on Ahnentafel
 * numbers: the father of n is 2n and the mother 2n + 1, so g generations give at most 2^g - 1
 * records.
 */
#include "index/descent_index_build.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "control/build_questions.h"
#include "platform/failure.h"
#include "support/build_alone.h"
#include "support/scenario.h"
#include "support/screen_grid.h"

namespace kelbra {
namespace {

using testing::addCompleteTree;
using testing::addLineOfFathers;
using testing::completeTreeEntries;
using testing::PafBuilder;
using testing::Scenario;
using Entries = std::vector<IndexEntry>;

// Builds through the whole flow and leaves at the main menu.
Entries indexBuiltFor(Scenario& s, std::string_view baseRin, std::string_view generations) {
  s.answersForNewIndex(baseRin, generations);
  s.console.keys("q");
  EXPECT_EQ(s.run(), 0);
  return s.indexEntries();
}

// Gives the RIN for a number in a complete tree, where the two are equal: number 6, the mother's
// father, is RIN 6.
double same(double n) {
  return n;
}

TEST(DescentIndexBuild, WritesACompleteTreeOfFourGenerationsInAhnentafelOrder) {
  Scenario s;
  addCompleteTree(s.paf, 5);
  // An empty answer takes RIN 1 as the base. The tree has a fifth generation, so it is the typed
  // limit that ends the index at number 15.
  EXPECT_EQ(indexBuiltFor(s, "", "4"), completeTreeEntries(4, same));
  const std::vector<std::uint8_t> bytes = s.fileBytes("kelbra.idx");
  // Four generations make 2^4 - 1 = 15 records, each an 8-byte number followed by a 4-byte RIN.
  ASSERT_EQ(bytes.size(), 15u * 12);
  // Record 1: the double 1.0 and the single 1.0, little-endian.
  const std::vector<std::uint8_t> first(bytes.begin(), bytes.begin() + 12);
  EXPECT_EQ(first, (std::vector<std::uint8_t>{0, 0, 0, 0, 0, 0, 0xF0, 0x3F, 0, 0, 0x80, 0x3F}));
  // Record 15: the double 15.0 and the single 15.0.
  const std::vector<std::uint8_t> last(bytes.end() - 12, bytes.end());
  // 15 is 1.875 * 2^3, which is 0x402E000000000000 as a double and 0x41700000 as a single, stored
  // lowest byte first.
  EXPECT_EQ(last, (std::vector<std::uint8_t>{0, 0, 0, 0, 0, 0, 0x2E, 0x40, 0, 0, 0x70, 0x41}));
}

TEST(DescentIndexBuild, FollowsTheFamilyAsTheDatabaseRecordsIt) {
  const struct {
    const char* name;
    std::function<void(PafBuilder&)> family;
    const char* generations;
    Entries expected;
  } cases[] = {
      {"a missing father: the mother keeps her odd number, and her line goes on",
       [](PafBuilder& paf) {
         for (int i = 0; i < 4; ++i) paf.person({});
         // RIN 2 is the wife, so she is number 3 although number 2 is vacant; her own parents
         // become 6 and 7.
         paf.parents(1, paf.marriage(0, 2));
         paf.parents(2, paf.marriage(3, 4));
       },
       "4",
       {{1, 1}, {3, 2}, {6, 3}, {7, 4}}},
      {"partners' RINs stored as negative numbers are RINs above 32767",
       [](PafBuilder& paf) {
         paf.person({});
         const int marriage = paf.marriage(0, 0);
         // Read as unsigned 16-bit values, -32768 is 32768 and -1 is 65535. The file holds one
         // person only, so both lines end there.
         paf.setInt16(paf.marriageRecord(marriage), 1, -32768);  // husband 00 80
         paf.setInt16(paf.marriageRecord(marriage), 3, -1);      // wife FF FF
         paf.parents(1, marriage);
       },
       "3",
       {{1, 1}, {2, 32768}, {3, 65535}}},
      {"an ancestor on two lines is written under both, with his ancestors",
       [](PafBuilder& paf) {
         for (int i = 0; i < 8; ++i) paf.person({});
         paf.parents(1, paf.marriage(2, 3));
         paf.parents(2, paf.marriage(4, 5));
         paf.parents(3, paf.marriage(4, 6));
         // RIN 4 is the father of both 2 and 3, so he is number 4 and number 6, and his parents 7
         // and 8 appear as 8 and 9 and again as 12 and 13.
         paf.parents(4, paf.marriage(7, 8));
       },
       "4",
       {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 4}, {7, 6}, {8, 7}, {9, 8}, {12, 7}, {13, 8}}},
      {"a marriage without partners adds nothing",
       [](PafBuilder& paf) {
         paf.person({});
         paf.parents(1, paf.marriage(0, 0));
       },
       "3",
       {{1, 1}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Scenario s;
    c.family(s.paf);
    EXPECT_EQ(indexBuiltFor(s, "1", c.generations), c.expected);
  }
}

TEST(DescentIndexBuild, HoldsAsManyGenerationsAsTyped) {
  const Entries baseAlone = {{1, 1}};
  const struct {
    const char* typed;
    Entries expected;
  } cases[] = {
      {"1", baseAlone},
      {"2", completeTreeEntries(2, same)},
      {" 3 ", completeTreeEntries(3, same)},
      {"4", completeTreeEntries(4, same)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    Scenario s;
    // The tree has exactly four generations, so for the smaller answers it is the typed number
    // that ends the index, not the family.
    addCompleteTree(s.paf, 4);
    EXPECT_EQ(indexBuiltFor(s, "", c.typed), c.expected);
  }
}

// A line of 56 fathers: the numbers double every generation, and the build stops
// at 53 generations (the last number 2^52) however many more are asked for.
TEST(DescentIndexBuild, StopsAt53GenerationsWhereTheNumbersAreStillExact) {
  const struct {
    const char* typed;
    std::size_t records;
  } cases[] = {{"52", 52}, {"53", 53}, {"60", 53}, {"1000", 53}};
  // The family has three fathers more than the limit, so 53 records for the answers 60 and 1000
  // can come only from the limit.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    Scenario s;
    addLineOfFathers(s.paf, 56);
    const Entries entries = indexBuiltFor(s, "", c.typed);
    ASSERT_EQ(entries.size(), c.records);
    for (std::size_t k = 0; k < entries.size(); ++k) {
      // Record k, counted from 0, is k fathers above the base: number 2^k, RIN k + 1. Powers of
      // two are exact in a double, so the comparison needs no tolerance.
      EXPECT_EQ(entries[k].number, std::ldexp(1.0, static_cast<int>(k)));
      EXPECT_EQ(entries[k].rin, static_cast<double>(k + 1));
    }
  }
}

TEST(DescentIndexBuild, TakesTheBaseRinAsTyped) {
  const struct {
    const char* typed;
    Entries expected;
  } cases[] = {
      {"", {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 7}}},
      {"2", {{1, 2}, {2, 4}, {3, 5}}},
      {" 3", {{1, 3}, {2, 6}, {3, 7}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    Scenario s;
    // The base is number 1 whatever his RIN. RIN 2 has parents 4 and 5, and the tree of three
    // generations ends with them, so the answer 2 gives three records though three generations are
    // allowed.
    addCompleteTree(s.paf, 3);
    EXPECT_EQ(indexBuiltFor(s, c.typed, "3"), c.expected);
  }
}

// Runs the build without the main menu around it. A Failure thrown by the build passes through to
// the caller, which the disk-full test relies on; a failed ASSERT_TRUE leaves only this helper,
// and the test goes on.
void buildAlone(Scenario& s, std::string_view generations) {
  ASSERT_TRUE(testing::runBuildAlone(s, generations));
}

TEST(DescentIndexBuild, ShowsTheStandbyScreenWithTheSpinnerAfterEveryTenthRecord) {
  Scenario s;
  // Twelve records are expanded, so the spinner has turned once, at the tenth, and still shows its
  // first sign.
  addLineOfFathers(s.paf, 12);
  buildAlone(s, "60");
  EXPECT_SCREEN(s.console, R"(
                             ***** STANDBY *****|
|
                             Creating Index File|
|
|
                                     -|
^|
)");
  // The build closes the index it wrote but leaves open the two files it read from.
  EXPECT_FALSE(s.database.isOpen(DataFile::Index));
  EXPECT_TRUE(s.database.isOpen(DataFile::Individuals) && s.database.isOpen(DataFile::Marriages));
  EXPECT_EQ(s.indexEntries().size(), 12u);
}

// The spinner turns - \ | / once every ten records expanded; a record that ends
// the build at the generation limit is not expanded.
TEST(DescentIndexBuild, TurnsTheSpinnerOnceEveryTenRecordsExpanded) {
  const struct {
    int persons;
    const char* generations;
    char shown;  // ' ' for none
  } cases[] = {
      {9, "60", ' '},  {10, "60", '-'}, {19, "60", '-'}, {20, "60", '\\'}, {30, "60", '|'},
      {40, "60", '/'}, {50, "60", '-'}, {11, "10", ' '}, {11, "11", '-'},
  };
  // With 11 fathers and a limit of 10, the tenth record is at the limit, so nine are expanded and
  // no sign appears; a limit of 11 makes it ten. The topmost father counts as expanded though he
  // has no parents, and the fifth turn, at 50, shows the first sign again.
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.persons << " fathers, " << c.generations);
    Scenario s;
    addLineOfFathers(s.paf, c.persons);
    buildAlone(s, c.generations);
    // Row 6, column 38, both counted from 1, is where the standby screen shows the spinner.
    EXPECT_EQ(static_cast<char>(s.console.screen().cell(6, 38).ch), c.shown);
  }
}

// 53 generations of a pedigree loop or of a collapse of two persons a generation
// make 2^53 - 1 records, more than any disk holds: the build fails at once, as a
// full disk does at its write, instead of writing until the disk is full.
TEST(DescentIndexBuild, AnIndexThatCannotFitFailsAtOnceWithNothingWritten) {
  const struct {
    const char* name;
    std::function<void(PafBuilder&)> family;
    const char* generations;
  } cases[] = {
      {"a person who is his own father and mother",
       [](PafBuilder& paf) {
         const int self = paf.person({});
         paf.parents(self, paf.marriage(self, self));
       },
       "60"},
      {"the 53-generation collapse", [](PafBuilder& paf) { testing::addPedigreeCollapse(paf, 53); },
       "53"},
  };
  // At 12 bytes a record, 2^53 - 1 records would take about 108 petabytes.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Scenario s;
    c.family(s.paf);
    try {
      buildAlone(s, c.generations);
      ADD_FAILURE() << "the build did not fail";
    } catch (const Failure& failure) {
      EXPECT_EQ(failure.code, kDiskFull);
      // Location 1080 is the step that writes the base record, so the build gave up before any
      // ancestor was added.
      EXPECT_EQ(s.session.location, 1080);
    }
    // The file is closed before its bytes are read, so that a record still held in a buffer would
    // show. The closing may fail too after a failed build, and that is let pass here.
    try {
      s.database.closeIndex();
    } catch (const Failure&) {
    }
    EXPECT_TRUE(s.hasFile("kelbra.idx"));
    EXPECT_TRUE(s.fileBytes("kelbra.idx").empty());
  }
}

TEST(DescentIndexBuild, AsksForTheBaseAndTheGenerationsBelowWhatIsShown) {
  Scenario s;
  addCompleteTree(s.paf, 2);
  // Text already on the screen shows that the questions are added below it and do not clear it
  // first.
  s.session.screen().write("earlier text");
  buildAlone(s, "2");
  // The second wait for input is at the question for the generations, after the base was answered,
  // so this is the screen before the standby screen replaces it.
  EXPECT_TRUE(testing::screenMatches(s.console.screenAtWait(2), R"(
earlier text|
|
              Enter base {RIN}  <ENTER> IF 1 :|
|
              Enter Number of Generations ^|
)"));
}

}  // namespace
}  // namespace kelbra
