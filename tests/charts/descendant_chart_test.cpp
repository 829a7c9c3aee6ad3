/*
 * Runs the descendant chart against a small database written for the test and checks the returned
 * outcome, the screen, the disk file DESCDAT.TXT and the printer stream. A test first changes the
 * family in memory, then writes database and index, then queues keystrokes, and calls runChart
 * last, because the run reads the files and consumes the queued input. Tests that loop over cases
 * build a new DescendantFixture for each one, so keys and files left by one case cannot reach the
 * next. In the rendered screens a row ends in "|" and braces enclose highlighted text.
 */
#include "charts/descendant_chart.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "charts/descendant_family.h"
#include "charts/descendant_fixture.h"
#include "paf/number_text.h"
#include "support/screen_grid.h"

namespace kelbra {
namespace {

using testing::buildFatherLine;
using testing::DescendantFixture;
using testing::expectGolden;
using testing::FatherLine;
using testing::renderScreen;
using testing::screenMatches;

class DescendantChart : public ::testing::Test {
 protected:
  // Queues two answers: the RIN typed on the form, then Y to accept the person shown. The
  // ancestor's form comes before the descendant's, so the order of the calls matters.
  void pick(int rin) { bench.console.line(std::to_string(rin)).keys("Y"); }
  void pickBoth(int ancestor, int descendant) {
    pick(ancestor);
    pick(descendant);
  }
  std::string screenText() const { return renderScreen(bench.console.screen(), false); }
  DescendantFixture bench;
};

TEST_F(DescendantChart, FourGenerationsOnDiskAndPaperMatchTheirGoldenFiles) {
  // In this family man(n) has RIN 2n - 1 and his wife 2n, with generation 1 the youngest. The
  // chart counts the other way: man(4), RIN 7, is printed as generation 1 and man(1), RIN 1, as
  // generation 4.
  const FatherLine line = buildFatherLine(bench.paf, 4);
  bench.writeDatabase();
  bench.writeIndex(line.index);
  pickBoth(line.man(4), line.man(1));
  bench.console.keys("B").line("The Millers of Leeds").keys("x");
  EXPECT_EQ(bench.runChart(), ChartOutcome::Printed);
  expectGolden("descendant/four_generations.DESCDAT.TXT", bench.fileBytes("DESCDAT.TXT"));
  expectGolden("descendant/four_generations.printer", bench.printerStream());
  EXPECT_FALSE(bench.output.diskFileOpen());
  EXPECT_FALSE(bench.database.isOpen(DataFile::Index));
}

// Without a birth date the christening is shown, labelled "Chr:"; a birth date
// keeps "Born:" beside a christening.
TEST_F(DescendantChart, AChristeningStandsInForAMissingBirthDateAsChr) {
  const FatherLine line = buildFatherLine(bench.paf, 2);
  // Works on the raw record before it is written: the birth date starts at offset 11 and the
  // christening date at offset 23. Four zero bytes stand for a missing birth date, which is the
  // condition for the "Chr:" label.
  const auto christen = [&](int rin, testing::DateBytes date, bool keepBirth) {
    auto& record = bench.paf.individual(rin);
    if (!keepBirth) std::fill(record.begin() + 11, record.begin() + 15, 0);
    std::copy(date.begin(), date.end(), record.begin() + 23);
  };
  christen(line.man(2), testing::packDate(1896, 2, 9), false);
  christen(line.wife(1), testing::packDate(1925, 0, 0, testing::kAfter), false);
  christen(line.man(1), testing::packDate(1923), true);
  bench.writeDatabase();
  bench.writeIndex(line.index);
  pickBoth(line.man(2), line.man(1));
  bench.console.keys("D").line("Christenings").keys("x");
  EXPECT_EQ(bench.runChart(), ChartOutcome::Printed);
  expectGolden("descendant/christenings.DESCDAT.TXT", bench.fileBytes("DESCDAT.TXT"));
  const std::string screen = screenText();
  EXPECT_NE(screen.find("       Chr: 9 Feb 1896               Leeds, Yorkshire, England|"),
            std::string::npos)
      << screen;
}

TEST_F(DescendantChart, AsksForOutputsAndTitleBelowTheStandbyLine) {
  const FatherLine line = buildFatherLine(bench.paf, 2);
  bench.writeDatabase();
  bench.writeIndex(line.index);
  pickBoth(line.man(2), line.man(1));
  // The x is not one of the offered letters, so the output question must keep waiting and take the
  // B after it. The last x answers the printer prompt.
  bench.console.keys("xB").line("Title").keys("x");
  bench.runChart();
  // The screen as the printer-ready prompt waited.
  const Screen& atPrinterPrompt = bench.console.screenAtWait(bench.console.waits());
  EXPECT_TRUE(screenMatches(atPrinterPrompt, R"(
|
|
|
         {RIN  1 }        {MILLER, Thomas }|
                         1 Feb 1923|
|
|
|
|
                        ***  STANDBY  ***|
|
      Send output to <{D}>isk file, <{P}>rinter, <{B}>oth, or <{N}>either ?|
              Disk File will be {)" + bench.dataPath +
                                                 R"(DESCDAT.TXT}|
|
|
              Enter Title of Chart : Title|
|
              Press any key when printer is ready ^|
)"));
}

TEST_F(DescendantChart, TheScreenHighlightsTheMainLineNamesAndShowsEachSpouse) {
  const FatherLine line = buildFatherLine(bench.paf, 2);
  // Zero in this field means no own marriage. Thomas then gets no spouse block, and the sentence
  // about the two men follows his entry directly.
  bench.paf.setInt16(bench.paf.individual(line.man(1)), 77, 0);
  bench.writeDatabase();
  bench.writeIndex(line.index);
  pickBoth(line.man(2), line.man(1));
  // With N neither a title nor a printer key is queued, since neither is asked for; the outcome is
  // still Printed.
  bench.console.keys("N");
  EXPECT_EQ(bench.runChart(), ChartOutcome::Printed);
  const std::string screen = screenText();
  // The two blanks in "Thomas  MILLER" surround an empty middle name. Only the main-line names are
  // in braces; a spouse's name is not highlighted.
  const std::string expectedTop = R"(|
 1 > {John Peter MILLER  (3)}|
       Born: 2 Mar 1896              Leeds, Yorkshire, England|
       Died: Abt  1956               , Yorkshire|
|
     Spouse: Mary  BAKER  (4)|
       Born: 1898                    York|
       Died:|
       Marr: 1 Jun 1921              St Mary, York, England|
|
 2 > {Thomas  MILLER  (1)}|
       Born: 1 Feb 1923              Leeds, Yorkshire, England|
       Died: Abt  1983               , Yorkshire|
|
     John Peter MILLER is the father of Thomas  MILLER|
)";
  EXPECT_EQ(screen.substr(0, expectedTop.size()), expectedTop);
  EXPECT_FALSE(std::filesystem::exists(bench.folder / "DESCDAT.TXT"));
  EXPECT_TRUE(bench.printer.bytes().empty());
}

TEST_F(DescendantChart, IndividualsNotOnOneLineOfDescentGetTheMessageAndTheQuestion) {
  struct Case {
    const char* what;
    int ancestor, descendant;
    char answer;
    ChartOutcome next;
  };
  // The index numbers are 1 for RIN 1, 2 and 3 for RINs 3 and 4, and 4 and 5 for RINs 5 and 6. A
  // father has twice his child's number and a mother one more, so halving leads down the line. In
  // the last case RIN 6 has number 5, which leads to 2 and 1 but never to 3, the number of RIN 4.
  // The answers also cover both letter cases.
  for (const Case& c : {Case{"the same person", 3, 3, 'R', ChartOutcome::ReEnter},
                        Case{"the ancestor below the descendant", 1, 5, 'q', ChartOutcome::Quit},
                        Case{"a descendant not in the index", 5, 2, 'r', ChartOutcome::ReEnter},
                        Case{"another line", 6, 4, 'Q', ChartOutcome::Quit}}) {
    SCOPED_TRACE(c.what);
    DescendantFixture fixture;
    const FatherLine line = buildFatherLine(fixture.paf, 3);
    fixture.writeDatabase();
    fixture.writeIndex(line.index);
    fixture.console.line(std::to_string(c.ancestor)).keys("Y");
    fixture.console.line(std::to_string(c.descendant)).keys("Y");
    // The x must be ignored by the question; only the second key decides the outcome.
    fixture.console.keys("x").keys(std::string(1, c.answer));
    EXPECT_EQ(fixture.runChart(), c.next);
    const std::string rows = renderScreen(fixture.console.screen(), false);
    // The message names the descendant first, although the ancestor was typed first.
    const std::string message = "    Either RIN {" + printedNumber(c.descendant) + "} and RIN {" +
                                printedNumber(c.ancestor) +
                                "}is not in the index descent line.|\n|\n"
                                "                      <{R}>e-enter or <{Q}>uit ?|\n";
    EXPECT_NE(rows.find("                        ***  STANDBY  ***|\n|\n" + message),
              std::string::npos)
        << rows;
    EXPECT_FALSE(fixture.database.isOpen(DataFile::Index));
    EXPECT_FALSE(std::filesystem::exists(fixture.folder / "DESCDAT.TXT"));
  }
}

TEST_F(DescendantChart, ADamagedIndexNumberFailsTheLineCheckInsteadOfLooping) {
  const FatherLine line = buildFatherLine(bench.paf, 3);
  bench.writeDatabase();
  // Halving the ancestor's number 4 gives 2, 1 and then 0 for good, so a walk waiting to meet -1
  // would never end.
  bench.writeIndex({{-1, 1.0 * line.man(1)}, {4, 1.0 * line.man(3)}});
  pickBoth(line.man(3), line.man(1));
  bench.console.keys("R");
  EXPECT_EQ(bench.runChart(), ChartOutcome::ReEnter);
  EXPECT_NE(screenText().find("is not in the index descent line."), std::string::npos);
}

TEST_F(DescendantChart, AWalkThatMissesASpouseStopsAtTheReenterQuestion) {
  FatherLine line = buildFatherLine(bench.paf, 3);
  std::erase_if(line.index, [](const IndexEntry& entry) { return entry.number == 3; });
  bench.writeDatabase();
  bench.writeIndex(line.index);
  pickBoth(line.man(3), line.man(1));
  bench.console.keys("D").line("").keys("Q");
  EXPECT_EQ(bench.runChart(), ChartOutcome::Quit);
  const std::string disk = bench.fileBytes("DESCDAT.TXT");
  EXPECT_NE(disk.find("     2> John Peter MILLER  (3)\r\n"), std::string::npos);
  EXPECT_EQ(disk.find("is the"), std::string::npos);
  EXPECT_NE(screenText().find("<{R}>e-enter or <{Q}>uit ?|"), std::string::npos);
  EXPECT_FALSE(bench.output.diskFileOpen());
}

TEST_F(DescendantChart, TheTitleIsCentredOnTheChartLine) {
  struct Case {
    std::string typed;
    std::size_t blanks;
  };
  // The indent is half of what the title leaves of 77 columns, rounded down: 77 / 2 = 38 for an
  // empty title and (77 - 20) / 2 = 28 for twenty letters. Longer titles start at the margin and
  // are not cut.
  for (const Case& c : {Case{"", 38}, Case{std::string(20, 'T'), 28}, Case{std::string(77, 'T'), 0},
                        Case{std::string(78, 'T'), 0}, Case{std::string(90, 'T'), 0}}) {
    SCOPED_TRACE(c.typed.size());
    DescendantFixture fixture;
    const FatherLine line = buildFatherLine(fixture.paf, 2);
    fixture.writeDatabase();
    fixture.writeIndex(line.index);
    fixture.console.line("3").keys("Y").line("1").keys("Y");
    fixture.console.keys("d").line(c.typed);
    EXPECT_EQ(fixture.runChart(), ChartOutcome::Printed);
    const std::string disk = fixture.fileBytes("DESCDAT.TXT");
    EXPECT_EQ(disk.substr(0, disk.find("\r\n")), std::string(c.blanks, ' ') + c.typed);
    EXPECT_EQ(disk.substr(disk.find("\r\n"), 5), "\r\n \r\n");
  }
}

TEST_F(DescendantChart, AnExistingDiskFileInAnyLetterCaseIsReplaced) {
  const FatherLine line = buildFatherLine(bench.paf, 2);
  bench.writeDatabase();
  bench.writeIndex(line.index);
  // The old file is longer than the new chart and filled with a letter the chart does not contain,
  // so any remainder would show up as an x.
  testing::writeFile(bench.folder / "descdat.txt", std::vector<std::uint8_t>(5000, 'x'));
  pickBoth(line.man(2), line.man(1));
  bench.console.keys("D").line("New");
  bench.runChart();
  std::vector<std::string> chartFiles;
  for (const auto& entry : std::filesystem::directory_iterator(bench.folder)) {
    const std::string name = entry.path().filename().string();
    if (name == "descdat.txt" || name == "DESCDAT.TXT") chartFiles.push_back(name);
  }
  EXPECT_EQ(chartFiles, std::vector<std::string>{"descdat.txt"});
  const std::string disk = bench.fileBytes("DESCDAT.TXT");
  EXPECT_EQ(disk.substr(0, 41), std::string(37, ' ') + "New\r");
  EXPECT_EQ(disk.find('x'), std::string::npos);
}

TEST_F(DescendantChart, QuittingEitherPickEndsTheProgram) {
  const FatherLine line = buildFatherLine(bench.paf, 2);
  bench.writeDatabase();
  bench.writeIndex(line.index);
  bench.console.line("9").specialKey();  // out of range, then back to the form
  // RIN 3 is accepted as ancestor; N then refuses RIN 2 and Q leaves. Waits count from 1: the 9,
  // the special key, the 3, the Y, and as the fifth the descendant's number.
  bench.console.line("3").keys("Y").line("2").keys("N").keys("Q");
  EXPECT_EQ(bench.runChart(), ChartOutcome::EndProgram);
  // The quit came at the second form, the descendant's.
  EXPECT_TRUE(renderScreen(bench.console.screenAtWait(5), false)
                  .starts_with(std::string(29, ' ') + "{Descendant}|"));
  EXPECT_FALSE(bench.database.isOpen(DataFile::Individuals));
}

}  // namespace
}  // namespace kelbra
