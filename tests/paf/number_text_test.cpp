#include "paf/number_text.h"

#include <gtest/gtest.h>

#include <string>

namespace kelbra {
namespace {

TEST(NumberText, IsTheSignOrABlankAndTheDigits) {
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {12, " 12"},
      {-3, "-3"},
      {0, " 0"},
      {-0.0, " 0"},
      {1048575, " 1048575"},
      {1.5, " 1.5"},
      {-2.5, "-2.5"},
      {9999999999999998, " 9999999999999998"},  // the largest whole number of the fast path
      {1e16, " 1e+16"},
  };
  for (const auto& [value, text] : cases) {
    EXPECT_EQ(numberText(value), text) << value;
    EXPECT_EQ(digitsOf(value), std::string(text).substr(1)) << value;
    EXPECT_EQ(printedNumber(value), std::string(text) + " ") << value;
  }
}

TEST(NumberText, IsAppendedToWhatTheLineHoldsAlready) {
  std::string line = "No.";
  appendNumberText(line, 7);
  line += " (";
  appendDigitsOf(line, -12);
  EXPECT_EQ(line, "No. 7 (12");
}

}  // namespace
}  // namespace kelbra
