// The descendant chart reached through the whole program: path, index build, menu.
#include <gtest/gtest.h>

#include <string>

#include "charts/descendant_family.h"
#include "support/golden.h"
#include "support/scenario.h"
#include "support/screen_grid.h"

namespace kelbra {
namespace {

using testing::buildFatherLine;
using testing::expectGolden;
using testing::renderScreen;
using testing::Scenario;
using testing::spellOutPrinterBytes;

// Turns the file's raw bytes into a string, since the golden comparison here works on text.
std::string fileText(const Scenario& s, const char* name) {
  const auto bytes = s.fileBytes(name);
  return std::string(bytes.begin(), bytes.end());
}

// Four generations put James, the man of generation 4, at RIN 2 * 4 - 1 = 7 and index number 8.
// The empty answer at the ancestor question leads to the search by name, and the rest of the run
// is checked against golden files, so a person found by name must give the same chart as one given
// by RIN.
TEST(DescendantScenario, FromTheMainMenuAChartFoundByNameMatchesTheDirectOne) {
  Scenario s;
  buildFatherLine(s.paf, 4);
  s.answersForNewIndex("", "4");
  s.console.keys("D");
  s.console.line("").line("miller").line("James").keys("Y");  // the ancestor, RIN 7
  s.console.line("1").keys("Y");
  // B sends the chart to both disk and printer, so this one run fills both golden comparisons
  // below.
  s.console.keys("B").line("The Millers of Leeds").keys("x");
  s.console.keys("Q").keys("K");  // end of run, keep the index
  EXPECT_EQ(s.run(), 0);
  expectGolden("descendant/four_generations.DESCDAT.TXT", fileText(s, "DESCDAT.TXT"));
  expectGolden("descendant/four_generations.printer", spellOutPrinterBytes(s.printer.bytes()));
  EXPECT_TRUE(s.hasFile("kelbra.idx"));
}

// Two generations give three index entries: the base individual, his father as 2 and his mother as
// 3. Nothing may be left pending, which shows that q was the last key asked for and no keep or
// erase question followed.
TEST(DescendantScenario, QAtTheSearchAgainPromptEndsTheProgramAndKeepsTheIndex) {
  Scenario s;
  buildFatherLine(s.paf, 2);
  s.answersForNewIndex("", "2");
  s.console.keys("d").line("1").keys("n").keys("q");
  EXPECT_EQ(s.run(), 0);
  EXPECT_EQ(s.console.pending(), 0u);
  EXPECT_EQ(s.indexEntries().size(), 3u);
}

TEST(DescendantScenario, ReenterFromTheLineMessageGoesBackToTheMainMenu) {
  Scenario s;
  buildFatherLine(s.paf, 2);
  s.answersForNewIndex("", "2");
  // RIN 3 is given both as ancestor and as descendant, so there is no line between the two and the
  // message offering R appears.
  s.console.keys("D").line("3").keys("Y").line("3").keys("Y").keys("R");
  s.console.keys("Q");  // the main menu again
  EXPECT_EQ(s.run(), 0);
  EXPECT_NE(renderScreen(s.console.screen()).find("<{D}>escendant chart or <{A}>hnentafel"),
            std::string::npos);
}

TEST(DescendantScenario, APrinterFaultIsReportedAndRetryPrintsTheLineThatFailed) {
  Scenario s;
  buildFatherLine(s.paf, 2);
  s.answersForNewIndex("", "2");
  s.printer.failAt(6);  // after the five title lines: the ancestor's name line
  s.console.keys("D").line("3").keys("Y").line("1").keys("Y");
  s.console.keys("P").line("").keys(" ");
  s.console.keys("R");  // Retry
  s.console.keys("Q").keys("K");
  EXPECT_EQ(s.run(), 0);
  const std::string printed = s.printer.bytes();
  const std::size_t nameLine = printed.find("1> John Peter MILLER");
  ASSERT_NE(nameLine, std::string::npos) << printed;
  // Searching on from one character past the first hit proves that Retry printed the failed line
  // once, not twice.
  EXPECT_EQ(printed.find("1> John Peter MILLER", nameLine + 1), std::string::npos);
  // The man of generation 2 is born in 1950 - 27 * 2 = 1896, month 1 + 2 % 12 = 3, day 2.
  EXPECT_GT(printed.find("Born: 2 Mar 1896"), nameLine);
  EXPECT_NE(printed.find("is the father of Thomas  MILLER"), std::string::npos);
  bool reported = false;
  // Waits count from 1. The chart goes on after Retry, so the report is looked for on the screen
  // of each wait and not just on the last one.
  for (std::size_t wait = 1; wait <= s.console.waits(); ++wait) {
    const std::string screen = renderScreen(s.console.screenAtWait(wait), false);
    reported = reported || screen.find(
                               " 1 > {John Peter MILLER  (3)}|\n 4200|\nDevice I/O error.  Printer "
                               "not on line or out of paper.|") != std::string::npos;
  }
  EXPECT_TRUE(reported);
}

}  // namespace
}  // namespace kelbra
