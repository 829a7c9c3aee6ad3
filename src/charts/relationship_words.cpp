/*
 * Builds an English kinship term from two generation counts and a sex code. kinshipWords tells
 * direct line, sibling, uncle, nephew and cousin apart by which count is 0 or 1, then joins
 * prefixes from the small helpers to a word from one of the sex tables. Nothing is stored between
 * calls, and a count beyond a word table falls back to digits.
 */
#include "charts/relationship_words.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string_view>

namespace kelbra {

namespace {

struct SexWords {
  std::string_view male, female, neutral;
};

constexpr SexWords kParent{"father", "mother", "parent"};
constexpr SexWords kChild{"son", "daughter", "child"};
constexpr SexWords kSibling{"brother", "sister", "sibling"};
constexpr SexWords kUncle{"uncle", "aunt", "uncle or aunt"};
constexpr SexWords kNephew{"nephew", "niece", "nephew or niece"};
constexpr SexWords kSpouse{"husband", "wife", "spouse"};

std::string_view wordFor(const SexWords& words, char sex) {
  if (sex == 'M') return words.male;
  if (sex == 'F') return words.female;
  return words.neutral;
}

constexpr std::array<std::string_view, 10> kCousinDegrees = {
    "first", "second", "third", "fourth", "fifth", "sixth", "seventh", "eighth", "ninth", "tenth"};
// Indexed by the count itself; the empty entry at 0 only keeps the positions aligned, since
// removed returns before reading it.
constexpr std::array<std::string_view, 11> kTimes = {
    "",          "once",        "twice",       "three times", "four times", "five times",
    "six times", "seven times", "eight times", "nine times",  "ten times"};

// "great-" once, then "2nd great-", "3rd great-" ... for greats = 1, 2, 3 ...
std::string greats(int count) {
  if (count <= 0) return "";
  if (count == 1) return "great-";
  return ordinalNumber(count) + " great-";
}

// The prefix of a direct line: parent at 1 generation, grandparent at 2, then the greats.
std::string directPrefix(int generations) {
  // The word "grand" covers the second generation, so only those beyond it count as greats: 4
  // generations give greats(2) + "grand", "2nd great-grand".
  if (generations <= 1) return "";
  return greats(generations - 2) + "grand";
}

std::string cousinDegree(int degree) {
  if (degree >= 1 && degree <= static_cast<int>(kCousinDegrees.size())) {
    // Degree 1 sits at index 0.
    return std::string(kCousinDegrees[static_cast<std::size_t>(degree - 1)]);
  }
  return ordinalNumber(degree);
}

std::string removed(int times) {
  if (times <= 0) return "";
  if (times < static_cast<int>(kTimes.size())) {
    return " " + std::string(kTimes[static_cast<std::size_t>(times)]) + " removed";
  }
  return " " + std::to_string(times) + " times removed";
}

std::string halfOf(Blood blood) {
  return blood == Blood::Half ? "half-" : "";
}

}  // namespace

std::string ordinalNumber(int n) {
  const int lastTwo = std::abs(n) % 100;
  const int last = std::abs(n) % 10;
  std::string_view suffix = "th";
  // 11, 12 and 13 take "th" in every hundred: 111 gives "111th", but 121 gives "121st".
  if (lastTwo < 11 || lastTwo > 13) {
    if (last == 1) suffix = "st";
    if (last == 2) suffix = "nd";
    if (last == 3) suffix = "rd";
  }
  return std::to_string(n) + std::string(suffix);
}

std::string spouseWord(char sex) {
  return std::string(wordFor(kSpouse, sex));
}

std::string kinshipWords(int upFrom, int upTo, char sex, Blood blood) {
  if (upFrom == 0) return directPrefix(upTo) + std::string(wordFor(kParent, sex));
  if (upTo == 0) return directPrefix(upFrom) + std::string(wordFor(kChild, sex));
  const std::string half = halfOf(blood);
  // Has to precede the next two tests, which would also match 1 and 1.
  if (upFrom == 1 && upTo == 1) return half + std::string(wordFor(kSibling, sex));
  // Uncles take greats without "grand": upTo 3 gives greats(1), "great-uncle".
  if (upFrom == 1) return half + greats(upTo - 2) + std::string(wordFor(kUncle, sex));
  // Nephews do take "grand", one generation late: upFrom 3 gives directPrefix(2), "grandnephew".
  if (upTo == 1) return half + directPrefix(upFrom - 1) + std::string(wordFor(kNephew, sex));
  // The shorter line sets the degree and the difference the removal: 3 and 5 give degree 2 and 2
  // times, "second cousin twice removed".
  return half + cousinDegree(std::min(upFrom, upTo) - 1) + " cousin" +
         removed(std::abs(upFrom - upTo));
}

}  // namespace kelbra
