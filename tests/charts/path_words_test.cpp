#include "charts/path_words.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kelbra {
namespace {

// Each step is asked for once, nearest first, with the number's own bit for it.
TEST(PathWords, AsksEachStepWithItsPlaceAndJoinsTheWords) {
  std::vector<std::string> asked;
  const std::string words = pathWords(10, 3, [&](int step, bool inWifePlace) {
    asked.push_back(std::to_string(step) + (inWifePlace ? "W" : "H"));
    if (step == 3) return std::string_view("parents");
    return std::string_view(inWifePlace ? "aunt" : "uncle");
  });
  EXPECT_EQ(words, "uncle's aunt's parents");
  EXPECT_EQ(asked, (std::vector<std::string>{"1H", "2W", "3H"}));
}

TEST(PathWords, NoStepsGiveNoWordsAndStepsAboveTheNumberReadAsTheHusbandsPlace) {
  const PathWord byPlace = [](int, bool inWifePlace) {
    return std::string_view(inWifePlace ? "W" : "H");
  };
  EXPECT_EQ(pathWords(5, 0, byPlace), "");
  EXPECT_EQ(pathWords(3, 4, byPlace), "H's H's W's W");
  const std::string far = pathWords(1, 70, byPlace);
  EXPECT_EQ(far.size(), 70 * 4 - 3u);
  EXPECT_EQ(far.find('W'), far.size() - 1);  // the number's only bit below its leading one
}

}  // namespace
}  // namespace kelbra
