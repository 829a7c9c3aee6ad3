#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "import/database_folder.h"
#include "import/deepest_ancestry.h"
#include "import/gedcom_import.h"
#include "paf/name_pieces.h"
#include "paf/packed_date.h"
#include "paf/paf_records.h"
#include "platform/record_file.h"
#include "select/name_tree.h"
#include "support/temp_folder.h"
#include "support/test_year.h"

namespace kelbra::import::testing {

// A GEDCOM text imported and written to a fresh folder, then opened as kelbra
// opens a database, so that every check reads through kelbra's own record code.
class ImportedDatabase {
 public:
  explicit ImportedDatabase(std::string_view gedcom)
      : result_(importGedcom(gedcom)),
        written_(writeDatabaseFolder(folder_.path(), result_.database, Replace::No)),
        individuals_(folder_ / "INDIV2.DAT", IndividualRecord::kLength),
        marriages_(folder_ / "MARR2.DAT", MarriageRecord::kLength),
        names_(folder_ / "NAME2.DAT", NameRecord::kLength) {}

  const ImportResult& result() const { return result_; }
  const Losses& losses() const { return result_.losses; }
  // Asked of the written result, as the summary asks it.
  DeepestAncestry deepest() const { return deepestAncestry(result_.database); }
  const kelbra::testing::TempFolder& folder() const { return folder_; }
  const PafFile& individuals() const { return individuals_; }
  const PafFile& marriages() const { return marriages_; }
  const PafFile& names() const { return names_; }

  int persons() const { return static_cast<int>(highestRinOf(individuals_)); }
  IndividualRecord person(int rin) const { return readIndividual(individuals_, rin + 1.0); }
  MarriageRecord marriage(int mrin) const { return readMarriage(marriages_, mrin + 1.0); }
  std::string piece(int nameNumber) const { return std::string(fetchPiece(names_, nameNumber)); }

  // The piece as stored, without kelbra's trim of characters above 127.
  std::string storedPiece(int nameNumber) const {
    std::string text = readName(names_, nameNumber + 1.0).text();
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
  }

  std::string surname(int rin) const { return piece(person(rin).surname()); }
  std::string given1(int rin) const { return piece(person(rin).firstGivenName()); }
  std::string given2(int rin) const { return piece(person(rin).secondGivenName()); }
  // "SMITH, John William", as the Ahnentafel chart writes a name.
  std::string chartName(int rin) const {
    return invertedName(chartSurname(surname(rin)), givenNameFragments(given1(rin), given2(rin)));
  }
  std::string birthText(int rin) const {
    return formatPafDate(person(rin).birthDate(), kelbra::testing::kTestYear);
  }
  std::string deathText(int rin) const {
    return formatPafDate(person(rin).deathDate(), kelbra::testing::kTestYear);
  }
  // The three levels joined by "|" (an empty level stays empty).
  std::string birthPlace(int rin) const {
    const IndividualRecord record = person(rin);
    return piece(record.birthPlace(1)) + "|" + piece(record.birthPlace(2)) + "|" +
           piece(record.birthPlace(3));
  }

 private:
  kelbra::testing::TempFolder folder_;
  ImportResult result_;
  FolderWritten written_;
  PafFile individuals_, marriages_, names_;
};

// A GEDCOM file: the header and the records given, and the trailer.
inline std::string gedcomOf(std::string_view records, std::string_view charset = "UTF-8") {
  return "0 HEAD\n1 GEDC\n2 VERS 5.5.1\n1 CHAR " + std::string(charset) + "\n" +
         std::string(records) + "0 TRLR\n";
}

// The name search turns a typed name into its keys as the stored pieces are folded and
// looks them up in the tree; it then offers the persons whose name numbers match.
inline std::optional<int> searchFor(const ImportedDatabase& db, const std::string& typed) {
  for (const std::string& key : typedNameKeys(typed)) {
    if (const auto number = lookupName(db.names(), key)) return number;
  }
  return std::nullopt;
}

inline void expectFoundByNameSearch(const ImportedDatabase& db) {
  for (int rin = 1; rin <= db.persons(); ++rin) {
    const IndividualRecord person = db.person(rin);
    if (person.surname() == 0) continue;
    const auto surname = searchFor(db, db.surname(rin));
    ASSERT_TRUE(surname.has_value()) << "RIN " << rin << " " << db.surname(rin);
    EXPECT_EQ(*surname, person.surname()) << "RIN " << rin;
    if (person.firstGivenName() == 0) continue;
    const auto given = searchFor(db, db.given1(rin));
    ASSERT_TRUE(given.has_value()) << "RIN " << rin << " " << db.given1(rin);
    EXPECT_EQ(*given, person.firstGivenName()) << "RIN " << rin;
  }
}

}  // namespace kelbra::import::testing
