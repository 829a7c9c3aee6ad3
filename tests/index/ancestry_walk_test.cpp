/*
 * Compares the in-memory walk of a person's ancestors with the index that a whole run of the
 * program writes for the same family, then checks the walk's limits with exact numbers. Each
 * comparison uses one Scenario twice: walkOf writes and opens the database files, and only then
 * does indexBuiltFor run the build over them. The index has a record for every line to a person,
 * the walk a single entry with a count, so the index is first grouped by RIN.
 */
#include "index/ancestry_walk.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "charts/kin_family.h"
#include "platform/failure.h"
#include "support/scenario.h"

namespace kelbra {
namespace {

using testing::PafBuilder;
using testing::Scenario;

Ancestry walkOf(Scenario& s, int rin, int generations = Ancestry::kMostGenerations) {
  s.writePaf();
  s.useDataFolder();
  s.database.openIndividuals();
  s.database.openMarriages();
  return walkAncestry(s.database.individuals(), s.database.marriages(), rin, generations);
}

// What the index build writes for the person, by RIN: the numbers of every record.
std::map<int, std::set<double>> indexBuiltFor(Scenario& s, int rin, int generations) {
  // walkOf has written the database files of this scenario by now, so the run takes them as they
  // are.
  s.writtenAlready = true;
  s.answersForNewIndex(std::to_string(rin), std::to_string(generations));
  s.console.keys("q");
  EXPECT_EQ(s.run(), 0);
  std::map<int, std::set<double>> numbers;
  // A person on several lines has one record for each, so the size of his set is his number of
  // lines, and its first element is his lowest number.
  for (const IndexEntry& entry : s.indexEntries()) {
    numbers[static_cast<int>(entry.rin)].insert(entry.number);
  }
  return numbers;
}

// The walk holds what the index holds, one entry a person: as many lines as the
// index has records of the person, the generation of the first of them, and an
// Ahnentafel number that the index gives the person in that generation.
void expectSameAsTheIndex(Scenario& s, int rin, int generations) {
  const Ancestry walk = walkOf(s, rin, generations);
  const std::map<int, std::set<double>> index = indexBuiltFor(s, rin, generations);
  ASSERT_EQ(walk.ancestors().size(), index.size());
  for (const auto& [person, numbers] : index) {
    SCOPED_TRACE("RIN " + std::to_string(person));
    const Ancestor* ancestor = walk.find(person);
    ASSERT_NE(ancestor, nullptr);
    EXPECT_EQ(ancestor->lines, numbers.size());
    const double lowest = *numbers.begin();
    // The numbers of the generation d steps above the base run from 2^d to 2^(d+1) - 1, so the
    // binary exponent is the distance: 6 gives 2, a grandparent.
    EXPECT_EQ(ancestor->distance, std::ilogb(lowest));
    const auto number = static_cast<double>(walk.ahnentafelNumber(*ancestor));
    EXPECT_EQ(std::ilogb(number), std::ilogb(lowest));
    EXPECT_EQ(numbers.count(number), 1u) << number;
    // The line down counts both ends: a father, at distance 1, gives two persons.
    EXPECT_EQ(walk.lineDown(*ancestor).size(), static_cast<std::size_t>(ancestor->distance) + 1);
  }
}

TEST(AncestryWalk, HoldsEveryPersonOfTheIndexWithItsLinesAndNearestNumber) {
  {
    SCOPED_TRACE("pedigree collapse");
    Scenario s;
    testing::addPedigreeCollapse(s.paf, 12);
    expectSameAsTheIndex(s, 1, 12);
  }
  {
    SCOPED_TRACE("cousins' children married");
    Scenario s;
    const testing::KinFamily f = testing::buildKinFamily(s.paf);
    expectSameAsTheIndex(s, f.nel, 53);
  }
  {
    SCOPED_TRACE("a wife without a husband, a husband without a wife");
    Scenario s;
    const int child = s.paf.person({});
    const int mother = s.paf.person({});
    const int father = s.paf.person({});
    s.paf.parents(child, s.paf.marriage(0, mother));
    // The mother is number 3 and her father 6; numbers 2 and 7 have no record, as partner 0 means
    // nobody.
    s.paf.parents(mother, s.paf.marriage(father, 0));
    expectSameAsTheIndex(s, child, 53);
  }
  {
    SCOPED_TRACE("a person who is his own father and mother");
    Scenario s;
    const int self = s.paf.person({});
    // Ten generations make 2^10 - 1 = 1023 index records of this one person, but a single entry in
    // the walk, with distance 0.
    s.paf.parents(self, s.paf.marriage(self, self));
    expectSameAsTheIndex(s, self, 10);
  }
}

TEST(AncestryWalk, StopsAtFiftyThreeGenerationsAndHoldsOneEntryAPerson) {
  Scenario s;
  testing::addLineOfFathers(s.paf, 60);
  const Ancestry walk = walkOf(s, 1);
  ASSERT_EQ(walk.ancestors().size(), 53u);
  EXPECT_EQ(walk.ancestors().back().rin, 53);
  EXPECT_EQ(walk.ancestors().back().distance, 52);
  EXPECT_EQ(walk.ahnentafelNumber(walk.ancestors().back()), std::uint64_t{1} << 52);
  EXPECT_EQ(walk.find(54), nullptr);
}

TEST(AncestryWalk, APedigreeOfMillionsOfLinesHoldsItsPersonsOnly) {
  Scenario s;
  testing::addPedigreeCollapse(s.paf, 53);
  const Ancestry walk = walkOf(s, 1);
  // The base alone, then a couple in each of the 52 generations above, 105 persons; the couple of
  // generation g has RINs 2g - 2 and 2g - 1.
  ASSERT_EQ(walk.ancestors().size(), 1u + 2 * 52);
  // The couple of generation 53 stands in 2^51 records each.
  const Ancestor* top = walk.find(2 * 53 - 2);
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(top->lines, std::uint64_t{1} << 51);
  EXPECT_EQ(top->distance, 52);
}

TEST(AncestryWalk, APersonBeyondTheFileHasNoParentsAndADamagedMarriageNumberFails) {
  Scenario s;
  const int child = s.paf.person({});
  s.paf.parents(child, s.paf.marriage(s.paf.person({}), 0));
  const Ancestry far = walkOf(s, 70000);
  EXPECT_EQ(far.ancestors().size(), 1u);
  EXPECT_EQ(far.find(70000), &far.person());
  s.paf.setInt16(s.paf.individual(child), 79, -5);
  // The first walk left the files marked as written; without clearing the mark the changed record
  // would not reach the disk.
  s.writtenAlready = false;
  try {
    walkOf(s, child);
    ADD_FAILURE() << "no failure";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.code, kBadRecordNumber);
  }
}

}  // namespace
}  // namespace kelbra
