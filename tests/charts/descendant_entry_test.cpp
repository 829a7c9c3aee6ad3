/*
 * Checks the content of the chart entries: which people are printed, whom each has as spouse,
 * which marriage is shown, how dates and places line up, and where a printed chart changes pages.
 * Most tests build a family, write database and index, send the chart to disk or printer, and
 * reduce the output to the few lines that matter. The index supplies the line of descent by
 * number, while the marriage records settle partners, dates and places; several cases make the two
 * disagree on purpose. RINs follow the order in which people are added, so reordering those calls
 * changes the expected output.
 */
#include "charts/person_entry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "charts/descendant_family.h"
#include "charts/descendant_fixture.h"

namespace kelbra {
namespace {

using testing::buildFatherLine;
using testing::DateBytes;
using testing::DescendantFixture;
using testing::expectGolden;
using testing::FatherLine;
using testing::packDate;
using testing::PafBuilder;
using testing::personOf;
using testing::placeOf;

// Splits at line feeds and drops one carriage return from the end of a line. Blank lines are kept,
// so a comparison also checks the spacing between entries.
std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// The name lines and the sentence of a chart file: who was printed, in order.
std::vector<std::string> whoIsPrinted(const std::string& disk) {
  std::vector<std::string> lines;
  for (const std::string& line : linesOf(disk)) {
    // The first pattern finds the numbered main-line names, the second the spouses, the third the
    // closing sentence. Birth, death and marriage lines match none of them.
    if (line.find("> ") != std::string::npos || line.find("Spouse:") != std::string::npos ||
        line.find(" is the ") != std::string::npos) {
      lines.push_back(line);
    }
  }
  return lines;
}

// Returns the first match only, so a search for "Marr:" finds the entry nearest the top of the
// chart. Without a match the result is empty, which fails a comparison with any expected line.
std::string lineWith(const std::string& disk, std::string_view start) {
  for (const std::string& line : linesOf(disk)) {
    if (line.starts_with(start)) return line;
  }
  return "";
}

class DescendantEntries : public ::testing::Test {
 protected:
  // Ancestor and descendant by RIN, output to disk under the title "T".
  void chartToDisk(int ancestor, int descendant) {
    // Database and index must already be written. Disk output needs no key after the title, unlike
    // the printer.
    bench.console.line(std::to_string(ancestor)).keys("Y");
    bench.console.line(std::to_string(descendant)).keys("Y");
    bench.console.keys("D").line("T");
    EXPECT_EQ(bench.runChart(), ChartOutcome::Printed);
  }
  // The base individual (1), the parents (2, 3) and the mother's parents (4, 5).
  void buildMothersLine() {
    bench.paf.person(personOf("Cooper", "Tom"));
    bench.paf.person(personOf("Cooper", "Frank"));
    bench.paf.person(personOf("Hill", "Ellen", "", 'F'));
    bench.paf.person(personOf("Hill", "Walter"));
    bench.paf.person(personOf("Hill", "Rose", "", 'F'));
    // The value returned by marriage() goes straight to parents(), which ties the child to that
    // family. Here Tom gets Frank and Ellen, and below Ellen gets Walter and Rose.
    bench.paf.parents(1, bench.paf.marriage(2, 3, packDate(1920)));
    bench.paf.parents(3, bench.paf.marriage(4, 5, {}, placeOf("", "Hull", "England")));
    // Each entry is an ahnentafel number with a RIN. Ellen is 3, so her father is 2 * 3 = 6 and
    // her mother 7; numbers 4 and 5, Frank's parents, are absent.
    index = {{1, 1}, {2, 2}, {3, 3}, {6, 4}, {7, 5}};
    // Several digits, as in a real database: name number 0 then names no piece.
    bench.paf.setNamesHeaderText("9999");
  }
  DescendantFixture bench;
  std::vector<IndexEntry> index;
};

TEST_F(DescendantEntries, AMothersSpouseIsTheFatherFoundJustBelowHerInTheIndex) {
  buildMothersLine();
  bench.writeDatabase();
  bench.writeIndex(index);
  // The line runs from number 7 through 3 to 1. The husbands are at 7 - 1 = 6, Walter, and 3 - 1 =
  // 2, Frank. Tom has no marriage and so no spouse line.
  chartToDisk(5, 1);
  const std::string disk = bench.fileBytes("DESCDAT.TXT");
  EXPECT_EQ(whoIsPrinted(disk), (std::vector<std::string>{
                                    "     1> Rose  HILL  (5)",
                                    "           Spouse:  Walter  HILL  (4)",
                                    "     2> Ellen  HILL  (3)",
                                    "           Spouse:  Frank  COOPER  (2)",
                                    "     3> Tom  COOPER  (1)",
                                    "      Rose  HILL is the grandmother of Tom  COOPER",
                                }));
  // Level 1 of the marriage place missing: level 2 stands alone, then ", " and level 3.
  EXPECT_EQ(lineWith(disk, "             Marr:   "),
            "             Marr:                    Hull, England");
  // Indent, label and year take 23 characters; the 15 blanks fill the column to 38 even though no
  // place follows.
  EXPECT_EQ(lineWith(disk, "             Marr: 1920"),
            "             Marr: 1920" + std::string(15, ' '));
}

TEST_F(DescendantEntries, WithoutMOrFTheAhnentafelNumberTellsFatherFromMother) {
  buildMothersLine();
  // Replaces the sex code. setByte counts positions from 1, so 11 is the same byte that the next
  // test reaches as [10]. Rose and Ellen have the odd numbers 7 and 3, which still mark them as
  // mothers, and their husbands are found as before. The sentence does not use the number and
  // falls back to "grandparent".
  bench.paf.setByte(bench.paf.individual(5), 11, '?');
  bench.paf.setByte(bench.paf.individual(3), 11, ' ');
  bench.writeDatabase();
  bench.writeIndex(index);
  chartToDisk(5, 1);
  EXPECT_EQ(whoIsPrinted(bench.fileBytes("DESCDAT.TXT")),
            (std::vector<std::string>{
                "     1> Rose  HILL  (5)",
                "           Spouse:  Walter  HILL  (4)",
                "     2> Ellen  HILL  (3)",
                "           Spouse:  Frank  COOPER  (2)",
                "     3> Tom  COOPER  (1)",
                "      Rose  HILL is the grandparent of Tom  COOPER",
            }));
}

TEST_F(DescendantEntries, WithoutMOrFAFatherHasTheWifeAndTheBaseIndividualThePartner) {
  const FatherLine line = buildFatherLine(bench.paf, 3);
  // William has the even number 4, so he counts as a father and his wife is looked for at 5. The
  // base individual's number 1 is odd too but says nothing about sex, so Thomas must not be
  // treated as a mother; his spouse comes from his own marriage.
  bench.paf.individual(line.man(3))[10] = 'U';
  bench.paf.individual(line.man(1))[10] = 0;
  bench.writeDatabase();
  bench.writeIndex(line.index);
  chartToDisk(line.man(3), line.man(1));
  EXPECT_EQ(whoIsPrinted(bench.fileBytes("DESCDAT.TXT")),
            (std::vector<std::string>{
                "     1> William  MILLER  (5)",
                "           Spouse:  Ann  BAKER  (6)",
                "     2> John Peter MILLER  (3)",
                "           Spouse:  Mary  BAKER  (4)",
                "     3> Thomas  MILLER  (1)",
                "           Spouse:  Alice  BAKER  (2)",
                "      William  MILLER is the grandparent of Thomas  MILLER",
            }));
}

TEST_F(DescendantEntries, TheBaseIndividualsSpouseComesFromTheMarriageRecord) {
  const FatherLine line = buildFatherLine(bench.paf, 2);
  bench.writeDatabase();
  bench.writeIndex(line.index);  // the base individual's wife is not in it
  chartToDisk(line.man(2), line.man(1));
  const std::string disk = bench.fileBytes("DESCDAT.TXT");
  const std::vector<std::string> lines = linesOf(disk);
  // The whole last entry is compared, so a changed blank line or a lost filler blank fails too.
  // Alice's "Died:" line has neither date nor place but is still filled to the place column.
  const std::vector<std::string> expected = {
      "     2> Thomas  MILLER  (1)",
      "             Born: 1 Feb 1923         Leeds, Yorkshire, England",
      "             Died: Abt  1983          , Yorkshire",
      "",
      "           Spouse:  Alice  BAKER  (2)",
      "             Born: 1925               York",
      "             Died:                    ",
      "             Marr: 1 Jun 1948         St Mary, York, England",
      "",
      "",
      "      John Peter MILLER is the father of Thomas  MILLER",
  };
  const auto base = std::find(lines.begin(), lines.end(), expected[0]);
  ASSERT_NE(base, lines.end()) << disk;
  // The length is limited to the lines that exist, so a chart that ends early fails the comparison
  // instead of reading past the end of the vector.
  EXPECT_EQ(
      std::vector<std::string>(base, base + std::min<long>(expected.size(), lines.end() - base)),
      expected);
}

TEST_F(DescendantEntries, ABaseIndividualWithoutMarriageEndsTheChartAfterHisEntry) {
  const FatherLine line = buildFatherLine(bench.paf, 2);
  // This is the only change from the test above: with the marriage field at zero, Alice and her
  // block disappear and the sentence follows.
  bench.paf.setInt16(bench.paf.individual(line.man(1)), 77, 0);
  bench.writeDatabase();
  bench.writeIndex(line.index);
  chartToDisk(line.man(2), line.man(1));
  EXPECT_EQ(whoIsPrinted(bench.fileBytes("DESCDAT.TXT")),
            (std::vector<std::string>{
                "     1> John Peter MILLER  (3)",
                "           Spouse:  Mary  BAKER  (4)",
                "     2> Thomas  MILLER  (1)",
                "      John Peter MILLER is the father of Thomas  MILLER",
            }));
}

// A main-line person's own marriage is the first. When the other parent of the line
// is a later partner, the spouse entry shows the marriage of the two: the spouse's
// own when it is theirs, else the marriage the child on the line was born of; when
// none is theirs, a Marr line with neither date nor place, never another couple's.
TEST(DescendantRemarriage, TheSpouseEntryShowsTheMarriageOfTheTwo) {
  // The values must equal the RINs that the person() calls below hand out, so both lists keep the
  // same order.
  enum Rin { Adam = 1, Berta, Clara, Dora, Ernst };
  struct Case {
    const char* what;
    bool claraFirstMarriedErnst;
    bool doraBornOfTheFirstMarriage;  // the index no longer fits the database
    int ancestor;
    std::vector<std::string> printed;
    const char* marrLine;
  };
  const std::vector<std::string> fromAdam = {"     1> Adam  ALPHA  (1)",
                                             "           Spouse:  Clara  GAMMA  (3)",
                                             "     2> Dora  ALPHA  (4)"};
  const std::vector<std::string> fromClara = {"     1> Clara  GAMMA  (3)",
                                              "           Spouse:  Adam  ALPHA  (1)",
                                              "     2> Dora  ALPHA  (4)"};
  // The cases hold only a pointer into this string, so it must outlive the loop.
  const std::string kelbra1910 = "             Marr: 1910               Kelbra";
  // In the first case Clara's own marriage is the one with Adam, 1910. In the second her own is
  // with Ernst, so Dora's parents' marriage supplies 1910 instead. In the third Clara is on the
  // line; her own marriage is with Ernst, but Adam's own is with her, 1905. In the fourth Clara's
  // own is again with Ernst and Dora's parents are Adam and Berta, so the line stays blank
  // although the index still gives Clara as the spouse.
  for (const Case& c : {
           Case{"the spouse's own marriage", false, false, Adam, fromAdam, kelbra1910.c_str()},
           Case{"the child's parents' marriage", true, false, Adam, fromAdam, kelbra1910.c_str()},
           Case{"the mother on the line, the father's own marriage", false, false, Clara, fromClara,
                "             Marr: 1905               Halle"},
           Case{"no marriage of the two", true, true, Adam, fromAdam,
                "             Marr:                    "},
       }) {
    SCOPED_TRACE(c.what);
    DescendantFixture bench;
    PafBuilder& paf = bench.paf;
    paf.person(personOf("Alpha", "Adam"));
    paf.person(personOf("Beta", "Berta", "", 'F'));
    paf.person(personOf("Gamma", "Clara", "", 'F'));
    paf.person(personOf("Alpha", "Dora", "", 'F'));
    paf.person(personOf("Delta", "Ernst"));
    // Each partner's own marriage is the first one made for him or her.
    if (c.ancestor == Clara) {
      paf.marriage(Ernst, Clara, packDate(1900), placeOf("Bonn"));
      paf.parents(Dora, paf.marriage(Adam, Clara, packDate(1905), placeOf("Halle")));
      paf.marriage(Adam, Berta, packDate(1910), placeOf("Kelbra"));
    } else {
      // Has to come before Clara's marriage to Adam, or that one would become her own and the case
      // would no longer differ from the first.
      if (c.claraFirstMarriedErnst) paf.marriage(Ernst, Clara, packDate(1905), placeOf("Halle"));
      const int first = paf.marriage(Adam, Berta, packDate(1900), placeOf("Bonn"));
      const int second = paf.marriage(Adam, Clara, packDate(1910), placeOf("Kelbra"));
      paf.parents(Dora, c.doraBornOfTheFirstMarriage ? first : second);
    }
    bench.writeDatabase();
    // The index is the same in all four cases: it gives Adam and Clara as Dora's parents even when
    // the database says Berta.
    bench.writeIndex({{1, Dora}, {2, Adam}, {3, Clara}});
    bench.console.line(std::to_string(c.ancestor)).keys("Y");
    bench.console.line(std::to_string(Dora)).keys("Y");
    bench.console.keys("D").line("T");
    EXPECT_EQ(bench.runChart(), ChartOutcome::Printed);
    const std::string disk = bench.fileBytes("DESCDAT.TXT");
    std::vector<std::string> printed = whoIsPrinted(disk);
    // Cuts off the closing sentence. The minimum keeps a shorter result from being padded with
    // empty strings, so a missing line stays visible in the failure.
    printed.resize(std::min<std::size_t>(printed.size(), 3));
    EXPECT_EQ(printed, c.printed) << disk;
    // The first marriage line belongs to the ancestor's spouse, the entry under test; Dora has no
    // marriage of her own here.
    EXPECT_EQ(lineWith(disk, "             Marr:"), c.marrLine) << disk;
  }
}

// The marriage that joins a main-line person to the next one is the next one's
// parents' marriage, whatever the two partners' sex codes and roles, and whether or
// not it names a second partner: the spouse shown is its other partner.
TEST(DescendantJoiningMarriage, TheSpouseIsTheOtherParentOfTheNextPersonOnTheLine) {
  struct Case {
    const char* what;
    // A plain function pointer is enough because the builders below capture nothing; a capturing
    // lambda would not convert to it.
    void (*build)(PafBuilder& paf);
    std::vector<IndexEntry> index;
    int ancestor, descendant;
    std::vector<std::string> printed;
  };
  // Anna is the husband of the family of her son Kid, Beth its wife; Anna's parents
  // are Carl and Dora.
  const auto twoMothers = [](PafBuilder& paf) {
    paf.person(personOf("Berg", "Kid"));            // 1
    paf.person(personOf("Berg", "Anna", "", 'F'));  // 2
    paf.person(personOf("Lund", "Beth", "", 'F'));  // 3
    paf.person(personOf("Holm", "Carl"));           // 4
    paf.person(personOf("Holm", "Dora", "", 'F'));  // 5
    // Anna is passed as the husband in spite of her code F. A choice of spouse by sex code would
    // look for a husband and find Anna herself.
    paf.parents(1, paf.marriage(2, 3, packDate(1990), placeOf("Oslo")));
    paf.parents(2, paf.marriage(4, 5, packDate(1960), placeOf("Bergen")));
  };
  // Max's first family has a wife, Wilma; his second, of his son Kid, no mother.
  const auto fatherAlone = [](PafBuilder& paf) {
    paf.person(personOf("Kurz", "Kid"));             // 1
    paf.person(personOf("Kurz", "Max"));             // 2
    paf.person(personOf("Lang", "Wilma", "", 'F'));  // 3
    paf.person(personOf("Kurz", "Otto"));            // 4
    paf.person(personOf("Ost", "Pia", "", 'F'));     // 5
    paf.marriage(2, 3, packDate(1950), placeOf("Wien"));
    // Zero as second partner means that the family names no mother. Max's own marriage remains the
    // earlier one with Wilma, which must not be used for Kid's line.
    paf.parents(1, paf.marriage(2, 0, packDate(1960)));
    paf.parents(2, paf.marriage(4, 5, packDate(1930), placeOf("Graz")));
  };
  // Numbers follow the role in the family, not the sex: Anna is the husband and gets the even
  // number 2, Beth gets 3.
  const std::vector<IndexEntry> twoMothersIndex = {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}};
  // Number 3 is left out because Kid's family has no mother. The chart must still finish, since
  // the marriage itself names nobody who could be missing.
  const std::vector<IndexEntry> fatherAloneIndex = {{1, 1}, {2, 2}, {4, 4}, {5, 5}};
  // Two cases end at number 2 instead of the base individual. The person there is the last one
  // printed, yet the index still knows the child at number 1, so the child's family decides the
  // spouse: Beth for Anna, and nobody for Max in spite of Wilma. With Beth as ancestor the line is
  // 3 to 1, and Anna is the other partner.
  for (const Case& c : {
           Case{"a mother who is the family's husband",
                twoMothers,
                twoMothersIndex,
                5,
                1,
                {"     1> Dora  HOLM  (5)", "           Spouse:  Carl  HOLM  (4)",
                 "     2> Anna  BERG  (2)", "           Spouse:  Beth  LUND  (3)",
                 "     3> Kid  BERG  (1)", "      Dora  HOLM is the grandmother of Kid  BERG"}},
           Case{"the same mother as the descendant",
                twoMothers,
                twoMothersIndex,
                5,
                2,
                {"     1> Dora  HOLM  (5)", "           Spouse:  Carl  HOLM  (4)",
                 "     2> Anna  BERG  (2)", "           Spouse:  Beth  LUND  (3)",
                 "      Dora  HOLM is the mother of Anna  BERG"}},
           Case{"her wife as the ancestor",
                twoMothers,
                twoMothersIndex,
                3,
                1,
                {"     1> Beth  LUND  (3)", "           Spouse:  Anna  BERG  (2)",
                 "     2> Kid  BERG  (1)", "      Beth  LUND is the mother of Kid  BERG"}},
           Case{"a father without the mother of the line",
                fatherAlone,
                fatherAloneIndex,
                4,
                1,
                {"     1> Otto  KURZ  (4)", "           Spouse:  Pia  OST  (5)",
                 "     2> Max  KURZ  (2)", "     3> Kid  KURZ  (1)",
                 "      Otto  KURZ is the grandfather of Kid  KURZ"}},
           Case{"the same father as the descendant",
                fatherAlone,
                fatherAloneIndex,
                4,
                2,
                {"     1> Otto  KURZ  (4)", "           Spouse:  Pia  OST  (5)",
                 "     2> Max  KURZ  (2)", "      Otto  KURZ is the father of Max  KURZ"}},
       }) {
    SCOPED_TRACE(c.what);
    DescendantFixture bench;
    c.build(bench.paf);
    bench.writeDatabase();
    bench.writeIndex(c.index);
    bench.console.line(std::to_string(c.ancestor)).keys("Y");
    bench.console.line(std::to_string(c.descendant)).keys("Y");
    bench.console.keys("D").line("T");
    EXPECT_EQ(bench.runChart(), ChartOutcome::Printed);
    const std::string disk = bench.fileBytes("DESCDAT.TXT");
    EXPECT_EQ(whoIsPrinted(disk), c.printed) << disk;
    // Each spouse entry shows the marriage of the two, never the first wife's.
    EXPECT_EQ(disk.find("Wien"), std::string::npos) << disk;
  }
}

// The base individual as the descendant has no next person: the own marriage's
// other partner is the spouse, whatever the sex code says.
TEST(DescendantJoiningMarriage, TheBaseIndividualsSpouseIsTheOtherPartnerOfTheOwnMarriage) {
  DescendantFixture bench;
  PafBuilder& paf = bench.paf;
  paf.person(personOf("Berg", "Anna", "", 'F'));  // the husband of her own marriage
  paf.person(personOf("Lund", "Beth", "", 'F'));
  paf.person(personOf("Holm", "Dora", "", 'F'));
  // Added before the parents' family and the only marriage Anna is a partner in, so it is her own.
  paf.marriage(1, 2, packDate(1990), placeOf("Oslo"));
  // Zero as first partner leaves Dora without a husband. The index has no number 2 either, and her
  // entry is printed without a spouse.
  paf.parents(1, paf.marriage(0, 3));
  bench.writeDatabase();
  bench.writeIndex({{1, 1}, {3, 3}});
  bench.console.line("3").keys("Y").line("1").keys("Y").keys("D").line("T");
  EXPECT_EQ(bench.runChart(), ChartOutcome::Printed);
  const std::string disk = bench.fileBytes("DESCDAT.TXT");
  EXPECT_EQ(whoIsPrinted(disk), (std::vector<std::string>{
                                    "     1> Dora  HOLM  (3)",
                                    "     2> Anna  BERG  (1)",
                                    "           Spouse:  Beth  LUND  (2)",
                                    "      Dora  HOLM is the mother of Anna  BERG",
                                }))
      << disk;
  // Dora has no spouse entry and therefore no marriage line, so the first one found is Anna's.
  EXPECT_EQ(lineWith(disk, "             Marr:"), "             Marr: 1990               Oslo");
}

// Label and date are filled with blanks to 38 characters before the place; one that
// fills them exactly is followed by the place at once, a longer one by one blank.
TEST(DescendantDateColumn, TheTextBeforeThePlaceIsFilledTo38Characters) {
  struct Case {
    DateBytes date;
    const char* bornLine;
  };
  // Indent and label take 19 characters. "Bef  1 Mar 850/851" adds 18, giving 37 and one filler
  // blank; a two-digit day fills the column exactly. "Abt  12 Jun 1850/1851" has 21, giving 40,
  // and gets a single separating blank.
  for (const Case& c : {
           Case{packDate(850, 3, 1, testing::kBefore, 1),  // 37 characters
                "             Born: Bef  1 Mar 850/851 Leeds, Yorkshire, England"},
           Case{packDate(850, 3, 12, testing::kBefore, 1),  // 38
                "             Born: Bef  12 Mar 850/851Leeds, Yorkshire, England"},
           Case{packDate(1850, 6, 12, testing::kAbout, 1),  // 40
                "             Born: Abt  12 Jun 1850/1851 Leeds, Yorkshire, England"},
       }) {
    SCOPED_TRACE(c.bornLine);
    DescendantFixture fixture;
    const FatherLine line = buildFatherLine(fixture.paf, 2);
    auto& man = fixture.paf.individual(line.man(2));
    // Overwrites the ancestor's birth date in the raw record, so this must come before
    // writeDatabase.
    std::copy(c.date.begin(), c.date.end(), man.begin() + 11);
    fixture.writeDatabase();
    fixture.writeIndex(line.index);
    fixture.console.line(std::to_string(line.man(2))).keys("Y");
    fixture.console.line(std::to_string(line.man(1))).keys("Y");
    fixture.console.keys("D").line("T");
    EXPECT_EQ(fixture.runChart(), ChartOutcome::Printed);
    const std::vector<std::string> lines = linesOf(fixture.fileBytes("DESCDAT.TXT"));
    const auto ancestor = std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
      return line.starts_with("     1> ");
    });
    // Stops the test before the line after the name is read if the ancestor is missing or is the
    // last line.
    ASSERT_LT(ancestor + 1, lines.end());
    EXPECT_EQ(ancestor[1], c.bornLine);
  }
}

TEST_F(DescendantEntries, ThirteenGenerationsCrossGenerationTenOnDisk) {
  const FatherLine line = buildFatherLine(bench.paf, 13);
  bench.writeDatabase();
  bench.writeIndex(line.index);
  chartToDisk(line.man(13), line.man(1));
  const std::string disk = bench.fileBytes("DESCDAT.TXT");
  expectGolden("descendant/thirteen_generations.DESCDAT.TXT", disk);
  // From generation 10 the labels move one column to the right.
  EXPECT_EQ(lineWith(disk, "     9> "), "     9> George  MILLER  (9)");
  EXPECT_EQ(lineWith(disk, "     10> "), "     10> James Peter MILLER  (7)");
  EXPECT_NE(disk.find("     10> James Peter MILLER  (7)\r\n              Born:"),
            std::string::npos);
  EXPECT_NE(disk.find("     9> George  MILLER  (9)\r\n             Born:"), std::string::npos);
}

TEST_F(DescendantEntries, APrintedChartBreaksPagesBetweenGenerations) {
  const FatherLine line = buildFatherLine(bench.paf, 13);
  bench.writeDatabase();
  bench.writeIndex(line.index);
  bench.console.line(std::to_string(line.man(13))).keys("Y");
  bench.console.line(std::to_string(line.man(1))).keys("Y");
  // The special key answers the printer prompt, which accepts more than ordinary characters.
  bench.console.keys("p").line("Thirteen generations of Millers").specialKey();
  EXPECT_EQ(bench.runChart(), ChartOutcome::Printed);
  expectGolden("descendant/thirteen_generations.printer", bench.printerStream());
}

// Title 5 lines, an entry with its spouse 9, one without 4: the page is full only
// when more than 52 lines stand on it before the next generation starts.
TEST_F(DescendantEntries, TheFormFeedComesOnlyOnceMoreThan52LinesAreOnThePage) {
  struct Case {
    int generations;
    std::set<int> withoutWife;
    std::size_t formFeeds;
    const char* afterFormFeed;
  };
  // withoutWife counts from the youngest man, the chart from the oldest. The test for a full page
  // comes before a generation starts, so the last one is not in the sum. With 9 generations, men 9
  // to 7 have wives and 6 to 2 do not: 52 lines, no form feed. With 8, men 8 to 5 have wives and 4
  // to 2 do not: 5 + 4 * 9 + 3 * 4 = 53, so Thomas starts a new page after five blank lines.
  for (const Case& c : {Case{9, {2, 3, 4, 5, 6}, 0, ""},  // 5 + 3 * 9 + 5 * 4 = 52
                        Case{8, {2, 3, 4}, 1, "\r\n\r\n\r\n\r\n\r\n     8> Thomas"}}) {  // 53
    SCOPED_TRACE(c.generations);
    DescendantFixture fixture;
    const FatherLine line = buildFatherLine(fixture.paf, c.generations, c.withoutWife);
    fixture.writeDatabase();
    fixture.writeIndex(line.index);
    fixture.console.line(std::to_string(line.man(c.generations))).keys("Y");
    fixture.console.line("1").keys("Y").keys("P").line("").keys(" ");
    EXPECT_EQ(fixture.runChart(), ChartOutcome::Printed);
    const std::string& bytes = fixture.printer.bytes();
    // Counting stops at the closing sentence, so a form feed sent after it does not affect the
    // result.
    const std::string body = bytes.substr(0, bytes.find(" is the "));
    EXPECT_EQ(std::count(body.begin(), body.end(), '\f'), static_cast<long>(c.formFeeds));
    // Without a form feed there is no following text to compare: find() would return npos, and
    // adding 1 would wrap to the start of the body.
    if (c.formFeeds) {
      EXPECT_EQ(body.substr(body.find('\f') + 1, std::strlen(c.afterFormFeed)), c.afterFormFeed);
    }
  }
}

TEST(MarriagePlace, JoinsOnlyTheLevelsThatAreThere) {
  struct Case {
    const char *level1, *level2, *level3, *place;
  };
  // Level 3 appears only after level 1 or level 2; alone it gives an empty place. A missing level
  // leaves no stray comma: "St Mary" and "England" are joined directly when level 2 is empty.
  for (const Case& c :
       {Case{"St Mary", "York", "England", "St Mary, York, England"},
        Case{"St Mary", "", "England", "St Mary, England"}, Case{"", "York", "", "York"},
        Case{"", "York", "England", "York, England"}, Case{"", "", "England", ""},
        Case{"St Mary", "", "", "St Mary"}, Case{"", "", "", ""}}) {
    EXPECT_EQ(marriagePlace({"", {c.level1, c.level2, c.level3}}), c.place)
        << c.level1 << "|" << c.level2 << "|" << c.level3;
  }
}

}  // namespace
}  // namespace kelbra
