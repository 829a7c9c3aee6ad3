#include "import/gedcom_import.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "imported_database.h"

namespace kelbra::import {
namespace {

using testing::expectFoundByNameSearch;
using testing::gedcomOf;
using testing::ImportedDatabase;

// Each case is one person, so all the name rules share a single import and the loss counts below
// are sums over the table. A name without slashes is all given names, and a missing surname is
// charted as eight underscores. SURN and GIVN supply the name where NAME itself is empty, and of
// two NAME lines the first counts.
TEST(GedcomImport, NamesBecomeSurnameAndTwoGivenNames) {
  const struct {
    const char* name;
    const char* expected;
  } cases[] = {
      {"1 NAME John William /Smith/", "SMITH, John William"},
      {"1 NAME John William Henry /Smith/ Jr.", "SMITH, John William"},
      {"1 NAME   John   /  van der Berg  /", "VAN DER BERG, John"},
      {"1 NAME /Smith/", "SMITH"},
      {"1 NAME John /Smith", "SMITH, John"},
      {"1 NAME Mary Ann", "________, Mary Ann"},
      {"1 NAME //\n2 SURN Jones\n2 GIVN Anne Marie", "JONES, Anne Marie"},
      {"1 NAME\n2 GIVN Carl, Gustav\n2 SURN Berg", "BERG, Carl Gustav"},
      {"1 NAME Eve /Adams/\n1 NAME Evelyn /Other/", "ADAMS, Eve"},
      {"1 NAME Bartholomew-Maximilian /Featherstonehaughs-Cholmondeley/",
       "FEATHERSTONEHAUGH, Bartholomew-Maxim"},
      {"1 NAME Jo\n2 CONC hn /Sm\n2 CONC ith/", "SMITH, John"},
      {"1 _AKA Someone /Else/\n1 NAME Ann /Lee/", "LEE, Ann"},
      {"1 SEX F", "________"},
      {"1 NAME Lt. Cmndr. Joseph /Allen/ jr.\n2 NPFX Lt. Cmndr.\n2 GIVN Joseph", "ALLEN, Joseph"},
      {"1 NAME Dr Ann Lee /Hu/\n2 NPFX Prof.", "HU, Dr Ann"},
  };
  std::string records;
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    // Case i gets the id and the person number i + 1; the checks below rely on that to find it
    // again.
    records += "0 @I" + std::to_string(i + 1) + "@ INDI\n" + cases[i].name + "\n";
  }
  const ImportedDatabase db(gedcomOf(records));
  // Stops the test if a record was dropped or added, because the loop below would then compare the
  // wrong persons.
  ASSERT_EQ(db.persons(), static_cast<int>(std::size(cases)));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(db.chartName(static_cast<int>(i) + 1), cases[i].expected) << cases[i].name;
  }
  // Henry in the second case and Lee in the last one: "Dr" takes the first of the two places
  // there, since the NPFX "Prof." does not match the text of the NAME.
  EXPECT_EQ(db.losses().count(Loss::GivenNamesBeyondSecond), 2);
  EXPECT_EQ(db.losses().count(Loss::NameSuffixes), 2);
  // Two cases carry an NPFX, but only one prefix is counted.
  EXPECT_EQ(db.losses().count(Loss::NamePrefixes), 1);
  // Both pieces of one person: Featherstonehaughs-Cholmondeley and Bartholomew-Maximilian are each
  // cut to 17 characters.
  EXPECT_EQ(db.losses().count(Loss::PiecesCut), 2);
  expectFoundByNameSearch(db);
}

// Crosses 13 surnames with 8 given names and uses the same words as places, so that names and
// places with equal keys compete for the same pieces while the search must still lead to the
// number each person holds.
TEST(GedcomImport, EachDistinctPieceIsStoredOnceAndEveryPersonIsFoundBySurnameAndGivenName) {
  std::string records;
  const char* surnames[] = {"Smith", "Jones",  "Zander",  "Abel",   "Name",    "NAMES",     "Nam",
                            "smith", "O'Neil", "Ødegård", "Müller", "Mueller", "de la Cruz"};
  const char* givens[] = {"John", "Mary", "JOHN", "Zoë", "Émile", "Anna", "ANNA", "anna"};
  int rin = 0;
  for (const char* surname : surnames) {
    for (const char* given : givens) {
      // Persons are numbered surname by surname, eight to each: the persons of surname index s
      // begin at 1 + s * 8. The checks below compute their numbers from this.
      records += "0 @I" + std::to_string(++rin) + "@ INDI\n1 NAME " + given + " Paul /" + surname +
                 "/\n1 BIRT\n2 PLAC " + surname + ", " + given + "\n";
    }
  }
  const ImportedDatabase db(gedcomOf(records));
  expectFoundByNameSearch(db);
  // Equal keys share the first spelling: the search finds everybody under it.
  EXPECT_EQ(db.person(1).surname(), db.person(1 + 7 * 8).surname());  // Smith, smith
  // Person 3 was written as JOHN, but John came first with the same key.
  EXPECT_EQ(db.given1(3), "John");
  // For each surname, JOHN, ANNA and anna take an earlier spelling, which makes 39. The eight
  // persons named smith add nothing, because the chart shows SMITH for either spelling.
  EXPECT_EQ(db.losses().count(Loss::RespelledNames), 13 * 3);
  // A place keeps its own spelling, and "Paul" is stored once.
  EXPECT_EQ(db.piece(db.person(1 + 7 * 8).birthPlace(1)), "smith");
  // After the loops rin is 104, the last person, so this compares both ends of the file.
  EXPECT_EQ(db.person(1).secondGivenName(), db.person(rin).secondGivenName());
}

// The search key drops a final accented letter: "Jos" and "José" meet there, and
// the second takes the first's spelling. A change the chart would not show in its
// capitals is no loss.
TEST(GedcomImport, SurnamesWhoseKeysMeetAreCountedWhenTheChartShowsTheChange) {
  // The bytes C3 A9 and C3 89 are é and É in UTF-8. The four surnames are José, Jos, JOSÉ and
  // Jose, in that order.
  const ImportedDatabase db(
      gedcomOf("0 @I1@ INDI\n1 NAME Ann /Jos\xC3\xA9/\n0 @I2@ INDI\n1 NAME Ann /Jos/\n"
               "0 @I3@ INDI\n1 NAME Ann /JOS\xC3\x89/\n0 @I4@ INDI\n1 NAME Ann /Jose/\n"));
  EXPECT_EQ(db.person(2).surname(), db.person(1).surname());
  EXPECT_EQ(db.person(3).surname(), db.person(1).surname());
  // The plain e of Jose is no accented letter, so it stays in the key and the surname gets a piece
  // of its own.
  EXPECT_NE(db.person(4).surname(), db.person(1).surname());
  // In code page 437 the byte 90 hex is É, so the person written as Jos is now charted as JOSÉ.
  EXPECT_EQ(db.chartName(2), "JOS\x90, Ann");
  // Only Jos changes visibly. JOSÉ is stored as José too, but its capitals are the same.
  EXPECT_EQ(db.losses().count(Loss::RespelledNames), 1);
  expectFoundByNameSearch(db);
}

// Programs that write surnames in capitals: a first given name with the key of an
// earlier surname keeps its own spelling, since the charts show a surname in
// capitals whichever spelling it has. A spelling a chart shows already stays.
TEST(GedcomImport, AGivenNameIsNotShownInTheCapitalsOfAnEarlierSurname) {
  // The nine persons cover three situations: a surname that only differs in capitals from a later
  // given name, a surname that differs in an accent, and a place that has already fixed a
  // spelling.
  const ImportedDatabase db(gedcomOf(
      "0 @I1@ INDI\n1 NAME Anna /MARTIN/\n0 @I2@ INDI\n1 NAME Martin /LUTHER/\n"
      "0 @I3@ INDI\n1 NAME Thomas /THOMAS/\n0 @I4@ INDI\n1 NAME Mary /THOMAS/\n"
      "0 @I5@ INDI\n1 NAME Ann /Dub\xC3\xA9/\n0 @I6@ INDI\n1 NAME Dub /Lee/\n"
      "0 @I7@ INDI\n1 NAME Ann /Lee/\n1 BIRT\n2 PLAC HOPE\n0 @I8@ INDI\n1 NAME Bob /HOPE/\n"
      "0 @I9@ INDI\n1 NAME Hope /Lee/\n"));
  EXPECT_EQ(db.chartName(1), "MARTIN, Anna");
  EXPECT_EQ(db.chartName(2), "LUTHER, Martin");
  EXPECT_EQ(db.chartName(3), "THOMAS, Thomas");
  EXPECT_EQ(db.chartName(4), "THOMAS, Mary");
  // Surname and given name share one piece even so. It has to be spelled Martin, which serves
  // both, because the surname is put in capitals only when charted.
  EXPECT_EQ(db.person(1).surname(), db.person(2).firstGivenName());
  // Dub would show Dubé as DUB: the given name takes the surname's spelling.
  EXPECT_EQ(db.chartName(5), "DUB\x90, Ann");
  // The byte 82 hex is é in code page 437.
  EXPECT_EQ(db.chartName(6), "LEE, Dub\x82");
  // A place shows its spelling: HOPE stays, for the place and the given name.
  EXPECT_EQ(db.piece(db.person(7).birthPlace(1)), "HOPE");
  EXPECT_EQ(db.chartName(9), "LEE, HOPE");
  // Dub became Dubé and Hope became HOPE. Martin and Thomas kept their spelling and are not
  // counted.
  EXPECT_EQ(db.losses().count(Loss::RespelledNames), 2);
  expectFoundByNameSearch(db);
}

// Feeds in 3,000 given names in counting order and 3,000 surnames in scattered order, since input
// that arrives nearly sorted is what makes a plain search tree degenerate into a long chain.
TEST(GedcomImport, TheNameTreeStaysShallow) {
  std::string records;
  for (int i = 0; i < 3000; ++i) {
    // 3001 is a prime that does not divide 7919, so i * 7919 % 3001 differs for each i below 3000:
    // no two persons share a surname, and with the given names there are 6,000 pieces.
    records += "0 @I" + std::to_string(i) + "@ INDI\n1 NAME G" + std::to_string(i) + " /S" +
               std::to_string(i * 7919 % 3001) + "/\n";
  }
  const ImportedDatabase db(gedcomOf(records));
  expectFoundByNameSearch(db);
  // Every path from the root: 6,000 pieces need 13 levels below it in a balanced tree.
  int deepest = 0;
  // The stack holds piece numbers with their distance from the root, which is piece 1 at distance
  // 0. Piece n is read from record n + 1, and a link that is not above zero ends the path.
  std::vector<std::pair<int, int>> open = {{1, 0}};
  while (!open.empty()) {
    const auto [number, depth] = open.back();
    open.pop_back();
    deepest = std::max(deepest, depth);
    const NameRecord record = readName(db.names(), number + 1.0);
    for (int link : {record.lowerLink(), record.higherLink()}) {
      if (link > 0) open.push_back({link, depth + 1});
    }
  }
  EXPECT_LE(deepest, 14);
  // A binary tree that reaches only 11 links below its root holds at most 4,095 pieces, so 6,000
  // need at least 12. A smaller figure would mean the walk had missed part of the tree.
  EXPECT_GE(deepest, 12);
}

TEST(GedcomImport, SexComesFromSexOrTheRoleInAFamily) {
  const ImportedDatabase db(
      gedcomOf("0 @I1@ INDI\n1 SEX M\n0 @I2@ INDI\n1 SEX F\n0 @I3@ INDI\n1 SEX U\n"
               "0 @I4@ INDI\n0 @I5@ INDI\n0 @I6@ INDI\n1 SEX X\n"
               "0 @F1@ FAM\n1 HUSB @I4@\n1 WIFE @I5@\n1 CHIL @I6@\n"));
  // U and X both give a blank. Persons 4 and 5 have no SEX and take theirs from HUSB and WIFE,
  // while being a child, as person 6 is, says nothing about the sex.
  const char expected[] = {'M', 'F', ' ', 'M', 'F', ' '};
  for (int rin = 1; rin <= 6; ++rin) EXPECT_EQ(db.person(rin).sex(), expected[rin - 1]) << rin;
}

TEST(GedcomImport, TheFirstEventWithADateOrPlaceCounts) {
  const ImportedDatabase db(
      gedcomOf("0 @I1@ INDI\n1 BIRT Y\n1 BIRT\n2 PLAC Leeds\n1 BIRT\n2 DATE 1850\n"
               "1 DEAT\n2 DATE 1900\n2 PLAC York, Yorkshire, England, UK\n1 DEAT\n2 DATE 1901\n"
               "0 @I2@ INDI\n1 BIRT\n2 DATE 3 MAR 1820\n2 PLAC , , England\n"
               "1 CHR\n2 DATE 5 MAR 1820\n2 PLAC St Mary\n"));
  EXPECT_EQ(db.birthText(1), "");
  EXPECT_EQ(db.birthPlace(1), "Leeds||");
  EXPECT_EQ(db.deathText(1), " 1900");
  const IndividualRecord first = db.person(1);
  EXPECT_EQ(db.piece(first.deathPlace(1)) + "|" + db.piece(first.deathPlace(2)) + "|" +
                db.piece(first.deathPlace(3)),
            "York|England|UK");
  EXPECT_EQ(db.birthPlace(2), "England||");
  EXPECT_EQ(formatPafDate(db.person(2).secondDate(), kelbra::testing::kTestYear), " 5 Mar 1820");
  EXPECT_EQ(db.losses().count(Loss::PlacesShortened), 1);
  EXPECT_EQ(db.losses().count(Loss::ChristeningPlaces), 1);
}

// A date that is only a phrase, or no date at all, gives nothing to keep: a later
// event of the kind with a date is the one kept.
TEST(GedcomImport, AnEventWhoseDateCannotBeKeptGivesWayToALaterOne) {
  const ImportedDatabase db(gedcomOf(
      "0 @I1@ INDI\n1 BIRT\n2 DATE (in the spring)\n1 BIRT\n2 DATE 2 OCT 1822\n2 PLAC Weston\n"
      "1 DEAT\n2 DATE Deceased\n1 DEAT\n2 DATE ABT 1890\n"
      "0 @I2@ INDI\n1 BIRT\n2 DATE (in the spring)\n2 PLAC Leeds\n1 BIRT\n2 DATE 1850\n"
      "1 DEAT\n2 DATE Deceased\n"));
  EXPECT_EQ(db.birthText(1), " 2 Oct 1822");
  EXPECT_EQ(db.birthPlace(1), "Weston||");
  EXPECT_EQ(db.deathText(1), " Abt  1890");
  // A place makes the event worth keeping, and the last of a kind is read all the same.
  EXPECT_EQ(db.birthText(2), "");
  EXPECT_EQ(db.birthPlace(2), "Leeds||");
  EXPECT_EQ(db.deathText(2), "");
  // Four dates in the text are mere phrases, but only the two of person 2 count, whose events were
  // the ones read. Those of person 1 gave way to later events with real dates.
  EXPECT_EQ(db.losses().count(Loss::UnreadableDates), 2);
}

TEST(GedcomImport, FamiliesLinkSpousesParentsAndTheMarriage) {
  const ImportedDatabase db(
      gedcomOf("0 @I1@ INDI\n1 NAME Adam /Smith/\n1 SEX M\n1 FAMS @F2@\n1 FAMS @F1@\n"
               "0 @I2@ INDI\n1 NAME Eve /Jones/\n1 SEX F\n1 FAMS @F1@\n"
               "0 @I3@ INDI\n1 NAME Cain /Smith/\n1 FAMC @F1@\n"
               "0 @I4@ INDI\n1 NAME Abel /Smith/\n"
               "0 @I5@ INDI\n1 NAME Lilith /Other/\n"
               "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 CHIL @I3@\n1 CHIL @I4@\n"
               "1 MARR\n2 DATE 1 JAN 1800\n2 PLAC Eden, East\n"
               "0 @F2@ FAM\n1 HUSB @I1@\n1 WIFE @I5@\n"));
  // The first FAMS: F2; further ones are counted.
  EXPECT_EQ(db.person(1).ownMarriage(), 2);
  EXPECT_EQ(db.person(2).ownMarriage(), 1);
  EXPECT_EQ(db.person(5).ownMarriage(), 2);  // no FAMS: the family that names her
  EXPECT_EQ(db.losses().count(Loss::FurtherMarriages), 1);
  EXPECT_EQ(db.person(3).parentsMarriage(), 1);
  EXPECT_EQ(db.person(4).parentsMarriage(), 1);  // no FAMC: the family that lists him
  EXPECT_EQ(db.person(1).parentsMarriage(), 0);
  const MarriageRecord marriage = db.marriage(1);
  EXPECT_EQ(marriage.husbandRin(), 1);
  EXPECT_EQ(marriage.wifeRin(), 2);
  EXPECT_EQ(formatPafDate(marriage.date(), kelbra::testing::kTestYear), " 1 Jan 1800");
  EXPECT_EQ(db.piece(marriage.place(1)) + "|" + db.piece(marriage.place(2)), "Eden|East");
  EXPECT_EQ(db.marriage(2).wifeRin(), 5);
  EXPECT_EQ(db.deepest().rin, 3);
  EXPECT_EQ(db.deepest().generations, 2);
}

TEST(GedcomImport, AFamilyWithoutHusbandOrWifeTakesThemFromTheirFams) {
  const ImportedDatabase db(
      gedcomOf("0 @I1@ INDI\n1 SEX M\n1 FAMS @F1@\n0 @I2@ INDI\n1 SEX F\n1 FAMS @F1@\n"
               "0 @I3@ INDI\n1 FAMC @F1@\n1 SEX M\n1 FAMS @F2@\n0 @I4@ INDI\n1 SEX M\n1 FAMS @F2@\n"
               "0 @I5@ INDI\n1 FAMS @F3@\n"
               "0 @F1@ FAM\n1 CHIL @I3@\n0 @F2@ FAM\n1 HUSB @I4@\n0 @F3@ FAM\n"));
  EXPECT_EQ(db.marriage(1).husbandRin(), 1);
  EXPECT_EQ(db.marriage(1).wifeRin(), 2);
  EXPECT_EQ(db.person(1).ownMarriage(), 1);
  EXPECT_EQ(db.person(3).parentsMarriage(), 1);
  EXPECT_EQ(db.marriage(2).husbandRin(), 4);  // named by HUSB: the FAMS of I3 changes nothing
  EXPECT_EQ(db.marriage(2).wifeRin(), 0);
  EXPECT_EQ(db.marriage(3).husbandRin(), 0);  // without a sex, no role to fill
  EXPECT_EQ(db.marriage(3).wifeRin(), 0);
  EXPECT_EQ(db.deepest().rin, 3);
}

// A marriage record holds one husband and one wife: a second is counted, not lost
// in silence.
TEST(GedcomImport, AFamilyWithTwoHusbandsOrTwoWivesKeepsTheFirstOfEachAndCountsTheOther) {
  const ImportedDatabase db(
      gedcomOf("0 @I1@ INDI\n1 SEX F\n0 @I2@ INDI\n1 SEX F\n0 @I3@ INDI\n0 @I4@ INDI\n1 SEX M\n"
               "0 @F1@ FAM\n1 WIFE @I1@\n1 WIFE @I2@\n1 CHIL @I3@\n"
               "0 @F2@ FAM\n1 HUSB @I4@\n1 HUSB @VOID@\n1 WIFE @I2@\n"));
  // The second wife is not moved into the empty husband's place.
  EXPECT_EQ(db.marriage(1).husbandRin(), 0);
  EXPECT_EQ(db.marriage(1).wifeRin(), 1);
  EXPECT_EQ(db.person(3).parentsMarriage(), 1);
  EXPECT_EQ(db.marriage(2).husbandRin(), 4);
  // Only I2 in F1 counts. The VOID pointer in F2 stands for nobody, so it is no second husband.
  EXPECT_EQ(db.losses().count(Loss::FurtherPartners), 1);
}

// A link the family's own record denies would chart a person as another
// couple's husband or child.
TEST(GedcomImport, AFamsOrFamcToAFamilyWithoutThePersonIsWarnedAboutAndLeftOut) {
  const std::string gedcom = gedcomOf(
      "0 @I1@ INDI\n1 NAME Anna /Berg/\n1 SEX F\n1 FAMS @F1@\n"  // lines 5-8
      "0 @I2@ INDI\n1 NAME Carl /Holm/\n1 SEX M\n1 FAMS @F1@\n"  // 9-12
      "0 @I3@ INDI\n1 NAME Otto /Lund/\n1 SEX M\n"               // 13-15
      "1 FAMS @F1@\n"                                            // 16: F1 has a husband
      "1 FAMS @F2@\n"                                            // 17: F2 has him
      "0 @I4@ INDI\n1 NAME Ida /Holm/\n1 FAMC @F1@\n"            // 18-20
      "0 @I5@ INDI\n1 NAME Eva /Holm/\n1 FAMC @F1@\n"            // 21-23: not a child of F1
      "0 @I6@ INDI\n1 NAME Jon /Lund/\n1 FAMC @F2@\n"            // 24-26: F2 lists no child
      "0 @F1@ FAM\n1 HUSB @I2@\n1 WIFE @I1@\n1 CHIL @I4@\n"
      "0 @F2@ FAM\n1 HUSB @I3@\n");
  const ImportedDatabase db(gedcom);
  std::vector<std::pair<std::size_t, std::string>> warnings;
  for (const auto& warning : db.result().warnings) {
    warnings.emplace_back(warning.lineNumber, warning.text);
  }
  const std::vector<std::pair<std::size_t, std::string>> expected = {
      {16, "FAMS @F1@ names a family that does not have the person as husband or wife; left out"},
      {23, "FAMC @F1@ names a family that does not have the person as a child; left out"},
  };
  EXPECT_EQ(warnings, expected);
  EXPECT_EQ(db.losses().count(Loss::MismatchedLinks), 2);
  EXPECT_EQ(db.losses().count(Loss::FurtherMarriages), 0);
  EXPECT_EQ(db.person(3).ownMarriage(), 2);
  EXPECT_EQ(db.marriage(1).husbandRin(), 2);
  EXPECT_EQ(db.person(4).parentsMarriage(), 1);
  EXPECT_EQ(db.person(5).parentsMarriage(), 0);
  EXPECT_EQ(db.person(6).parentsMarriage(), 2);
}

TEST(GedcomImport, BrokenReferencesAreWarnedAboutWithTheirLineAndLeftOut) {
  const std::string gedcom = gedcomOf(
      "0 @I1@ INDI\n"      // line 5
      "1 FAMC @F9@\n"      // 6
      "1 FAMC @F1@\n"      // 7
      "1 FAMS @F8@\n"      // 8
      "0 @F1@ FAM\n"       // 9
      "1 HUSB @I7@\n"      // 10
      "1 WIFE @I1@\n"      // 11
      "1 CHIL @I6@\n"      // 12
      "1 HUSB @VOID@\n");  // 13: GEDCOM 7's pointer to nobody is no fault
  const ImportedDatabase db(gedcom);
  // Plain pairs let one comparison check number, order and text of all the warnings, and print
  // both lists if they differ.
  std::vector<std::pair<std::size_t, std::string>> warnings;
  for (const auto& warning : db.result().warnings) {
    warnings.emplace_back(warning.lineNumber, warning.text);
  }
  const std::vector<std::pair<std::size_t, std::string>> expected = {
      {6, "FAMC @F9@ names no family; left out"},
      {8, "FAMS @F8@ names no family; left out"},
      {10, "HUSB @I7@ names no person; left out"},
      {12, "CHIL @I6@ names no person; left out"},
  };
  EXPECT_EQ(warnings, expected);
  EXPECT_EQ(db.losses().count(Loss::BrokenReferences), 4);
  // The broken FAMC @F9@ does not use up the place for the parents: the next FAMC, which resolves,
  // is taken.
  EXPECT_EQ(db.person(1).parentsMarriage(), 1);
  EXPECT_EQ(db.person(1).ownMarriage(), 1);  // as the wife of F1
  EXPECT_EQ(db.marriage(1).husbandRin(), 0);
}

TEST(GedcomImport, APersonMayBeHisOwnAncestor) {
  const ImportedDatabase db(
      gedcomOf("0 @I1@ INDI\n1 FAMC @F1@\n0 @I2@ INDI\n1 FAMC @F2@\n0 @I3@ INDI\n"
               "0 @F1@ FAM\n1 HUSB @I2@\n0 @F2@ FAM\n1 HUSB @I1@\n1 WIFE @I3@\n"));
  EXPECT_EQ(db.person(1).parentsMarriage(), 1);
  EXPECT_EQ(db.person(2).parentsMarriage(), 2);
  EXPECT_EQ(db.deepest().generations, 3);
}

TEST(GedcomImport, RefusesWhatCannotBecomeADatabase) {
  const struct {
    std::string gedcom;
    std::string reason;
    std::size_t line;
  } cases[] = {
      {"", "this is not a GEDCOM file: it has no HEAD and no INDI record", 0},
      {"PK\x03\x04 binary\n0 HEAD\n", "the file holds no person (no INDI record)", 0},
      {"Dear cousin,\nhere is the tree.\n",
       "this is not a GEDCOM file: it does not begin with a "
       "level number",
       1},
      {gedcomOf("0 @F1@ FAM\n"), "the file holds no person (no INDI record)", 0},
  };
  for (const auto& c : cases) {
    try {
      importGedcom(c.gedcom);
      // Reached only if nothing was thrown; without it a file wrongly accepted would pass
      // unnoticed.
      ADD_FAILURE() << "imported: " << c.gedcom;
    } catch (const ImportError& error) {
      EXPECT_EQ(error.what(), c.reason);
      EXPECT_EQ(error.lineNumber, c.line);
    }
  }
}

TEST(GedcomImport, LimitsAreCheckedBeforeAnythingIsWritten) {
  std::string persons;
  for (int i = 0; i <= kMostPersons; ++i) persons += "0 INDI\n";
  EXPECT_THROW(
      {
        try {
          importGedcom(gedcomOf(persons));
        } catch (const ImportError& error) {
          EXPECT_STREQ(error.what(),
                       "the file holds more than 65,535 persons; a PAF database holds at most "
                       "65,535");
          // Refused at the INDI that passes the limit, after the four lines of the header.
          EXPECT_EQ(error.lineNumber, 4u + 65536);
          throw;
        }
      },
      ImportError);
  std::string families = "0 INDI\n";
  for (int i = 0; i <= kMostMarriages; ++i) families += "0 FAM\n";
  EXPECT_THROW(importGedcom(gedcomOf(families)), ImportError);
  std::string names;
  for (int i = 0; i < 16382; ++i) {
    names += "0 INDI\n1 NAME A" + std::to_string(i) + " /B" + std::to_string(i) + "/\n";
  }
  names += "0 INDI\n1 NAME C\n";  // name number 32766, the last the accessors reach
  EXPECT_NO_THROW(importGedcom(gedcomOf(names)));
  names += "0 INDI\n1 NAME D\n";
  EXPECT_THROW(importGedcom(gedcomOf(names)), ImportError);
}

}  // namespace
}  // namespace kelbra::import
