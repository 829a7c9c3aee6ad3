// A generated family of thousands, imported and then charted by kelbra's own
// index build: the index must hold what a walk of the GEDCOM's FAMC links finds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "import/database_folder.h"
#include "import/deepest_ancestry.h"
#include "import/gedcom_import.h"
#include "imported_database.h"
#include "support/generated_gedcom.h"
#include "support/scenario.h"

namespace kelbra::import {
namespace {

using kelbra::testing::GeneratedGedcom;
using kelbra::testing::Scenario;

// The ancestors of `base` generation by generation, each under its Ahnentafel
// number, a person on several lines under each: the father of n is 2n, the
// mother 2n + 1, and a missing parent ends only his or her own line.
std::vector<IndexEntry> famcWalk(const GeneratedGedcom& gedcom, int base, int generations) {
  std::vector<IndexEntry> entries = {{1, static_cast<double>(base)}};
  std::size_t generationStart = 0;
  for (int g = 1; g < generations; ++g) {
    const std::size_t generationEnd = entries.size();
    for (std::size_t i = generationStart; i < generationEnd; ++i) {
      const auto [father, mother] = gedcom.parentsOf(static_cast<int>(entries[i].rin));
      if (father != 0) entries.push_back({entries[i].number * 2, static_cast<double>(father)});
      if (mother != 0) entries.push_back({entries[i].number * 2 + 1, static_cast<double>(mother)});
    }
    generationStart = generationEnd;
  }
  return entries;
}

TEST(ImportRoundTrip, TheDescentIndexOfTheDeepestPersonHoldsTheAncestorsOfTheFamcLinks) {
  const GeneratedGedcom gedcom({.generations = 14, .personsPerGeneration = 320, .seed = 1850});
  const ImportResult result = importGedcom(gedcom.text());
  ASSERT_EQ(static_cast<int>(result.database.individuals.size()), gedcom.persons());
  ASSERT_EQ(static_cast<int>(result.database.marriages.size()), gedcom.families());
  EXPECT_TRUE(result.warnings.empty()) << result.warnings.front().text;

  // The deepest ancestry reaches the founders; among equals the lowest RIN.
  const DeepestAncestry found = deepestAncestry(result.database);
  const int deepest = found.rin;
  ASSERT_NE(deepest, 0);
  EXPECT_EQ(found.generations, gedcom.generations());
  EXPECT_EQ(gedcom.generationOf(deepest), gedcom.generations() - 1);
  for (int rin = 1; rin < deepest; ++rin) {
    EXPECT_NE(gedcom.generationOf(rin), gedcom.generations() - 1) << rin;
  }

  Scenario s;
  writeDatabaseFolder(s.folder(), result.database, Replace::No);
  s.writtenAlready = true;
  const int generations = gedcom.generations() + 2;  // more than the file holds
  s.answersForNewIndex(std::to_string(deepest), std::to_string(generations));
  s.console.keys("q");
  ASSERT_EQ(s.run(), 0);
  const std::vector<IndexEntry> index = s.indexEntries();
  const std::vector<IndexEntry> walk = famcWalk(gedcom, deepest, generations);
  ASSERT_EQ(index.size(), walk.size());
  EXPECT_EQ(index, walk);

  // Pedigree collapse: far fewer persons than places in the tree.
  std::vector<bool> seen(gedcom.persons() + 1, false);
  int distinct = 0;
  for (const IndexEntry& entry : index) {
    if (!seen[static_cast<std::size_t>(entry.rin)])
      ++distinct, seen[static_cast<std::size_t>(entry.rin)] = true;
  }
  EXPECT_GT(index.size(), 4u * static_cast<std::size_t>(distinct));
}

TEST(ImportRoundTrip, EveryPersonOfAGeneratedFileIsFoundByTheNameSearch) {
  const GeneratedGedcom gedcom({.generations = 8, .personsPerGeneration = 200, .seed = 7});
  const testing::ImportedDatabase db(gedcom.text());
  ASSERT_EQ(db.persons(), gedcom.persons());
  testing::expectFoundByNameSearch(db);
}

}  // namespace
}  // namespace kelbra::import
