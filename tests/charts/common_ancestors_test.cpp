#include "charts/common_ancestors.h"

#include <gtest/gtest.h>

#include "support/scenario.h"

namespace kelbra {
namespace {

using testing::Scenario;

// Two complete pedigrees of 12 generations whose 2,048 top persons on each side
// are all children of one couple: the two bases are 11th cousins through it, by
// 2,048 lines each, and the pairs of children are far more than are tried.
TEST(CommonAncestors, ACoupleWithThousandsOfChildrenOnBothSidesIsFoundThroughTheNearest) {
  Scenario s;
  constexpr int kPersons = 4095;  // one pedigree
  for (int rin = 1; rin <= 2 * kPersons + 2; ++rin) s.paf.person({});
  const int husband = 2 * kPersons + 1;
  const int couple = s.paf.marriage(husband, husband + 1);
  for (const int offset : {0, kPersons}) {
    for (int n = 1; n <= kPersons; ++n) {
      const bool top = 2 * n > kPersons;
      s.paf.parents(offset + n, top ? couple : s.paf.marriage(offset + 2 * n, offset + 2 * n + 1));
    }
  }
  s.writePaf();
  s.useDataFolder();
  s.database.openIndividuals();
  s.database.openMarriages();
  const Ancestry first = walkAncestry(s.database.individuals(), s.database.marriages(), 1);
  const Ancestry second =
      walkAncestry(s.database.individuals(), s.database.marriages(), 1 + kPersons);
  const std::vector<Kinship> kinships = findKinships(first, second);
  ASSERT_EQ(kinships.size(), 1u);
  const Kinship& kinship = kinships.front();
  EXPECT_EQ(kinship.ancestor, husband);
  EXPECT_EQ(kinship.spouse, husband + 1);
  EXPECT_EQ(kinship.upFirst, 12);
  EXPECT_EQ(kinship.upSecond, 12);
  EXPECT_FALSE(kinship.half);
  EXPECT_EQ(kinship.linesFirst, 2048u);
  EXPECT_EQ(kinship.spouseLinesSecond, 2048u);
  // Between equals the lowest RINs: the top persons numbered 2048 on each side.
  EXPECT_EQ(kinship.childFirst, 2048);
  EXPECT_EQ(kinship.childSecond, 2048 + kPersons);
  EXPECT_EQ(kinship.numberFirst, 2u * 2048);
  EXPECT_EQ(lineToFirst(first, kinship).size(), 13u);
}

}  // namespace
}  // namespace kelbra
