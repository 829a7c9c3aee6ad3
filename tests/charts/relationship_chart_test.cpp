// The relationship chart through the whole program: the menu's H, two picks, the
// chart file; its words for each kind of relation, in either order.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "charts/kin_family.h"
#include "support/golden.h"
#include "support/scenario.h"
#include "support/screen_grid.h"

namespace kelbra {
namespace {

using testing::buildKinFamily;
using testing::expectGolden;
using testing::KinFamily;
using testing::renderScreen;
using testing::Scenario;
using testing::spellOutPrinterBytes;

// Turns the program's CR LF line ends into plain '\n' so that expected texts can be written with
// "\n". Only a '\r' directly before a '\n' is dropped; a lone one, or one that is the last byte,
// stays in the text. The i + 1 test keeps the look ahead inside the vector.
std::string textOf(const std::vector<std::uint8_t>& bytes) {
  std::string text;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
    text += static_cast<char>(bytes[i]);
  }
  return text;
}

// The chart's words with every run of blanks and line ends made one blank, so
// that a sentence reads the same wherever its lines were broken.
std::string flattened(const std::string& text) {
  std::string flat;
  for (const char c : text) {
    const bool blank = c == ' ' || c == '\n';
    // The empty test drops blanks at the very start; a run at the end still leaves one blank. "  a
    // \n   b\n" becomes "a b ".
    if (blank && (flat.empty() || flat.back() == ' ')) continue;
    flat += blank ? ' ' : c;
  }
  return flat;
}

// Queues the answers for one chart and runs nothing: H at the main menu, each RIN with Y to accept
// the person found, then the key for the output. The caller must first queue what leads to the
// main menu, and afterwards the keys that end the program. D is used where RELATION.TXT is read, P
// where the printer is, and B where both are.
void scriptChart(Scenario& s, int first, int second, const char* output) {
  s.console.keys("H");
  s.console.line(std::to_string(first)).keys("Y");
  s.console.line(std::to_string(second)).keys("Y");
  s.console.keys(output);
}

// The chart file of the two persons of the family.
std::string chartOf(int first, int second) {
  // Each call is a complete run in a fresh scenario with the family built anew. RINs taken from
  // another scenario fit here because buildKinFamily is called the same way in both and gives the
  // same numbers.
  Scenario s;
  buildKinFamily(s.paf);
  // Enter takes RIN 1 as the base and the index gets two generations. Many of the pairs asked for
  // lie further apart than that, so the chart has to find its relations beyond what this index
  // holds.
  s.answersForNewIndex("", "2");
  scriptChart(s, first, second, "D");
  s.console.keys("Q").keys("K");
  // EXPECT and not ASSERT, since a fatal assertion needs a function that returns void. After a
  // failed run the text is still returned, and the caller's own checks go on.
  EXPECT_EQ(s.run(), 0);
  return textOf(s.fileBytes("RELATION.TXT"));
}

// One pair and what its chart must say. The first person is the subject of the sentence, so
// swapping the two RINs asks for the opposite word, such as father and son.
struct Case {
  int first, second;
  std::string expected;  // one sentence of the chart, flattened
};

// Gives a person as the chart prints one: named(9, "Bert STONE") is "Bert STONE (RIN 9)". The name
// must already have its surname in capitals.
std::string named(int rin, const std::string& name) {
  return name + " (RIN " + std::to_string(rin) + ")";
}

// Each case is looked up as a substring of its flattened chart. An expected text that ends in a
// full stop also fixes where the sentence ends; one that stops earlier leaves open which ancestors
// the chart names after it.
TEST(RelationshipChart, NamesEachKindOfRelationInEitherOrder) {
  Scenario layout;  // the RINs the family gets
  // This scenario is never run; building the family in it tells the RINs that the same family gets
  // inside chartOf.
  const KinFamily f = buildKinFamily(layout.paf);
  const auto p = named;
  // A couple shares one bracket for both RINs, "(RIN 6 and 7)", so named(), which gives each name
  // its own, cannot build this text.
  const std::string adamEve = "Adam STONE and Eve BROOK (RIN " + std::to_string(f.adam) + " and " +
                              std::to_string(f.eve) + ").";
  // Most relations stand here in both orders because the two directions do not count alike. Ulf is
  // one generation below the shared ancestor and Nora five: he is her 3rd great-uncle, but she is
  // his 2nd great-grandniece, as "grand" takes up one step on her side. The later cases cover
  // relations by marriage, no relation at all, and one person picked twice. For Walt and Lena
  // "Chart printed" must follow at once, so no blood relation is listed, while Io and Iri are
  // spouses and also cousins, and get a numbered way after the marriage.
  const std::vector<Case> cases = {
      {f.bert, f.ian, p(f.bert, "Bert STONE") + " is the father of " + p(f.ian, "Ian STONE") + "."},
      {f.ian, f.bert, p(f.ian, "Ian STONE") + " is the son of " + p(f.bert, "Bert STONE") + "."},
      {f.eve, f.ian, p(f.eve, "Eve BROOK") + " is the grandmother of " + p(f.ian, "Ian STONE")},
      {f.ian, f.eve, p(f.ian, "Ian STONE") + " is the grandson of " + p(f.eve, "Eve BROOK")},
      {f.abe, f.nora,
       p(f.abe, "Abe STONE") + " is the 3rd great-grandfather of " + p(f.nora, "Nora STONE") + "."},
      {f.nora, f.abe,
       p(f.nora, "Nora STONE") + " is the 3rd great-granddaughter of " + p(f.abe, "Abe STONE") +
           "."},
      {f.ian, f.jane,
       p(f.ian, "Ian STONE") + " is the brother of " + p(f.jane, "Jane STONE") +
           ", through Bert STONE and Beth REED (RIN " + std::to_string(f.bert) + " and " +
           std::to_string(f.beth) + ")."},
      {f.jane, f.ian, p(f.jane, "Jane STONE") + " is the sister of " + p(f.ian, "Ian STONE")},
      {f.sib, f.ian, p(f.sib, "Sib STONE") + " is the sibling of " + p(f.ian, "Ian STONE")},
      {f.bert, f.hal,
       p(f.bert, "Bert STONE") + " is the half-brother of " + p(f.hal, "Hal STONE") + ", through " +
           p(f.adam, "Adam STONE") + "."},
      {f.hal, f.bert, p(f.hal, "Hal STONE") + " is the half-brother of " + p(f.bert, "Bert STONE")},
      {f.wes, f.xan,
       p(f.wes, "Wes ASH") + " is the brother of " + p(f.xan, "Xan ASH") + ", through " +
           p(f.vic, "Vic ASH") + "."},
      {f.dora, f.ian,
       p(f.dora, "Dora STONE") + " is the aunt of " + p(f.ian, "Ian STONE") + ", through " +
           adamEve},
      {f.ian, f.dora, p(f.ian, "Ian STONE") + " is the nephew of " + p(f.dora, "Dora STONE")},
      {f.jane, f.carl, p(f.jane, "Jane STONE") + " is the niece of " + p(f.carl, "Carl STONE")},
      {f.hal, f.ian, p(f.hal, "Hal STONE") + " is the half-uncle of " + p(f.ian, "Ian STONE")},
      {f.ulf, f.bert, p(f.ulf, "Ulf STONE") + " is the great-uncle of " + p(f.bert, "Bert STONE")},
      {f.bert, f.ulf, p(f.bert, "Bert STONE") + " is the grandnephew of " + p(f.ulf, "Ulf STONE")},
      {f.ulf, f.ian, p(f.ulf, "Ulf STONE") + " is the 2nd great-uncle of " + p(f.ian, "Ian STONE")},
      {f.ulf, f.nora,
       p(f.ulf, "Ulf STONE") + " is the 3rd great-uncle of " + p(f.nora, "Nora STONE")},
      {f.nora, f.ulf,
       p(f.nora, "Nora STONE") + " is the 2nd great-grandniece of " + p(f.ulf, "Ulf STONE")},
      {f.ian, f.ken,
       p(f.ian, "Ian STONE") + " is the first cousin of " + p(f.ken, "Ken STONE") + ", through " +
           adamEve},
      {f.jane, f.lena,
       p(f.jane, "Jane STONE") + " is the first cousin of " + p(f.lena, "Lena WOOD")},
      {f.nora, f.otto,
       p(f.nora, "Nora STONE") + " is the second cousin of " + p(f.otto, "Otto STONE")},
      {f.nora, f.rita,
       p(f.nora, "Nora STONE") + " is the second cousin twice removed of " +
           p(f.rita, "Rita STONE")},
      {f.rita, f.nora,
       p(f.rita, "Rita STONE") + " is the second cousin twice removed of " +
           p(f.nora, "Nora STONE")},
      {f.ian, f.otto,
       p(f.ian, "Ian STONE") + " is the first cousin once removed of " + p(f.otto, "Otto STONE")},
      {f.ian, f.max,
       p(f.ian, "Ian STONE") + " is the half-first cousin of " + p(f.max, "Max STONE") +
           ", through " + p(f.adam, "Adam STONE") + "."},
      {f.walt, f.ian,
       p(f.walt, "Walt FROST") + " is the husband of the first cousin of " + p(f.ian, "Ian STONE") +
           "."},
      {f.ian, f.walt,
       p(f.ian, "Ian STONE") + " is the first cousin of the wife of " + p(f.walt, "Walt FROST") +
           "."},
      {f.zed, f.ian,
       "No common ancestor within 53 generations " + p(f.zed, "Zed CRANE") + " and " +
           p(f.ian, "Ian STONE") +
           " are not related by blood, nor through the marriage of either."},
      {f.ian, f.ian, p(f.ian, "Ian STONE") + " is both the first and the second person."},
      {f.walt, f.lena,
       p(f.walt, "Walt FROST") + " is the husband of " + p(f.lena, "Lena WOOD") +
           ". Chart printed"},
      {f.lena, f.walt,
       p(f.lena, "Lena WOOD") + " is the wife of " + p(f.walt, "Walt FROST") + ". Chart printed"},
      {f.io, f.iri,
       p(f.io, "Io KAY") + " is the husband of " + p(f.iri, "Iri RAY") + ". 1. " +
           p(f.io, "Io KAY") + " is the first cousin of " + p(f.iri, "Iri RAY")},
  };
  for (const Case& c : cases) {
    const std::string chart = chartOf(c.first, c.second);
    // A failure shows the chart with its own line breaks, not the flattened text that was
    // searched, and the loop goes on to the remaining pairs.
    EXPECT_NE(flattened(chart).find(c.expected), std::string::npos)
        << "RIN " << c.first << " and RIN " << c.second << ": expected\n"
        << c.expected << "\nin\n"
        << chart;
  }
}

// Ian and Ken share both Adam and Eve, yet a couple counts as one way. So neither the sentence
// that counts the ways nor a second numbered entry may appear.
TEST(RelationshipChart, OneRelationHasNoCountOfWays) {
  Scenario layout;
  const KinFamily f = buildKinFamily(layout.paf);
  const std::string chart = flattened(chartOf(f.ian, f.ken));
  EXPECT_EQ(chart.find("related in"), std::string::npos) << chart;
  EXPECT_EQ(chart.find("2. "), std::string::npos) << chart;
}

// Cid and Deb have all four grandparents in common, which makes two couples and thus two ways. The
// positions found are not compared with each other; the numbers "1. " and "2. " within the texts
// fix which couple comes first.
TEST(RelationshipChart, DoubleFirstCousinsAreRelatedThroughBothCouples) {
  Scenario layout;
  const KinFamily f = buildKinFamily(layout.paf);
  const std::string chart = flattened(chartOf(f.cid, f.deb));
  const std::string cid = named(f.cid, "Cid HART");
  const std::string deb = named(f.deb, "Deb HART");
  EXPECT_NE(chart.find(cid + " and " + deb + " are related in 2 ways."), std::string::npos)
      << chart;
  const std::size_t first = chart.find("1. " + cid + " is the first cousin of " + deb +
                                       ", through Gil HART and Gia ROSE");
  const std::size_t second = chart.find("2. " + cid + " is the first cousin of " + deb +
                                        ", through Hugo BELL and Hel GRAY");
  EXPECT_NE(first, std::string::npos) << chart;
  EXPECT_NE(second, std::string::npos) << chart;
}

// Nel's parents are first cousins, and so are Oz's: Nel and Oz are first cousins
// through their mothers' parents and second cousins through their fathers'
// grandparents, who are their mothers' grandparents too.
TEST(RelationshipChart, ACollapsedPedigreeGivesTheNearerWayFirstAndCountsTheLines) {
  Scenario layout;
  const KinFamily f = buildKinFamily(layout.paf);
  // Dan and Di are two generations above both persons, which gives first cousins; Al and El are
  // three above by the fathers' side, which gives second cousins. The smaller distance must be
  // numbered 1.
  const std::string chart = flattened(chartOf(f.nel, f.oz));
  const std::string nel = named(f.nel, "Nel KAY");
  const std::string oz = named(f.oz, "Oz KAY");
  EXPECT_NE(chart.find(nel + " and " + oz + " are related in 2 ways."), std::string::npos) << chart;
  EXPECT_NE(
      chart.find("1. " + nel + " is the first cousin of " + oz + ", through Dan RAY and Di KAY"),
      std::string::npos)
      << chart;
  EXPECT_NE(
      chart.find("2. " + nel + " is the second cousin of " + oz + ", through Al KAY and El LEE"),
      std::string::npos)
      << chart;
  // Al and El reach Nel by two lines, through her father and her mother; the
  // one shown comes through her father, whose parents are no common ancestors.
  EXPECT_NE(chart.find("In the ancestry of " + nel +
                       ": numbers 8 and 9, the father's father's "
                       "parents; 2 lines, the shortest shown:"),
            std::string::npos)
      << chart;
}

// In Ahnentafel numbering the person is 1, and the father of n is 2n and the mother 2n + 1. Three
// steps up through fathers from Nora give 2, 4, 8, with 9 as the wife of 8; five steps from Rita
// give 32 and 33. Second cousin comes from the shorter line, 3 - 1 = 2, and twice removed from the
// difference, 5 - 3 = 2.
TEST(RelationshipChart, TheLinesDownGiveEachGenerationWithTheAhnentafelNumbers) {
  Scenario layout;
  const KinFamily f = buildKinFamily(layout.paf);
  const std::string chart = chartOf(f.nora, f.rita);
  // Compared without flattening, so line breaks, indents and the blank lines between the parts are
  // checked too. A line may break inside a bracket, as "(RIN" and "31)" do here.
  const std::string expected =
      "1. Nora STONE (RIN 25) is the second cousin twice removed of Rita STONE (RIN\n"
      "   31), through Adam STONE and Eve BROOK (RIN 6 and 7).\n"
      "\n"
      "   In the ancestry of Nora STONE (RIN 25): numbers 8 and 9, the father's\n"
      "   father's parents:\n"
      "     Adam STONE (RIN 6), 1830-1900, and Eve BROOK (RIN 7), 1832-1902\n"
      "     Bert STONE (RIN 9), 1855-1925\n"
      "     Ian STONE (RIN 14), 1880-1950\n"
      "     Nora STONE (RIN 25), 1905-\n"
      "   In the ancestry of Rita STONE (RIN 31): numbers 32 and 33, the father's\n"
      "   father's father's father's parents:\n"
      "     Adam STONE (RIN 6), 1830-1900, and Eve BROOK (RIN 7), 1832-1902\n"
      "     Carl STONE (RIN 10), 1857-1927\n"
      "     Ken STONE (RIN 18), 1883-1953\n"
      "     Otto STONE (RIN 27), 1908-\n"
      "     Paul STONE (RIN 29), 1935-\n"
      "     Rita STONE (RIN 31), 1960-\n"
      "\n"
      "Chart printed by KELBRA.EXE";
  // The expected text has its RINs written out. Should the family ever be numbered differently,
  // the test stops here with the plain cause instead of a long mismatch of text.
  ASSERT_EQ(f.nora, 25);
  ASSERT_EQ(f.rita, 31);
  EXPECT_NE(chart.find(expected), std::string::npos) << chart;
}

// Both outputs of a double relationship; the descent index stays as it was.
TEST(RelationshipChart, DoubleFirstCousinsOnBothOutputsLeaveTheIndexAsItWas) {
  Scenario s;
  const KinFamily f = buildKinFamily(s.paf);
  // The first run only makes the index and quits from the main menu. No chart is made in it, so
  // the K that follows Q in the runs with a chart is not queued.
  s.answersForNewIndex(std::to_string(f.cid), "3");
  s.console.keys("Q");
  ASSERT_EQ(s.run(), 0);
  const std::vector<std::uint8_t> index = s.fileBytes("kelbra.idx");
  // Three generations from Cid are 1 + 2 + 4 = 7 persons, at 12 bytes each: 84 bytes. This makes
  // sure there is a full index to compare before the second run begins.
  ASSERT_EQ(index.size(), 7u * 12);

  // The second run gets the same database and a copy of the finished index in its own folder. The
  // copy has to be there before run(), as the answer E after the data path goes on with an
  // existing index and no base or generations are asked for.
  Scenario again;
  again.paf = s.paf;
  std::filesystem::copy(s.folder() / "kelbra.idx", again.folder() / "kelbra.idx");
  again.console.line(again.dataPath()).keys("E");
  scriptChart(again, f.cid, f.deb, "B");
  again.console.keys("Q").keys("K");
  EXPECT_EQ(again.run(), 0);
  expectGolden("relationship/double_first_cousins.RELATION.TXT",
               textOf(again.fileBytes("RELATION.TXT")));
  expectGolden("relationship/double_first_cousins.printer",
               spellOutPrinterBytes(again.printer.bytes()));
  // Byte for byte the same as before the chart, so making a chart may read the index but must not
  // change it.
  EXPECT_EQ(again.fileBytes("kelbra.idx"), index);
}

TEST(RelationshipChart, ALongChartIsPrintedOnNumberedPagesOfAtMostFiftySixLines) {
  Scenario s;
  testing::addLineOfFathers(s.paf, 60);
  s.answersForNewIndex("", "1");
  // RIN 53 is 52 steps above RIN 1, that is, the 53rd generation when RIN 1 counts as the first.
  // Two of the steps are used up by "grandfather", which leaves 52 - 2 = 50 for the "50th great-".
  scriptChart(s, 53, 1, "P");
  s.console.keys("Q").keys("K");
  EXPECT_EQ(s.run(), 0);
  const std::string printed = s.printer.bytes();
  EXPECT_NE(printed.find(" is the 50th great-grandfather of "), std::string::npos) << printed;
  // A form feed opens a new piece and is kept as its first character. There is thus one piece more
  // than there are form feeds, and the text before the first one is pages[0].
  std::vector<std::string> pages{""};
  for (std::size_t at = 0; at < printed.size(); ++at) {
    if (printed[at] == '\f') pages.emplace_back();
    pages.back() += printed[at];
  }
  // Must be fatal, because pages[1] is read right after it.
  ASSERT_EQ(pages.size(), 3u);  // two pages and the closing's form feed
  EXPECT_NE(pages[1].find(std::string(35, ' ') + "Page 2 \r\n"), std::string::npos) << pages[1];
  for (const std::string& page : pages) {
    EXPECT_LE(std::count(page.begin(), page.end(), '\n'), 57) << page;
  }
  // Every person of the line is printed in order, down to RIN 1. (Their given
  // names are numbers, which a name piece never shows.)
  std::size_t from = 0;
  // Each search starts where the last match was found, so a person printed out of order is missed
  // and fails the test. The five blanks in front and the line end behind select the lines of the
  // list and not the sentence at the top, and the closing bracket keeps RIN 5 from matching RIN
  // 53.
  for (int rin = 53; rin >= 1; --rin) {
    const std::string number = std::to_string(rin);
    const std::size_t at = printed.find("     LINE (RIN " + number + ")\r\n", from);
    ASSERT_NE(at, std::string::npos) << rin;
    from = at;
  }
}

// Two women as a couple: the one in the husband's place of the marriage is still
// the child's mother in the words, and the Ahnentafel number keeps the place.
TEST(RelationshipChart, PathWordsNameEachAncestorBySexWhateverThePlace) {
  Scenario s;
  const int gran = s.paf.person(testing::personOf("Ek", "Gun", "", 'F'));
  const int mia = s.paf.person(testing::personOf("Ek", "Mia", "", 'F'));
  const int eva = s.paf.person(testing::personOf("Lind", "Eva", "", 'F'));
  const int jo = s.paf.person(testing::personOf("Ek", "Jo", "", '?'));
  // Gun is the only partner of her marriage, with 0 in the husband's place, and stands in the
  // wife's place. Mia, her daughter, then takes the husband's place in the marriage that Jo comes
  // from.
  s.paf.parents(mia, s.paf.marriage(0, gran));
  s.paf.parents(jo, s.paf.marriage(mia, eva));
  s.answersForNewIndex("", "1");
  scriptChart(s, gran, jo, "D");
  s.console.keys("Q").keys("K");
  EXPECT_EQ(s.run(), 0);
  const std::string chart = flattened(textOf(s.fileBytes("RELATION.TXT")));
  EXPECT_NE(chart.find(named(gran, "Gun EK") + " is the grandmother of " + named(jo, "Jo EK")),
            std::string::npos)
      << chart;
  // Mia has number 2 by her place and her mother Gun 2 * 2 + 1 = 5. Going by the numbers alone, 5
  // would read "the father's mother"; the words follow Mia's sex instead.
  EXPECT_NE(chart.find("In the ancestry of " + named(jo, "Jo EK") +
                       ": number 5, the mother's "
                       "mother:"),
            std::string::npos)
      << chart;
}

// Without years the couple's names are joined by "and" alone.
TEST(RelationshipChart, ACoupleWithoutYearsStandsWithoutAComma) {
  Scenario s;
  const int father = s.paf.person(testing::personOf("Ek", "Bo"));
  const int mother = s.paf.person(testing::personOf("Ek", "Ia", "", 'F'));
  const int marriage = s.paf.marriage(father, mother);
  const int first = s.paf.person(testing::personOf("Ek", "Al"));
  const int second = s.paf.person(testing::personOf("Ek", "Cy"));
  s.paf.parents(first, marriage);
  s.paf.parents(second, marriage);
  s.answersForNewIndex("", "1");
  scriptChart(s, first, second, "D");
  s.console.keys("Q").keys("K");
  EXPECT_EQ(s.run(), 0);
  const std::string chart = textOf(s.fileBytes("RELATION.TXT"));
  // The text is not flattened, since the line starts and ends matter: nothing may stand between a
  // RIN's bracket and " and " or the line end. With years the same line has commas, as in "Adam
  // STONE (RIN 6), 1830-1900, and Eve BROOK".
  EXPECT_NE(chart.find("\n     " + named(father, "Bo EK") + " and " + named(mother, "Ia EK") +
                       "\n     " + named(first, "Al EK") + "\n"),
            std::string::npos)
      << chart;
}

// A header that claims more persons than the file holds: one beyond its end is
// no one, without names, dates or parents; the surname is missing, as the
// other charts show it.
TEST(RelationshipChart, APersonBeyondTheFileIsNoOneAndRelatedToNoOne) {
  Scenario s;
  testing::addLineOfFathers(s.paf, 2);
  // Two persons are in the file, but the header now claims far more than 70000, so the RIN picked
  // below lies within the claimed range and beyond the stored persons.
  s.paf.setHighestRinText("9999999999");
  s.answersForNewIndex("", "1");
  scriptChart(s, 70000, 1, "D");
  s.console.keys("Q").keys("K");
  EXPECT_EQ(s.run(), 0);
  const std::string chart = flattened(textOf(s.fileBytes("RELATION.TXT")));
  // Flattening joins the two heading lines and the verdict into one run of text, so this also
  // checks that they follow each other directly.
  EXPECT_NE(
      chart.find("First person: ________ (RIN 70000) Second person: LINE (RIN 1) No common "
                 "ancestor within 53 generations ________ (RIN 70000) and LINE (RIN 1) are not"),
      std::string::npos)
      << chart;
}

TEST(RelationshipChart, TheMainMenuOffersItOnItsSecondRow) {
  Scenario s;
  testing::addLineOfFathers(s.paf, 2);
  s.answersForNewIndex("", "1");
  // The small letter must open the chart as well as the H that scriptChart types.
  s.console.keys("h");
  // N takes neither the file nor the printer, so the chart is seen on the screen alone and
  // RELATION.TXT must not exist afterwards.
  s.console.line("2").keys("Y").line("1").keys("Y").keys("N");
  s.console.keys("Q").keys("K");
  EXPECT_EQ(s.run(), 0);
  EXPECT_FALSE(s.hasFile("RELATION.TXT"));
  // The chart as it stands at the end-of-run question.
  const std::string screen = renderScreen(s.console.screenAtWait(s.console.waits() - 1), false);
  EXPECT_NE(screen.find("1. LINE (RIN 2) is the father of LINE (RIN 1)."), std::string::npos)
      << screen;
}

}  // namespace
}  // namespace kelbra
