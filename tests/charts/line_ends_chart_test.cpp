/*
 * Checks the chart of unfinished ancestral lines in two ways. One test plays scripted answers
 * through the whole program on a family with repeated ancestors, then compares the disk file and
 * the printer bytes with goldens and looks for single lines. The other calls pathWords directly
 * and holds it against a fixed table and against words built up step by step.
 */
#include "charts/line_ends_chart.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "charts/ahnentafel_fixture.h"
#include "charts/collapse_fixture.h"
#include "charts/path_words.h"

namespace kelbra {
namespace {

using testing::expectGolden;
using testing::Scenario;
using testing::ahnentafel::textOf;

TEST(LineEndsChart, ListsEachPersonWithAParentMissingOnceWithThePathAndTheParent) {
  Scenario scenario;
  testing::collapse::addCollapse(scenario.paf);
  scenario.answersForNewIndex("", "7").keys("L").keys("B").keys("QK");
  ASSERT_EQ(scenario.run(), 0);
  const std::string disk = textOf(scenario.fileBytes("ENDLINES.TXT"));
  expectGolden("once/collapse.ENDLINES.TXT", disk);
  expectGolden("once/collapse_endlines.printer",
               testing::spellOutPrinterBytes(scenario.printer.bytes()));
  // F (7) lacks her father, I (10) his mother; K (15), met at 16, 22 and 26, has
  // both parents; L (16) at 17, 23 and 27 has none and is listed once, at 17.
  EXPECT_NE(disk.find(" 7  ROTH, Frida (7)"), std::string::npos) << disk;
  // Number 7 is 111 in binary: the bits after the leading one read mother, mother, and three bits
  // make generation 3. Number 10, 1010, reads father, mother, father in generation 4.
  EXPECT_NE(disk.find("generation 3, mother's mother: no father recorded\r\n"), std::string::npos);
  EXPECT_NE(disk.find("generation 4, father's mother's father: no mother recorded\r\n"),
            std::string::npos);
  EXPECT_EQ(disk.find("(15) b:"), std::string::npos);
  EXPECT_NE(disk.find("\n 17  ECK, Lotte (16)"), std::string::npos);
  EXPECT_EQ(disk.find("\n 23  "), std::string::npos);
  EXPECT_EQ(disk.find("\n 27  "), std::string::npos);
}

TEST(PathWords, SpellTheWayUpFromTheBitsOfTheNumber) {
  const char* father = "father";
  const char* mother = "mother";
  // Entries 0 and 1 come first so that expected[n] holds the words of number n.
  std::vector<std::string> expected{"", "self"};
  // The words of n are those of its child n / 2 followed by the parent it is.
  for (int n = 2; n <= 31; ++n) {
    const std::string& child = expected[n / 2];
    const std::string parent = n % 2 ? mother : father;
    // The child of 2 and 3 is "self", which is left out of the words. For 13 the child is 6,
    // "mother's father", and the odd number adds "mother".
    expected.push_back(n < 4 ? parent : child + "'s " + parent);
  }
  const struct {
    double number;
    const char* words;
  } table[] = {
      {2, "father"},
      {3, "mother"},
      {4, "father's father"},
      {5, "father's mother"},
      {6, "mother's father"},
      {7, "mother's mother"},
      {10, "father's mother's father"},
      {13, "mother's father's mother"},
      {16, "father's father's father's father"},
      {22, "father's mother's mother's father"},
      {27, "mother's father's mother's mother"},
      {31, "mother's mother's mother's mother"},
  };
  for (const auto& row : table) EXPECT_EQ(pathWords(row.number), row.words) << row.number;
  for (int n = 2; n <= 31; ++n) EXPECT_EQ(pathWords(n), expected[n]) << n;
  EXPECT_EQ(pathWords(1), "self");
  for (double odd : {0.0, -2.0, 2.5, 0x1p53}) EXPECT_EQ(pathWords(odd), "") << odd;
  // 2^52 has 52 zero bits below its leading one: 51 times the nine characters of "father's " and a
  // final "father" make 465.
  EXPECT_EQ(pathWords(0x1p52).size(), std::string("father's ").size() * 51 + 6);
}

}  // namespace
}  // namespace kelbra
