// samples/gedcom/hartmann.ged is the demo family of samples/demo written as an
// old program would export it (ANSEL, CR LF, custom tags): imported, it must be
// the same family as the demo database, read through kelbra's own record code.
#include <gtest/gtest.h>

#include <string>

#include "imported_database.h"
#include "paf/name_pieces.h"
#include "paf/packed_date.h"
#include "paf/paf_records.h"
#include "platform/record_file.h"
#include "support/temp_folder.h"

namespace kelbra::import {
namespace {

const std::string kSamples = std::string(KELBRA_TEST_DATA) + "/../../samples";

// Holds references only, so the three PafFile objects must outlive it.
struct Files {
  const PafFile& individuals;
  const PafFile& marriages;
  const PafFile& names;
};

// The bars keep an empty level visible: a place without its region reads "Kelbra||Germany" and
// cannot pass for one without its country.
std::string placeOf(const PafFile& names, int first, int second, int third) {
  return std::string(fetchPiece(names, first)) + "|" + std::string(fetchPiece(names, second)) +
         "|" + std::string(fetchPiece(names, third));
}

// Everything the charts and the name search read of a person, as text.
std::string personAsCharted(const Files& files, int rin) {
  // Record 1 is the header, so RIN 1 is in record 2; marriage numbers are shifted by one in the
  // same way below.
  const IndividualRecord person = readIndividual(files.individuals, rin + 1.0);
  const auto piece = [&](int number) { return fetchPiece(files.names, number); };
  std::string text =
      invertedName(
          chartSurname(piece(person.surname())),
          givenNameFragments(piece(person.firstGivenName()), piece(person.secondGivenName()))) +
      " sex " + person.sex() +
      " b:" + formatPafDate(person.birthDate(), kelbra::testing::kTestYear) + " " +
      placeOf(files.names, person.birthPlace(1), person.birthPlace(2), person.birthPlace(3)) +
      " d:" + formatPafDate(person.deathDate(), kelbra::testing::kTestYear) + " " +
      placeOf(files.names, person.deathPlace(1), person.deathPlace(2), person.deathPlace(3));
  // Only a positive number leads to a marriage record. Otherwise the text simply lacks this part,
  // and a link present in just one of the databases makes the two texts differ.
  if (person.parentsMarriage() > 0) {
    const MarriageRecord parents = readMarriage(files.marriages, person.parentsMarriage() + 1.0);
    text += " parents " + std::to_string(parents.husbandRin()) + "+" +
            std::to_string(parents.wifeRin());
  }
  if (person.ownMarriage() > 0) {
    const MarriageRecord own = readMarriage(files.marriages, person.ownMarriage() + 1.0);
    text += " married " + std::to_string(own.husbandRin()) + "+" + std::to_string(own.wifeRin()) +
            formatPafDate(own.date(), kelbra::testing::kTestYear) + " " +
            placeOf(files.names, own.place(1), own.place(2), own.place(3));
  }
  return text;
}

// The comparison is by text, not by piece number, so the two name files may number their pieces
// differently. RINs do have to agree, because persons are paired by them and the marriages are
// written out as RINs.
TEST(SampleGedcom, TheHartmannFileImportsAsTheDemoDatabase) {
  const testing::ImportedDatabase imported(
      kelbra::testing::readText(kSamples + "/gedcom/hartmann.ged"));
  EXPECT_EQ(imported.result().charset, "ANSEL");
  EXPECT_TRUE(imported.result().warnings.empty());
  const PafFile demoIndividuals(kSamples + "/demo/INDIV2.DAT", IndividualRecord::kLength);
  const PafFile demoMarriages(kSamples + "/demo/MARR2.DAT", MarriageRecord::kLength);
  const PafFile demoNames(kSamples + "/demo/NAME2.DAT", NameRecord::kLength);
  const Files demo{demoIndividuals, demoMarriages, demoNames};
  const Files files{imported.individuals(), imported.marriages(), imported.names()};
  // Has to hold before the loop, which reads each RIN from both databases and would otherwise ask
  // one of them for a record it does not have.
  ASSERT_EQ(imported.persons(), static_cast<int>(highestRinOf(demoIndividuals)));
  for (int rin = 1; rin <= imported.persons(); ++rin) {
    EXPECT_EQ(personAsCharted(files, rin), personAsCharted(demo, rin)) << "RIN " << rin;
  }
  // The base person of the demo family is RIN 1, and the import has to name the same one, with 6
  // generations counting the person.
  EXPECT_EQ(imported.deepest().rin, 1);
  EXPECT_EQ(imported.deepest().generations, 6);
  testing::expectFoundByNameSearch(imported);
}

}  // namespace
}  // namespace kelbra::import
