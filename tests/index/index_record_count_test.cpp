/*
 * Compares the number of records countIndexRecords foretells with the number buildDescentIndex
 * writes for the same family, base RIN and generations. Each case fills the PafBuilder of a fresh
 * Scenario, then calls countFor and after it recordsBuiltFor. That order matters: countFor writes
 * the family to disk and points the database at its folder, and the build works on what it left
 * there. The first test asks for equal numbers, the second for a count no greater than what was
 * written.
 */
#include "index/index_record_count.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>

#include "index/descent_index_build.h"
#include "paf/number_text.h"
#include "platform/failure.h"
#include "support/scenario.h"

namespace kelbra {
namespace {

using testing::PafBuilder;
using testing::Scenario;

std::uint64_t countFor(Scenario& s, std::string_view baseRin, std::string_view generations) {
  s.writePaf();
  s.useDataFolder();
  s.database.openIndividuals();
  s.database.openMarriages();
  const double base = baseRin.empty() ? 1 : numericValue(baseRin);
  // Numbers below the limit are the ones whose parents are looked up: 4 generations give 2^3 = 8,
  // so 1 to 7 are expanded and a complete tree has 15 records. The exponent stops at 52, so a line
  // of fathers, numbered 1, 2, 4 and on, ends at 2^52 with 53 records.
  const double limit = std::pow(2.0, std::min(numericValue(generations) - 1, 52.0));
  return countIndexRecords(s.database.individuals(), s.database.marriages(), base, limit);
}

// The build of the same request as countFor's, whatever the dialogue would accept; a
// build that fails keeps the records it wrote.
std::uint64_t recordsBuiltFor(Scenario& s, std::string_view baseRin, std::string_view generations) {
  openBuildFiles(s.database);
  const double base = baseRin.empty() ? 1 : numericValue(baseRin);
  try {
    // The generations go in less one but without countFor's cap at 52: "60" hands the build 59,
    // and it must still end with 53 records.
    buildDescentIndex(s.session, s.database, {base, numericValue(generations) - 1});
  } catch (const Failure&) {
    s.database.closeIndex();
  }
  return s.indexEntries().size();
}

// One person who is husband and wife of the marriage he descends from, so no line ever ends: each
// generation doubles, and 12 of them make 2^12 - 1 = 4095 records.
void ownFatherAndMother(PafBuilder& paf) {
  const int self = paf.person({});
  paf.parents(self, paf.marriage(self, self));
}

// The count is what the build then writes, record for record.
TEST(IndexRecordCount, IsWhatTheBuildWrites) {
  const struct {
    const char* name;
    std::function<void(PafBuilder&)> family;
    const char* baseRin;
    const char* generations;
    std::uint64_t records;
  } cases[] = {
      {"a complete tree", [](PafBuilder& paf) { testing::addCompleteTree(paf, 5); }, "", "4", 15},
      {"a complete tree, fewer generations than asked for",
       [](PafBuilder& paf) { testing::addCompleteTree(paf, 3); }, "", "9", 7},
      {"a base RIN higher up", [](PafBuilder& paf) { testing::addCompleteTree(paf, 4); }, "2", "9",
       7},
      {"base RIN 0", [](PafBuilder& paf) { testing::addCompleteTree(paf, 3); }, "0", "9", 1},
      {"a base RIN beyond the last record",
       [](PafBuilder& paf) { testing::addCompleteTree(paf, 3); }, "999", "9", 1},
      {"one generation", [](PafBuilder& paf) { testing::addCompleteTree(paf, 3); }, "", "1", 1},
      {"no generations", [](PafBuilder& paf) { testing::addCompleteTree(paf, 3); }, "", "-4", 1},
      {"a line of fathers beyond 53 generations",
       [](PafBuilder& paf) { testing::addLineOfFathers(paf, 60); }, "", "60", 53},
      {"a missing father",
       [](PafBuilder& paf) {
         for (int i = 0; i < 4; ++i) paf.person({});
         // Without a father there is no number 2; the mother is 3 and her parents are 6 and 7,
         // which makes 4 records with the base.
         paf.parents(1, paf.marriage(0, 2));
         paf.parents(2, paf.marriage(3, 4));
       },
       "", "4", 4},
      {"an ancestor on two lines",
       [](PafBuilder& paf) {
         for (int i = 0; i < 8; ++i) paf.person({});
         // Person 4 is the father of both 2 and 3 and gets a record on each line, as do his
         // parents 7 and 8: 1 + 2 + 4 + 4 = 11.
         paf.parents(1, paf.marriage(2, 3));
         paf.parents(2, paf.marriage(4, 5));
         paf.parents(3, paf.marriage(4, 6));
         paf.parents(4, paf.marriage(7, 8));
       },
       "", "4", 11},
      {"his own father and mother, 12 generations", ownFatherAndMother, "", "12", 4095},
      {"a collapse of 14 generations",
       [](PafBuilder& paf) { testing::addPedigreeCollapse(paf, 14); }, "", "14", 16383},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Scenario s;
    c.family(s.paf);
    EXPECT_EQ(countFor(s, c.baseRin, c.generations), c.records);
    EXPECT_EQ(recordsBuiltFor(s, c.baseRin, c.generations), c.records);
  }
}

// Where the build is cut short, inside a generation or by a record that fails to
// read, the count stays below what it writes.
TEST(IndexRecordCount, NeverExceedsWhatTheBuildWrites) {
  const struct {
    const char* name;
    std::function<void(PafBuilder&)> family;
    const char* baseRin;
    const char* generations;
    // Whole generations only: for "3.5" the limit is 2^2.5, about 5.66, and the count 1 + 2 + 4 =
    // 7 leaves out the parents of 4 and 5.
    std::uint64_t counted;
  } cases[] = {
      {"a limit inside the third generation (numbers 4 and 5 are expanded)",
       [](PafBuilder& paf) { testing::addCompleteTree(paf, 5); }, "", "3.5", 7},
      {"a base RIN below 0", [](PafBuilder& paf) { testing::addCompleteTree(paf, 3); }, "-2", "9",
       1},
      {"parents' marriage number read as negative in the second generation",
       [](PafBuilder& paf) {
         testing::addCompleteTree(paf, 3);
         paf.setInt16(paf.individual(3), 79, -5);
       },
       "", "9", 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Scenario s;
    c.family(s.paf);
    EXPECT_EQ(countFor(s, c.baseRin, c.generations), c.counted);
    EXPECT_GE(recordsBuiltFor(s, c.baseRin, c.generations), c.counted);
  }
}

}  // namespace
}  // namespace kelbra
