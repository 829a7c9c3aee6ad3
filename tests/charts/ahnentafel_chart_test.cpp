/*
 * Drives the chart program from scripted keys to its exit and checks what it leaves on the screen,
 * in the disk file and on the simulated printer. Each test fills a Scenario of its own with people
 * and marriages, writes them out with writePaf, writes an index that pairs chart numbers with
 * RINs, scripts the keys and only then calls run. People have to be added before writePaf, and the
 * keys queued before run, which takes its input from them. Longer results are compared with golden
 * files; the rest are exact strings, in which blanks and line ends count.
 */
#include "charts/ahnentafel_chart.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "charts/ahnentafel_fixture.h"
#include "platform/cp437.h"
#include "support/screen_grid.h"

namespace kelbra {
namespace {

namespace fixture = testing::ahnentafel;

using fixture::addSmiths;
using fixture::entriesOf;
using fixture::expectDiskGolden;
using fixture::expectPrinterGolden;
using fixture::screenAtEndOfRun;
using fixture::scriptOneChart;
using fixture::textOf;
using testing::expectGolden;
using testing::Scenario;
using testing::screenMatches;

// The last text gets its line end too, and an empty text becomes a bare CR LF. So lines({"A", ""})
// is "A\r\n\r\n", a line followed by an empty one.
std::string lines(std::initializer_list<std::string_view> texts) {
  std::string joined;
  for (std::string_view text : texts) joined += std::string(text) + "\r\n";
  return joined;
}

// The field carries its own blanks, because the padding differs between headers. The fixed parts
// take 29 + 12 + 32 = 73 characters, so the " 1" of the opening header gives 75, while the five
// characters of " 3   " or " 10  " give 78.
std::string header(std::string_view generationField) {
  return std::string(29, '+') + " Generation " + std::string(generationField) +
         std::string(32, '+');
}

// 35 + 9 + 35 = 79 characters. Tests append it to the text of the last entry to prove that nothing
// was printed in between.
const std::string kEndLine = std::string(35, '+') + " THE END " + std::string(35, '+');
constexpr std::string_view kCredit =
    "Chart printed by KELBRA.EXE, a chart printer for PAF 2 databases";

// Number 6 is left out of the index. The chart gives it neither a placeholder nor an empty line: 5
// is followed directly by 7, under the same header.
TEST(AhnentafelChart, RecordsOneToSevenWithoutSixGoToDiskAndPrinterUnderThreeHeaders) {
  Scenario scenario;
  addSmiths(scenario.paf);
  scenario.writePaf();
  scenario.writeIndex(entriesOf({1, 2, 3, 4, 5, 7}));
  scriptOneChart(scenario, "B");
  EXPECT_EQ(scenario.run(), 0);
  expectDiskGolden(scenario, "smiths");
  expectPrinterGolden(scenario, "smiths");
  // The title has scrolled off the top.
  EXPECT_TRUE(screenMatches(screenAtEndOfRun(scenario), R"(
|
+++++++++++++++++++++++++++++ Generation  1   ++++++++++++++++++++++++++++++++|
 1  SMITH, John William (1) b: 12 Mar 1850 Leeds, Yorkshire, England|
                     d: Abt  1910 York, England|
    Spouse: JONES, Mary (8)  b: 1852 Wakefield|
                     d: 30 Nov 1920 Wakefield|
|
+++++++++++++++++++++++++++++ Generation  2   ++++++++++++++++++++++++++++++++|
 2  SMITH, Thomas (2) b: 1820 , Leeds|
 3  BROWN, Alice (3) b: Bef  1822|
                     d: 3 Jun 1880/1881|
|
+++++++++++++++++++++++++++++ Generation  3   ++++++++++++++++++++++++++++++++|
 4  SMITH, Henry (4) b: May 1795|
                     d: Hull|
 5  ________, Emma (5) b:|
 7  LE?ROY[, Grace (7) b: Aft  1799 St Mary, Hull|
|
+++++++++++++++++++++++++++++++++++ THE END +++++++++++++++++++++++++++++++++++|
|
Chart printed by KELBRA.EXE, a chart printer for PAF 2 databases|
|
|
                    <{A}>nother run or <{Q}>uit ?|
^|
)"));
  // These check the state after the run and not its output. Printing the base individual opens the
  // marriages file to find the spouse, so the program must have closed it again by the time run
  // returns, along with the disk file.
  EXPECT_FALSE(scenario.output.diskFileOpen());
  EXPECT_FALSE(scenario.database.isOpen(DataFile::Marriages));
}

// The answer is a small d here, so this also holds the output question to accepting either letter
// case. A disk chart must send the printer nothing at all, not even set-up codes, hence the
// comparison with an empty string.
TEST(AhnentafelChart, TheBaseIndividualAloneHasTheSpouseLine) {
  Scenario scenario;
  addSmiths(scenario.paf);
  scenario.writePaf();
  scenario.writeIndex(entriesOf({1}));
  scriptOneChart(scenario, "d");
  EXPECT_EQ(scenario.run(), 0);
  expectDiskGolden(scenario, "base_alone");
  EXPECT_EQ(scenario.printer.bytes(), "");
  EXPECT_TRUE(screenMatches(screenAtEndOfRun(scenario), R"(
                            AHNENTAFEL CHART|
|
+++++++++++++++++++++++++++++ Generation  1   ++++++++++++++++++++++++++++++++|
 1  SMITH, John William (1) b: 12 Mar 1850 Leeds, Yorkshire, England|
                     d: Abt  1910 York, England|
    Spouse: JONES, Mary (8)  b: 1852 Wakefield|
                     d: 30 Nov 1920 Wakefield|
|
+++++++++++++++++++++++++++++++++++ THE END +++++++++++++++++++++++++++++++++++|
|
Chart printed by KELBRA.EXE, a chart printer for PAF 2 databases|
|
|
                    <{A}>nother run or <{Q}>uit ?|
^|
)"));
}

TEST(AhnentafelChart, AMarriageWithoutASpouseGivesNoSpouseLine) {
  Scenario scenario;
  testing::Person john = testing::personOf("Smith", "John");
  john.death = testing::packDate(1901, 4, 2);
  scenario.paf.person(john);
  scenario.paf.person(testing::personOf("Smith", "Thomas"));
  // John does have a marriage record, but its second partner is RIN 0, meaning no one. That is a
  // different path from a person without a marriage: the record is found and still must give no
  // spouse line.
  scenario.paf.marriage(1, 0);
  scenario.paf.parents(1, scenario.paf.marriage(2, 0));
  scenario.writePaf();
  scenario.writeIndex(entriesOf({1, 2}));
  scriptOneChart(scenario, "b");
  EXPECT_EQ(scenario.run(), 0);
  expectDiskGolden(scenario, "no_spouse");
  expectPrinterGolden(scenario, "no_spouse");
}

// A person known by a christening alone shows it as "c:", on the base
// individual's lines and on those of the ancestors alike; a birth date, where
// there is one, keeps "b:" whatever the second date holds, and a christening in a
// year not shown is no date.
TEST(AhnentafelChart, AChristeningStandsInForAMissingBirthDateAsC) {
  Scenario scenario;
  testing::Person anna = testing::personOf("Holm", "Anna", "", 'F');
  anna.second = testing::packDate(1801, 4, 3);
  anna.birthPlace = testing::placeOf("Ystad");
  anna.death = testing::packDate(1870);
  scenario.paf.person(anna);
  testing::Person per = testing::personOf("Holm", "Per");
  per.second = testing::packDate(1771, 1, 2);
  scenario.paf.person(per);
  testing::Person karin = testing::personOf("Ek", "Karin", "", 'F');
  // Karin has both dates, so her line must show the birth of 1775 and not the christening of 1776.
  karin.birth = testing::packDate(1775);
  karin.second = testing::packDate(1776, 5, 6);
  karin.birthPlace = testing::placeOf("Lund");
  scenario.paf.person(karin);
  testing::Person lars = testing::personOf("Berg", "Lars");
  lars.second = testing::packDate(1798, 0, 0, testing::kAbout);
  scenario.paf.person(lars);
  testing::Person nils = testing::personOf("Holm", "Nils");
  // One year past the test year, so this christening counts as no date and must not bring up "c:"
  // on the line.
  nils.second = testing::packDate(testing::kTestYear + 1);
  nils.birthPlace = testing::placeOf("Malmo");
  scenario.paf.person(nils);
  // Lars comes first as the husband and Anna second as the wife. The base individual is a woman
  // here, so the spouse line has to name the husband.
  scenario.paf.marriage(4, 1);
  scenario.paf.parents(1, scenario.paf.marriage(2, 3));
  scenario.paf.parents(2, scenario.paf.marriage(5, 0));
  scenario.writePaf();
  // Chart number 4 points to RIN 5. RIN 4 is Lars, who is on the chart only as Anna's spouse and
  // so has no number of his own.
  scenario.writeIndex({{1, 1}, {2, 2}, {3, 3}, {4, 5}});
  scriptOneChart(scenario, "B");
  EXPECT_EQ(scenario.run(), 0);
  expectDiskGolden(scenario, "christenings");
  // Paper has the same lines.
  const std::string disk = textOf(scenario.fileBytes("AHNENTAF.TXT"));
  // The blanks are part of what is checked: two after the RIN on the spouse line but one on an
  // ancestor's line, and one after the date even when no place follows.
  for (std::string_view line :
       {" 1  HOLM, Anna (1) c: 3 Apr 1801 Ystad\r\n",
        "    Spouse: BERG, Lars (4)  c: Abt  1798 \r\n", " 2  HOLM, Per (2) c: 2 Jan 1771 \r\n"}) {
    EXPECT_NE(scenario.printer.bytes().find(line), std::string::npos) << line << disk;
  }
}

TEST(AhnentafelChart, ThePersonLineIsTheSameOnScreenDiskAndPaper) {
  Scenario scenario;
  addSmiths(scenario.paf);
  scenario.writePaf();
  // With only 1 and 2 in the index Thomas is the last entry, which puts his line right before the
  // closing lines.
  scenario.writeIndex(entriesOf({1, 2}));
  scriptOneChart(scenario, "B");
  scenario.run();
  const std::string disk = textOf(scenario.fileBytes("AHNENTAF.TXT"));
  // Thomas has no death data: his line is followed by the empty line of the end.
  const std::string thomas = " 2  SMITH, Thomas (2) b: 1820 , Leeds\r\n\r\n" + kEndLine;
  EXPECT_NE(disk.find(thomas), std::string::npos) << disk;
  EXPECT_NE(scenario.printer.bytes().find(thomas), std::string::npos);
}

// Dates are shown up to the year the program started in; a later one is no
// plausible date and stays missing.
TEST(AhnentafelChart, DatesAreShownUpToTheCurrentYear) {
  // The year itself is still shown and only later ones are dropped: with 1996 as the current year
  // a birth in 1996 stands, with 1995 it goes and the place moves up behind "b:".
  const struct {
    int currentYear;
    std::string line;
  } cases[] = {
      {testing::kTestYear, " 1  OLSEN, Anna (1) b: 4 May 1996 Ottawa\r\n"},
      {1996, " 1  OLSEN, Anna (1) b: 4 May 1996 Ottawa\r\n"},
      {1995, " 1  OLSEN, Anna (1) b: Ottawa\r\n"},
  };
  for (const auto& [currentYear, line] : cases) {
    Scenario scenario;
    scenario.session.currentYear = currentYear;
    testing::Person anna = testing::personOf("Olsen", "Anna", "", 'F');
    anna.birth = testing::packDate(1996, 5, 4);
    anna.birthPlace = testing::placeOf("Ottawa");
    // This lies after the current year in all three cases, so the death must be missing each time.
    anna.death = testing::packDate(testing::kTestYear + 1, 1, 1);
    scenario.paf.person(anna);
    scenario.writePaf();
    scenario.writeIndex(entriesOf({1}));
    scriptOneChart(scenario, "D");
    EXPECT_EQ(scenario.run(), 0);
    const std::string disk = textOf(scenario.fileBytes("AHNENTAF.TXT"));
    // The death in a year to come is as good as none: no death line follows.
    EXPECT_NE(disk.find(line + "\r\n"), std::string::npos) << currentYear << "\n" << disk;
  }
}

// Accented letters of the names and places stand in the chart, the final ones too,
// and the surname shows each in capitals.
TEST(AhnentafelChart, AccentedNamesAndPlacesAreShownWhole) {
  Scenario scenario;
  testing::Person luc = testing::personOf(utf8ToCp437("Dub\u00E9"), utf8ToCp437("Jos\u00E9"));
  luc.birth = testing::packDate(1850);
  luc.birthPlace = testing::placeOf(utf8ToCp437("Bogot\u00E1"));
  scenario.paf.person(luc);
  scenario.writePaf();
  scenario.writeIndex(entriesOf({1}));
  scriptOneChart(scenario, "D");
  EXPECT_EQ(scenario.run(), 0);
  const std::string disk = textOf(scenario.fileBytes("AHNENTAF.TXT"));
  // The file holds code page 437 bytes, so the expected text is converted the same way, and the
  // file is turned back into UTF-8 only for the failure message. Only the surname is raised to
  // capitals; the first name and the place keep their small accented letters.
  EXPECT_NE(disk.find(utf8ToCp437(" 1  DUB\u00C9, Jos\u00E9 (1) b: 1850 Bogot\u00E1\r\n")),
            std::string::npos)
      << cp437ToUtf8(disk);
}

TEST(AhnentafelChart, GenerationTenHasTwoBlanksAfterItsNumber) {
  Scenario scenario;
  testing::addLineOfFathers(scenario.paf, 10);
  scenario.writePaf();
  std::vector<IndexEntry> entries;
  // The father of number n is 2n, so the k-th man of the line has number 2^(k-1) and RIN k. The
  // tenth is 512 with RIN 10, which is the line looked for below.
  for (int k = 1; k <= 10; ++k) entries.push_back({std::ldexp(1.0, k - 1), 1.0 * k});
  scenario.writeIndex(entries);
  scriptOneChart(scenario, "D");
  EXPECT_EQ(scenario.run(), 0);
  expectDiskGolden(scenario, "ten_generations");
  const std::string disk = textOf(scenario.fileBytes("AHNENTAF.TXT"));
  EXPECT_NE(disk.find("\r\n" + header(" 10  ") + "\r\n 512  LINE (10) b: \r\n"), std::string::npos);
  // The first header of the file has no field: 75 characters.
  EXPECT_EQ(disk.substr(0, 44 + 2 + 2 + 75 + 2),
            lines({"                            AHNENTAFEL CHART", "", header(" 1")}));
}

TEST(AhnentafelChart, ALongChartBreaksPrintedPagesWithNumberedHeaders) {
  Scenario scenario;
  testing::addCompleteTree(scenario.paf, 7);
  scenario.writePaf();
  std::vector<IndexEntry> entries;
  // Seven full generations hold 2^7 - 1 = 127 people, and each one's chart number is also the RIN.
  // The loop counts in double because index numbers are doubles.
  for (double n = 1; n < 128; ++n) entries.push_back({n, n});
  scenario.writeIndex(entries);
  scriptOneChart(scenario, "P");
  EXPECT_EQ(scenario.run(), 0);
  expectPrinterGolden(scenario, "complete_tree");
  const std::string& paper = scenario.printer.bytes();
  const std::string pageTwo = "\f\r\n\r\n" + std::string(35, ' ') + "Page  2 \r\n\r\n";
  const std::string pageThree = "\f\r\n\r\n" + std::string(35, ' ') + "Page  3 \r\n\r\n";
  // Both headers must be known to exist before their positions are compared. If page three were
  // missing, find would return npos, the largest value, and the comparison would pass.
  ASSERT_NE(paper.find(pageTwo), std::string::npos);
  ASSERT_NE(paper.find(pageThree), std::string::npos);
  EXPECT_LT(paper.find(pageTwo), paper.find(pageThree));
  EXPECT_FALSE(scenario.hasFile("AHNENTAF.TXT"));
}

// The opening lines count 6 and each later header 1, although two lines are
// printed: with the headers of generations 2 to 6, person 46 is the 57th line.
TEST(AhnentafelChart, TheFirstFormFeedFollowsTheLineThatPassesFiftySix) {
  Scenario scenario;
  testing::addCompleteTree(scenario.paf, 7);
  scenario.writePaf();
  std::vector<IndexEntry> entries;
  for (double n = 1; n < 128; ++n) entries.push_back({n, n});
  scenario.writeIndex(entries);
  scriptOneChart(scenario, "P");
  scenario.run();
  const std::string& paper = scenario.printer.bytes();
  const std::string before = paper.substr(0, paper.find('\f'));
  // The count at this point is 6 for the opening, 46 for one line per person and 5 for the headers
  // of generations 2 to 6, together 57, the first total above 56. The break comes after the line
  // that passes the limit, so person 46 still stands on the first page.
  EXPECT_TRUE(before.ends_with(" 46  TREE, P46 (46) b: \r\n")) << before;
}

TEST(AhnentafelChart, ADiskChartAfterAPrintedOneInTheSameExecution) {
  Scenario scenario;
  addSmiths(scenario.paf);
  scenario.writePaf();
  scenario.writeIndex(entriesOf({1, 2, 3}));
  // The old file is much longer than the new chart, so if it were overwritten without being
  // emptied first, leftover z bytes would follow the chart and the golden comparison would fail.
  testing::writeFile(scenario.folder() / "ahnentaf.txt", std::vector<std::uint8_t>(3000, 'z'));
  const std::string path = scenario.dataPath();
  // Printer, then disk, then printer again, each in a run of its own.
  scenario.console.line(path).keys("EAP").keys("A");
  scenario.console.line(path).keys("EAD").keys("A");
  // N chooses neither output, so this chart goes to the screen alone, and the paper checked below
  // must hold only the first chart.
  scenario.console.line(path).keys("EAN").keys("QK");
  EXPECT_EQ(scenario.run(), 0);
  expectPrinterGolden(scenario, "printer_then_disk");
  // The earlier file, whatever its letter case, is replaced by the second chart.
  EXPECT_FALSE(scenario.hasFile("AHNENTAF.TXT"));
  expectGolden("ahnentafel/printer_then_disk.AHNENTAF.TXT",
               textOf(scenario.fileBytes("ahnentaf.txt")));
  // The printer saw the first chart alone: set up once, reset once.
  const std::string& paper = scenario.printer.bytes();
  EXPECT_EQ(paper.find("\x1b:"), paper.rfind("\x1b:"));
  // The reset ends in a zero byte, which would cut short a string built from a plain literal. The
  // first six bytes are therefore taken by length and the zero is appended as a character.
  EXPECT_TRUE(paper.ends_with(std::string("\f\r\n\x12\x1bl", 6) + '\0'));
}

TEST(AhnentafelChart, AnyOtherKeyAtTheOutputChoiceMeansTheScreenAlone) {
  for (bool special : {false, true}) {
    Scenario scenario;
    addSmiths(scenario.paf);
    scenario.writePaf();
    scenario.writeIndex(entriesOf({1}));
    scenario.console.line(scenario.dataPath()).keys("EA");
    if (special) {
      scenario.console.specialKey();
    } else {
      scenario.console.keys("X");
    }
    scenario.console.keys("QK");
    // Both outputs are switched on before the run, so the false flags expected below can come only
    // from the key pressed and not from the starting state.
    scenario.output.open({.printer = true, .disk = true});
    EXPECT_EQ(scenario.run(), 0);
    EXPECT_EQ(scenario.printer.bytes(), "");
    EXPECT_FALSE(scenario.hasFile("AHNENTAF.TXT"));
    EXPECT_FALSE(scenario.output.choice().disk);
    EXPECT_FALSE(scenario.output.choice().printer);
    // The output question as it waited for its key.
    EXPECT_TRUE(screenMatches(scenario.console.screenAtWait(4), R"(
|
|
         Output to <{P}>rinter, <{D}>isk file, <{B}>oth, or <{N}>either ?|
^|
)")) << (special ? "a key without a character" : "X");
  }
}

TEST(AhnentafelChart, AMissingGenerationStartsEveryHeaderUpToTheRecord) {
  Scenario scenario;
  addSmiths(scenario.paf);
  scenario.writePaf();
  // Number n belongs to the generation whose first number is the largest power of two not above n.
  // Going from 2 to 9 leads from generation 2 to 4, so headers 3 and 4 are both due; 10 shares
  // generation 4; 40 lies in generation 6 (32 to 63) and brings headers 5 and 6.
  scenario.writeIndex({{1, 1}, {2, 2}, {9, 7}, {10, 4}, {40, 6}});
  scriptOneChart(scenario, "D");
  EXPECT_EQ(scenario.run(), 0);
  const std::string disk = textOf(scenario.fileBytes("AHNENTAF.TXT"));
  const std::string expected = lines(
      {" 2  SMITH, Thomas (2) b: 1820 , Leeds", "", header(" 3   "), "", header(" 4   "),
       " 9  LE?ROY[, Grace (7) b: Aft  1799 St Mary, Hull", " 10  SMITH, Henry (4) b: May 1795 ",
       "                     d: Hull", "", header(" 5   "), "", header(" 6   "),
       " 40  BROWN, George (6) b: 1790 ", "", kEndLine});
  EXPECT_NE(disk.find(expected), std::string::npos) << disk;
}

TEST(AhnentafelChart, TheWalkStopsAtGenerationFiftyFour) {
  Scenario scenario;
  addSmiths(scenario.paf);
  scenario.writePaf();
  // 2^52 = 4503599627370496 is the first number of generation 53, and twice that is the first of
  // generation 54. From 2^53 on, doubles are 2 apart, so the second entry of generation 54 is
  // written as + 2; adding 1 would give the same number as the first.
  const double first53 = std::ldexp(1.0, 52);
  scenario.writeIndex(
      {{1, 1}, {first53, 2}, {first53 + 1, 3}, {2 * first53, 4}, {2 * first53 + 2, 5}});
  scriptOneChart(scenario, "D");
  EXPECT_EQ(scenario.run(), 0);
  const std::string disk = textOf(scenario.fileBytes("AHNENTAF.TXT"));
  const std::string tail =
      lines({header(" 53  "), " 4503599627370496  SMITH, Thomas (2) b: 1820 , Leeds",
             " 4503599627370497  BROWN, Alice (3) b: Bef  1822 ",
             "                     d: 3 Jun 1880/1881 ", "", kEndLine, "", std::string(kCredit)});
  EXPECT_TRUE(disk.ends_with(tail)) << disk;
  // The two entries of generation 54 must leave no trace, not even a header. Generation 52 has no
  // one in it, yet its header is still expected, because the empty generations on the way to 53
  // are announced too.
  EXPECT_EQ(disk.find(" 54"), std::string::npos);
  EXPECT_NE(disk.find(header(" 52  ")), std::string::npos);
}

// Seven bytes are no whole record: the chart has its frame and no one in it.
TEST(AhnentafelChart, AnIndexWithoutAWholeRecordGivesTheOpeningAndClosingLines) {
  Scenario scenario;
  addSmiths(scenario.paf);
  scenario.writePaf();
  testing::writeFile(scenario.folder() / "kelbra.idx", {0, 0, 0, 0, 0, 0, 0xF0});
  scriptOneChart(scenario, "D");
  EXPECT_EQ(scenario.run(), 0);
  // The whole file is compared, so nothing else may be in it. The header of generation 1 belongs
  // to the opening lines and appears even though no entry follows, and the run still ends with 0.
  EXPECT_EQ(textOf(scenario.fileBytes("AHNENTAF.TXT")),
            lines({"                            AHNENTAFEL CHART", "", header(" 1"), "", kEndLine,
                   "", kCredit}));
}

}  // namespace
}  // namespace kelbra
