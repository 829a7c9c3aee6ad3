#include "charts/ahnentafel_entry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "charts/ahnentafel_fixture.h"
#include "paf/number_text.h"
#include "platform/failure.h"
#include "support/screen_grid.h"

namespace kelbra {
namespace {

namespace fixture = testing::ahnentafel;

using fixture::addSmiths;
using testing::personOf;
using testing::Scenario;

const std::string kNewPage = "\f\r\n\r\n" + std::string(35, ' ') + "Page  2 \r\n\r\n";

// Runs entries alone, with the files the chart driver would have opened.
class AhnentafelEntry : public ::testing::Test {
 protected:
  void open() {
    fixture::prepareForChart(scenario);
    scenario.database.openIndividuals();
    scenario.database.openNamesFile();
    scenario.output.open({.printer = true});
  }
  // The page under way as earlier entries would have left it, with this many
  // lines printed; their bytes are not kept.
  void standOnLine(int lines) {
    for (int i = 0; i < lines; ++i) scenario.output.toPrinter("");
    recordedBefore = scenario.printer.bytes().size();
  }
  void print(double number, double rin) {
    printAhnentafelEntry(scenario.session, scenario.database, scenario.output, {number, rin}, page);
  }
  std::string paper() const { return scenario.printer.bytes().substr(recordedBefore); }

  Scenario scenario;
  AhnentafelPage page;
  std::size_t recordedBefore = 0;
};

TEST_F(AhnentafelEntry, APageBreaksOnceMoreThanFiftySixLinesArePrinted) {
  addSmiths(scenario.paf);
  open();
  standOnLine(54);
  print(3, 3);  // Alice: her line and her death line, 56
  EXPECT_EQ(scenario.output.pageLines(), 56);
  EXPECT_EQ(paper().find('\f'), std::string::npos);
  print(2, 2);  // Thomas: one line, 57
  EXPECT_TRUE(paper().ends_with(" 2  SMITH, Thomas (2) b: 1820 , Leeds\r\n" + kNewPage));
  EXPECT_EQ(scenario.output.pageLines(), 3);
  EXPECT_EQ(page.pageNumber, 3);
}

TEST_F(AhnentafelEntry, TheBaseIndividualAndTheSpouseAreCountedBeforeOnePageCheck) {
  addSmiths(scenario.paf);
  open();
  standOnLine(53);
  print(1, 1);  // four lines: the base individual, the spouse, their death lines
  EXPECT_TRUE(paper().ends_with("d: 30 Nov 1920 Wakefield\r\n" + kNewPage)) << paper();
  EXPECT_EQ(paper().find('\f'), paper().rfind('\f'));
  EXPECT_TRUE(scenario.database.isOpen(DataFile::Marriages));
}

TEST_F(AhnentafelEntry, AMarriageWithoutASpouseSkipsThePageCheckOfItsEntry) {
  scenario.paf.person(personOf("Smith", "John"));
  scenario.paf.person(personOf("Smith", "Thomas"));
  scenario.paf.marriage(1, 0);
  open();
  standOnLine(56);
  print(1, 1);
  EXPECT_EQ(scenario.output.pageLines(), 57);
  EXPECT_EQ(paper(), " 1  SMITH, John (1) b: \r\n");
  print(2, 2);
  EXPECT_EQ(paper(), " 1  SMITH, John (1) b: \r\n 2  SMITH, Thomas (2) b: \r\n" + kNewPage);
}

TEST_F(AhnentafelEntry, WithoutThePrinterNothingIsCounted) {
  addSmiths(scenario.paf);
  open();
  scenario.output.open({});
  print(1, 1);
  EXPECT_EQ(scenario.output.pageLines(), 0);
  EXPECT_EQ(paper(), "");
  EXPECT_TRUE(testing::screenMatches(scenario.console.screen(), R"(
 1  SMITH, John William (1) b: 12 Mar 1850 Leeds, Yorkshire, England|
                     d: Abt  1910 York, England|
    Spouse: JONES, Mary (8)  b: 1852 Wakefield|
                     d: 30 Nov 1920 Wakefield|
^|
)"));
}

TEST_F(AhnentafelEntry, OnlyTheBaseIndividualHasASpouseLine) {
  addSmiths(scenario.paf);
  open();
  print(2, 1);  // John at another number: his marriage is not looked at
  EXPECT_EQ(paper(),
            " 2  SMITH, John William (1) b: 12 Mar 1850 Leeds, Yorkshire, England\r\n"
            "                     d: Abt  1910 York, England\r\n");
  EXPECT_FALSE(scenario.database.isOpen(DataFile::Marriages));
}

TEST_F(AhnentafelEntry, ABaseIndividualWhoIsNotAManHasTheHusbandAsSpouse) {
  for (char sex : {'F', '?'}) {
    Scenario fresh;
    fresh.paf.person(personOf("Smith", "Jane", "", sex));
    testing::Person husband = personOf("Brown", "Peter", "Paul");
    husband.birth = testing::packDate(1801, 0, 0, testing::kBefore);
    fresh.paf.person(husband);
    fresh.paf.marriage(2, 1);
    fixture::prepareForChart(fresh);
    fresh.database.openIndividuals();
    fresh.database.openNamesFile();
    fresh.output.open({.printer = true});
    AhnentafelPage counts;
    printAhnentafelEntry(fresh.session, fresh.database, fresh.output, {1, 1}, counts);
    EXPECT_EQ(fresh.printer.bytes(),
              " 1  SMITH, Jane (1) b: \r\n    Spouse: BROWN, Peter (2)  b: Bef  1801 \r\n")
        << "sex code " << sex;
    EXPECT_EQ(fresh.output.pageLines(), 2);
  }
}

TEST_F(AhnentafelEntry, RinZeroIsNoOneAndHasNoSpouse) {
  addSmiths(scenario.paf);
  open();
  print(1, 0);
  EXPECT_EQ(paper(), " 1  ________ (0) b: \r\n");
}

TEST_F(AhnentafelEntry, ANegativeNameNumberFailsAtTheStepOfItsPiece) {
  struct Case {
    int position;  // of the name number in the individual record
    int location;
  };
  for (const Case c :
       {Case{1, 5920}, Case{3, 5940}, Case{5, 5960}, Case{18, 5980}, Case{42, 6000}}) {
    Scenario fresh;
    fresh.paf.person(personOf("Smith", "John"));
    fresh.paf.setInt16(fresh.paf.individual(1), c.position, -5);
    fixture::prepareForChart(fresh);
    fresh.database.openIndividuals();
    fresh.database.openNamesFile();
    AhnentafelPage counts;
    try {
      printAhnentafelEntry(fresh.session, fresh.database, fresh.output, {1, 1}, counts);
      ADD_FAILURE() << "no failure for the name number at byte " << c.position;
    } catch (const Failure& failure) {
      EXPECT_EQ(failure.code, kBadRecordNumber);
      EXPECT_EQ(fresh.session.location, c.location) << "name number at byte " << c.position;
    }
  }
}

// The number texts counted on in place are those the number printer makes,
// across carries and after every kind of jump.
TEST(AhnentafelNumberText, CountsOnAsTheNumberPrinterWrites) {
  const std::vector<std::vector<double>> runs = {
      {1, 2, 3, 9, 10, 11, 99, 100, 101},
      {998, 999, 1000, 1001, 999999, 1000000, 1000001},
      {18, 19, 20, 21, 1298, 1299, 1300, 109998, 109999, 110000, 110001},
      {123456789012998, 123456789012999, 123456789013000, 999999999999999, 1e15},
      {4, 5, 7, 6, 7, 6, 5, 1e15 - 2, 1e15 - 1, 1e15, 1e15 + 1, 1e16 - 1, 1e16, 1e16 + 2},
      {-3, -2, -1, -0.0, 1, 2, 2.5, 3.5, 4, 5},
      {std::nan(""), 1, std::nan(""), 2, 3, 9007199254740991.0, 9007199254740992.0},
  };
  for (const auto& run : runs) {
    AhnentafelNumberText counter;
    for (const double number : run)
      EXPECT_EQ(counter.of(number).text, numberText(number)) << number;
  }
}

// 3,000 persons ("SURNAMEn, Givenn"), whose entries are printed one after another
// on the printer, each with the next number, and the lines they must give.
struct ManyPersonsChart {
  static constexpr int kPersons = 3000;
  ManyPersonsChart() {
    for (int rin = 1; rin <= kPersons; ++rin) {
      scenario.paf.person(personOf("Surname" + std::to_string(rin), "Given" + std::to_string(rin)));
    }
    fixture::prepareForChart(scenario);
    scenario.database.openIndividuals();
    scenario.database.openNamesFile();
    scenario.output.open({.printer = true});
  }
  void print(int rin) {
    expected += " " + digitsOf(number) + "  SURNAME" + std::to_string(rin) + ", Given" +
                std::to_string(rin) + " (" + std::to_string(rin) + ") b: \r\n";
    printAhnentafelEntry(scenario.session, scenario.database, scenario.output,
                         {number++, static_cast<double>(rin)}, page);
    scenario.output.open({.printer = true});  // no page break among them
  }

  Scenario scenario;
  AhnentafelPage page;
  double number = 2;
  std::string expected;
};

// Many more persons than the cache has room for, each met twice far apart and
// in reverse order: every line is still the person's own.
TEST(AhnentafelLineCache, APersonMetAgainAfterManyOthersIsPrintedAsNew) {
  ManyPersonsChart chart;
  for (int rin = 1; rin <= ManyPersonsChart::kPersons; ++rin) chart.print(rin);
  for (int rin = ManyPersonsChart::kPersons; rin >= 1; --rin) chart.print(rin);
  EXPECT_EQ(chart.scenario.printer.bytes(), chart.expected);
}

// A person met for the first time is built outside the cache, met again is kept
// in it, and met once more is taken from it: once, twice or three times, at once
// or after others, every line is the person's own.
TEST(AhnentafelLineCache, APersonMetOnceOrAgainAtAnyDistanceIsPrintedAsItself) {
  ManyPersonsChart chart;
  for (const int rin : {1, 2, 2, 3, 3, 3, 4, 5, 4, 5, 4, 6, 7, 8, 6, 2, 9, 1, 10}) {
    chart.print(rin);
  }
  for (int rin = 11; rin <= 2000; ++rin) chart.print(rin);
  for (const int rin : {11, 1500, 1999, 2000, 12}) chart.print(rin);
  EXPECT_EQ(chart.scenario.printer.bytes(), chart.expected);
}

// Persons met in turn that outnumber the cache make it take more slots partway
// through a chart: every line before, at and after that is still the person's own.
TEST(AhnentafelLineCache, GrowingPartwayThroughAChartKeepsEveryLine) {
  constexpr int kRounds = 25;  // 75,000 entries: past the first look at the misses
  constexpr int kPersons = ManyPersonsChart::kPersons;
  ManyPersonsChart chart;
  chart.page.lines = AhnentafelLineCache(kPersons);
  for (int round = 0; round < kRounds; ++round) {
    for (int k = 0; k < kPersons; ++k) chart.print(1 + (k * 7 + round) % kPersons);
  }
  EXPECT_TRUE(chart.scenario.printer.bytes() == chart.expected);
}

}  // namespace
}  // namespace kelbra
