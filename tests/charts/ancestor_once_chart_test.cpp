#include "charts/ancestor_once_chart.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>
#include <string>

#include "charts/ahnentafel_fixture.h"
#include "charts/collapse_fixture.h"
#include "support/screen_grid.h"

namespace kelbra {
namespace {

using testing::expectGolden;
using testing::Scenario;
using testing::ahnentafel::textOf;

std::string diskText(const Scenario& scenario) {
  return textOf(scenario.fileBytes("AHNONCE.TXT"));
}

// Builds the index of the collapse family over seven generations, then charts it.
void chartCollapse(Scenario& scenario, std::string_view outputKey) {
  testing::collapse::addCollapse(scenario.paf);
  scenario.answersForNewIndex("", "7").keys("O").keys(outputKey).keys("QK");
  ASSERT_EQ(scenario.run(), 0);
}

TEST(AncestorOnceChart, PrintsEachPersonOnceAndRefersTheRepeatsToTheirFirstNumber) {
  Scenario scenario;
  chartCollapse(scenario, "B");
  expectGolden("once/collapse.AHNONCE.TXT", diskText(scenario));
  expectGolden("once/collapse.printer", testing::spellOutPrinterBytes(scenario.printer.bytes()));
}

TEST(AncestorOnceChart, LeavesOutTheAncestorsAboveARepeatedPerson) {
  Scenario scenario;
  chartCollapse(scenario, "D");
  const std::string disk = diskText(scenario);
  // K at 22 and 26 refers to 16; the numbers above 22 and 26 (44, 45, 52, 53,
  // 88, 104) are the ancestors printed above 16 (32, 33, 64).
  EXPECT_NE(disk.find("\n 22  ROTH, Kurt (15) see No. 16\r\n"), std::string::npos) << disk;
  EXPECT_NE(disk.find("\n 26  ROTH, Kurt (15) see No. 16\r\n"), std::string::npos);
  EXPECT_NE(disk.find("\n 27  ECK, Lotte (16) see No. 17\r\n"), std::string::npos);
  for (const char* number : {"\n 44 ", "\n 45 ", "\n 52 ", "\n 53 ", "\n 88 ", "\n 104 "}) {
    EXPECT_EQ(disk.find(number), std::string::npos) << number;
  }
  for (const char* number : {"\n 32  ", "\n 33  ", "\n 64  "}) {
    EXPECT_NE(disk.find(number), std::string::npos) << number;
  }
}

TEST(AncestorOnceChart, EachHeaderIsFollowedByTheGenerationsCountsAndImplex) {
  Scenario scenario;
  chartCollapse(scenario, "D");
  const std::string disk = diskText(scenario);
  // Generation 4 lacks 14, F's father; generation 5 holds K and L three times
  // each and P once; generation 6 R and S three times; generation 7 T three times.
  const char* expected[] = {
      "    possible 1, recorded 1, distinct 1, new 1, implex 0.0%\r\n",
      "    possible 8, recorded 7, distinct 7, new 7, implex 0.0%\r\n",
      "    possible 16, recorded 7, distinct 3, new 3, implex 57.1%\r\n",
      "    possible 32, recorded 6, distinct 2, new 2, implex 66.7%\r\n",
      "    possible 64, recorded 3, distinct 1, new 1, implex 66.7%\r\n",
      "Entries in the index 30, distinct ancestors 19, deepest generation 7\r\n",
  };
  for (const char* line : expected) EXPECT_NE(disk.find(line), std::string::npos) << line << disk;
}

// The 53-generation collapse of two persons a generation, indexed as far as a
// disk holds it quickly: over a million entries, one line for each person.
TEST(AncestorOnceChart, HoldsOnePersonLineForEachDistinctPersonOfAMillionEntries) {
  const auto entries = testing::completeTreeEntries(20, testing::pedigreeCollapseRin);
  Scenario chart;
  testing::addPedigreeCollapse(chart.paf, 53);
  chart.writePaf();
  chart.writeIndex(entries);
  chart.console.line(chart.dataPath()).keys("E").keys("O").keys("D").keys("QK");
  ASSERT_EQ(chart.run(), 0);
  const std::string disk = textOf(chart.fileBytes("AHNONCE.TXT"));
  std::set<double> rins;
  for (const IndexEntry& entry : entries) rins.insert(entry.rin);
  std::size_t personLines = 0;
  std::size_t referrals = 0;
  for (std::size_t at = 0; (at = disk.find(" b: ", at)) != std::string::npos; ++at) ++personLines;
  for (std::size_t at = 0; (at = disk.find(" see No. ", at)) != std::string::npos; ++at) {
    ++referrals;
  }
  EXPECT_EQ(personLines, rins.size());
  // From generation 3 on, the parents of the mother of generation 2 refer to
  // those of the father, and everything above them is left out.
  EXPECT_EQ(referrals, rins.size() - 3);
}

}  // namespace
}  // namespace kelbra

namespace kelbra {
namespace {

// Referred at 5 and 6 in generation 3: generation 4 leaves out 10 to 13, and
// generation 5 20 to 27 together with the parents of 15, referred in 4.
TEST(LeftOutBranches, DoubleTheirRunsAndAddTheParentsOfEachReferral) {
  LeftOutBranches branches;
  branches.referTo(5);
  branches.referTo(6);
  branches.beginGeneration();
  for (std::uint64_t n = 8; n < 16; ++n) EXPECT_EQ(branches.leavesOut(n), n >= 10 && n <= 13) << n;
  branches.referTo(15);
  branches.beginGeneration();
  for (std::uint64_t n = 16; n < 32; ++n) {
    EXPECT_EQ(branches.leavesOut(n), (n >= 20 && n <= 27) || n >= 30) << n;
  }
  // Asked out of order, it still answers.
  EXPECT_TRUE(branches.leavesOut(21));
  EXPECT_FALSE(branches.leavesOut(17));
}

TEST(AncestorOnceChart, StopsAtTheGenerationStopAsTheAhnentafelChartDoes) {
  Scenario scenario;
  testing::ahnentafel::addSmiths(scenario.paf);
  scenario.writePaf();
  const double first53 = std::ldexp(1.0, 52);
  scenario.writeIndex({{1, 1}, {first53, 2}, {first53 + 1, 3}, {2 * first53, 4}});
  scenario.console.line(scenario.dataPath()).keys("E").keys("O").keys("D").keys("QK");
  ASSERT_EQ(scenario.run(), 0);
  const std::string disk = diskText(scenario);
  // Generations 2 to 52 stand empty; 53 holds Thomas and Alice.
  EXPECT_NE(disk.find("Generation  52  +"), std::string::npos);
  EXPECT_NE(disk.find("    possible 2251799813685248, recorded 0, distinct 0, new 0, implex -"),
            std::string::npos);
  EXPECT_NE(
      disk.find("    possible 4503599627370496, recorded 2, distinct 2, new 2, implex 0.0%\r\n"
                " 4503599627370496  SMITH, Thomas (2)"),
      std::string::npos)
      << disk;
  EXPECT_EQ(disk.find("Henry"), std::string::npos);
  EXPECT_NE(disk.find("Entries in the index 3, distinct ancestors 2, deepest generation 53"),
            std::string::npos);
}

}  // namespace
}  // namespace kelbra
