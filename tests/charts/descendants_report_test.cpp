#include "charts/descendants_report.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <utility>
#include <vector>

#include "charts/ahnentafel_fixture.h"
#include "support/golden.h"
#include "support/scenario.h"
#include "support/screen_grid.h"

namespace kelbra {
namespace {

using testing::packDate;
using testing::personOf;
using testing::Scenario;

// Adam [1] married three times, in the marriages file in this order: Greta [4]
// (undated), Frieda [3] (1840), Eva [2] (1825). With Eva: Carl [5] 1830, Berta [6]
// 1827, Dora [7] and Anton [8] undated. With Frieda ten children [12]-[21], born
// 1841-1850. Carl's son Karl [9] married Berta's daughter Lina [10]: their son
// Max [11] is reached twice.
void addFamily(testing::PafBuilder& paf) {
  const auto born = [&](const char* surname, const char* given, char sex, int year) {
    testing::Person person = personOf(surname, given, "", sex);
    if (year != 0) person.birth = packDate(year, 3, 1);
    person.birthPlace = testing::placeOf("Kelbra");
    return paf.person(person);
  };
  born("Stolberg", "Adam", 'M', 1800);
  born("Alt", "Eva", 'F', 1805);
  born("Berg", "Frieda", 'F', 1815);
  born("Cranz", "Greta", 'F', 1820);
  born("Stolberg", "Carl", 'M', 1830);
  born("Stolberg", "Berta", 'F', 1827);
  born("Stolberg", "Dora", 'F', 0);
  born("Stolberg", "Anton", 'M', 0);
  born("Stolberg", "Karl", 'M', 1855);
  born("Weber", "Lina", 'F', 1857);
  born("Stolberg", "Max", 'M', 1880);
  for (int k = 1; k <= 10; ++k)
    born("Stolberg", ("Child" + std::to_string(k)).c_str(), 'M', 1840 + k);
  paf.marriage(1, 4);
  const int withFrieda = paf.marriage(1, 3, packDate(1840), testing::placeOf("Halle"));
  const int withEva = paf.marriage(1, 2, packDate(1825, 6, 1), testing::placeOf("Kelbra"));
  for (int rin : {5, 6, 7, 8}) paf.parents(rin, withEva);
  for (int rin = 12; rin <= 21; ++rin) paf.parents(rin, withFrieda);
  paf.parents(9, paf.marriage(5, 0));
  paf.parents(10, paf.marriage(0, 6));
  paf.parents(11, paf.marriage(9, 10, packDate(1878)));
}

std::string report(Scenario& scenario, std::string_view generations, std::string_view output) {
  addFamily(scenario.paf);
  scenario.answersForNewIndex("", "2");
  scenario.console.keys("F").line("1").keys("Y").line(generations).keys(output).keys("QK");
  EXPECT_EQ(scenario.run(), 0);
  return testing::ahnentafel::textOf(scenario.fileBytes("DESCENDS.TXT"));
}

// The d'Aboville numbers and RINs of the entries, in the order printed: the lines
// that begin, after their indent, with a number and two blanks.
std::vector<std::pair<std::string, int>> entriesOf(const std::string& text) {
  std::vector<std::pair<std::string, int>> entries;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = std::min(text.find('\n', at), text.size());
    const std::string line = text.substr(at, end - at);
    at = end + 1;
    const std::size_t first = line.find_first_not_of(' ');
    if (first == std::string::npos || !std::isdigit(static_cast<unsigned char>(line[first]))) {
      continue;
    }
    const std::size_t numberEnd = line.find_first_not_of("0123456789.", first);
    if (numberEnd == std::string::npos || line.compare(numberEnd, 2, "  ") != 0) continue;
    const std::size_t open = line.find('(', numberEnd);
    if (open == std::string::npos) continue;
    entries.emplace_back(line.substr(first, numberEnd - first), std::stoi(line.substr(open + 1)));
  }
  return entries;
}

TEST(DescendantsReport, PrintsEveryMarriageAndChildInTheirOrderWithTheirNumbers) {
  Scenario scenario;
  const std::string disk = report(scenario, "", "B");
  testing::expectGolden("descendants/three_marriages.DESCENDS.TXT", disk);
  testing::expectGolden("descendants/three_marriages.printer",
                        testing::spellOutPrinterBytes(scenario.printer.bytes()));
  const std::vector<std::pair<std::string, int>> expected = {
      {"1", 1},     {"1.1", 6},      {"1.1.1", 10}, {"1.1.1.1", 11}, {"1.2", 5},
      {"1.2.1", 9}, {"1.2.1.1", 11}, {"1.3", 7},    {"1.4", 8},      {"1.5", 12},
      {"1.6", 13},  {"1.7", 14},     {"1.8", 15},   {"1.9", 16},     {"1.10", 17},
      {"1.11", 18}, {"1.12", 19},    {"1.13", 20},  {"1.14", 21},
  };
  EXPECT_EQ(entriesOf(disk), expected) << disk;
  // Max, the son of two descendants, is printed once and referred to the second time.
  EXPECT_NE(disk.find("      1.2.1.1  STOLBERG, Max (11) see 1.1.1.1\r\n"), std::string::npos);
  // The marriages in the order of their dates, the undated last.
  const std::size_t eva = disk.find("m. 1 Jun 1825 Kelbra, ALT, Eva (2)");
  const std::size_t frieda = disk.find("m. 1840 Halle, BERG, Frieda (3)");
  const std::size_t greta = disk.find("m., CRANZ, Greta (4)");
  EXPECT_LT(eva, frieda);
  EXPECT_LT(frieda, greta);
  EXPECT_NE(greta, std::string::npos);
  EXPECT_NE(disk.find("    generation 4:   1\r\n    in all:         17\r\n"), std::string::npos);
}

// Dora has no birth date but a christening: it is shown, as "c:".
TEST(DescendantsReport, AChristeningStandsInForAMissingBirthDateAsC) {
  Scenario scenario;
  addFamily(scenario.paf);
  const testing::DateBytes christened = packDate(1829, 2, 2);
  std::copy(christened.begin(), christened.end(), scenario.paf.individual(7).begin() + 23);
  scenario.answersForNewIndex("", "2");
  scenario.console.keys("F").line("1").keys("Y").line("").keys("D").keys("QK");
  ASSERT_EQ(scenario.run(), 0);
  const std::string disk = testing::ahnentafel::textOf(scenario.fileBytes("DESCENDS.TXT"));
  EXPECT_NE(disk.find("STOLBERG, Dora (7) c: 2 Feb 1829 Kelbra"), std::string::npos) << disk;
  EXPECT_NE(disk.find("STOLBERG, Anton (8) b: Kelbra"), std::string::npos) << disk;
}

TEST(DescendantsReport, StopsAtTheGenerationsAsked) {
  const struct {
    const char* generations;
    std::size_t entries;
  } cases[] = {{"1", 1}, {"2", 15}, {"3", 17}, {"4", 19}, {"60", 19}, {"0", 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.generations);
    Scenario scenario;
    EXPECT_EQ(entriesOf(report(scenario, c.generations, "D")).size(), c.entries);
  }
}

TEST(DescendantsReport, ReadsAndWritesNoIndex) {
  Scenario scenario;
  addFamily(scenario.paf);
  scenario.writePaf();
  const std::vector<IndexEntry> index = {{1, 5}, {2, 1}, {3, 2}};
  scenario.writeIndex(index);
  scenario.console.line(scenario.dataPath()).keys("E").keys("F").line("1").keys("Y").line("");
  scenario.console.keys("D").keys("QK");
  ASSERT_EQ(scenario.run(), 0);
  EXPECT_EQ(scenario.indexEntries(), index);
  EXPECT_TRUE(scenario.hasFile("DESCENDS.TXT"));
}

TEST(DescendantsReport, ChildNumbersAddTheChildsPlaceToTheParents) {
  const struct {
    const char* parent;
    int k;
    const char* number;
  } cases[] = {
      {"1", 1, "1.1"}, {"1", 10, "1.10"}, {"1.2", 3, "1.2.3"}, {"1.10.2", 11, "1.10.2.11"}};
  for (const auto& c : cases) EXPECT_EQ(childNumber(c.parent, c.k), c.number);
}

}  // namespace
}  // namespace kelbra

namespace kelbra {
namespace {

// Printed pages: RIN 1 and 126 descendants (RIN n the father of 2n and 2n + 1),
// with a marriage line each, run over several pages; each page after the first
// begins with its number, and none holds more than a sheet's 66 lines: the page
// breaks once more than 56 are counted, after the entry or marriage under way.
TEST(DescendantsReport, BreaksThePrintedPagesAndNumbersThem) {
  Scenario scenario;
  for (int rin = 1; rin <= 127; ++rin) {
    scenario.paf.person(personOf("Lang", ("Given" + std::to_string(rin)).c_str()));
  }
  for (int father = 1; 2 * father + 1 <= 127; ++father) {
    const int marriage = scenario.paf.marriage(father, 0);
    scenario.paf.parents(2 * father, marriage);
    scenario.paf.parents(2 * father + 1, marriage);
  }
  scenario.answersForNewIndex("", "1");
  scenario.console.keys("F").line("1").keys("Y").line("").keys("P").keys("QK");
  ASSERT_EQ(scenario.run(), 0);
  const std::string printed = scenario.printer.bytes();
  std::vector<std::string> pages;
  for (std::size_t at = 0, next; at < printed.size(); at = next + 1) {
    next = std::min(printed.find('\f', at), printed.size());
    pages.push_back(printed.substr(at, next - at));
  }
  // 127 entries and 63 marriage lines: at least four pages, and the closing's.
  ASSERT_GE(pages.size(), 5u);
  for (std::size_t page = 1; page + 1 < pages.size(); ++page) {
    SCOPED_TRACE(page);
    const std::string header =
        "\r\n\r\n" + std::string(35, ' ') + "Page  " + std::to_string(page + 1) + " \r\n\r\n";
    EXPECT_TRUE(pages[page].starts_with(header)) << pages[page].substr(0, 60);
  }
  for (const std::string& page : pages) {
    std::size_t lines = 0;
    for (char c : page) lines += c == '\n';
    EXPECT_LE(lines, 60u);
  }
  EXPECT_NE(printed.find("1.2.2.2.2.2.2  LANG, Given127 (127)"), std::string::npos);
}

}  // namespace
}  // namespace kelbra

namespace kelbra {
namespace {

TEST(DescendantsReport, AsksForTheGenerationsAfterThePerson) {
  Scenario scenario;
  addFamily(scenario.paf);
  scenario.answersForNewIndex("", "2");
  scenario.console.keys("F").line("1").keys("Y").line("2").keys("N").keys("QK");
  ASSERT_EQ(scenario.run(), 0);
  // The waits: the path, the base, the generations of the index, F, the RIN, Y.
  EXPECT_TRUE(testing::screenMatches(scenario.console.screenAtWait(7), R"(
|
|
              Enter Number of Generations, <{ENTER}> for all : ^|
)"));
}

}  // namespace
}  // namespace kelbra
