/*
 * Checks the relationship words directly, without running the program or writing a chart. Each row
 * hands kinshipWords the two distances to the common ancestor, a sex and the kind of blood, and
 * compares the whole text returned. A distance of 0 on either side means a direct line, 1 a
 * brother's or sister's line, and two larger distances mean cousins. Ordinals and the words for
 * spouses are tested on their own.
 */
#include "charts/relationship_words.h"

#include <gtest/gtest.h>

#include <string>

namespace kelbra {
namespace {

// upFrom counts the generations from the person being named up to the common ancestor, upTo those
// from the other person. The sex is that of the person named: {0, 1, 'F'} is "mother" and {1, 0,
// 'F'} "daughter".
struct Case {
  int upFrom, upTo;
  char sex;
  Blood blood;
  const char* words;
};

TEST(RelationshipWords, FollowTheCousinChartForEverySexAndDistance) {
  const Blood whole = Blood::Whole;
  const Blood half = Blood::Half;
  // Any sex other than 'M' and 'F' here, 0 and blank included, must give the neutral word. Cousin
  // numbers and removals are spelled out up to ten and turn to digits from 11 on: {12, 12} is
  // "11th cousin".
  const Case cases[] = {
      {0, 1, 'M', whole, "father"},
      {0, 1, 'F', whole, "mother"},
      {0, 1, '?', whole, "parent"},
      {0, 2, 'F', whole, "grandmother"},
      {0, 3, 'M', whole, "great-grandfather"},
      {0, 4, 'M', whole, "2nd great-grandfather"},
      {0, 5, ' ', whole, "3rd great-grandparent"},
      {0, 13, 'F', whole, "11th great-grandmother"},
      {0, 24, 'M', whole, "22nd great-grandfather"},
      {0, 3, 'M', half, "great-grandfather"},  // a direct line is never half
      {1, 0, 'M', whole, "son"},
      {1, 0, 'F', whole, "daughter"},
      {1, 0, 0, whole, "child"},
      {2, 0, 'M', whole, "grandson"},
      {4, 0, 'F', whole, "2nd great-granddaughter"},
      {1, 1, 'M', whole, "brother"},
      {1, 1, 'F', whole, "sister"},
      {1, 1, 'X', whole, "sibling"},
      {1, 1, 'F', half, "half-sister"},
      {1, 2, 'M', whole, "uncle"},
      {1, 2, 'F', whole, "aunt"},
      {1, 2, 'U', whole, "uncle or aunt"},
      {1, 2, 'M', half, "half-uncle"},
      {1, 3, 'M', whole, "great-uncle"},
      {1, 4, 'F', whole, "2nd great-aunt"},
      {1, 5, 'M', whole, "3rd great-uncle"},
      {2, 1, 'M', whole, "nephew"},
      {2, 1, 'F', whole, "niece"},
      {2, 1, 0, whole, "nephew or niece"},
      {3, 1, 'M', whole, "grandnephew"},
      {4, 1, 'F', whole, "great-grandniece"},
      {5, 1, 'F', whole, "2nd great-grandniece"},
      {3, 1, 'F', half, "half-grandniece"},
      {2, 2, 'M', whole, "first cousin"},
      {2, 2, 'F', half, "half-first cousin"},
      {2, 3, 'M', whole, "first cousin once removed"},
      {3, 2, 'F', whole, "first cousin once removed"},
      {3, 3, 'M', whole, "second cousin"},
      {3, 5, 'M', whole, "second cousin twice removed"},
      {4, 7, 'M', whole, "third cousin three times removed"},
      {6, 2, 'F', whole, "first cousin four times removed"},
      {11, 11, 'M', whole, "tenth cousin"},
      {12, 12, 'M', whole, "11th cousin"},
      {22, 53, 'M', whole, "21st cousin 31 times removed"},
      {2, 12, 'M', whole, "first cousin ten times removed"},
      {2, 13, 'M', whole, "first cousin 11 times removed"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(kinshipWords(c.upFrom, c.upTo, c.sex, c.blood), c.words)
        << c.upFrom << " and " << c.upTo << ", sex '" << c.sex << "'";
  }
}

TEST(RelationshipWords, OrdinalsAndSpouses) {
  // 11, 12, 13 and 111 take "th" in spite of their last digit, while 21, 52 and 103 follow it.
  const std::pair<int, const char*> ordinals[] = {
      {1, "1st"},   {2, "2nd"},   {3, "3rd"},   {4, "4th"},     {11, "11th"},  {12, "12th"},
      {13, "13th"}, {21, "21st"}, {52, "52nd"}, {111, "111th"}, {103, "103rd"}};
  for (const auto& [n, text] : ordinals) EXPECT_EQ(ordinalNumber(n), text) << n;
  EXPECT_EQ(spouseWord('M'), "husband");
  EXPECT_EQ(spouseWord('F'), "wife");
  // The sex letter counts in capitals only; a small 'm' is treated as unknown.
  EXPECT_EQ(spouseWord('m'), "spouse");
}

}  // namespace
}  // namespace kelbra
