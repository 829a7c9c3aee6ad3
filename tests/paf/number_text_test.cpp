#include "paf/number_text.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace kelbra {
namespace {

// Every typed number and the decimal header fields go through the numeric value.
TEST(NumericValue, ReadsTheNumberAtTheStartOfTheText) {
  const struct {
    const char* text;
    double value;
  } cases[] = {
      // blanks: before, inside and after the number
      {"", 0},
      {"   ", 0},
      {"12", 12},
      {"  12", 12},
      {"1 2", 12},
      {"1 048 575", 1048575},
      {"12   ", 12},
      {"1 . 5", 1.5},
      // the sign
      {"-3", -3},
      {"+7", 7},
      {"- 3", -3},
      {"-", 0},
      {"--3", 0},
      {"+-3", 0},
      {"3-4", 3},
      // the decimal point
      {"1.5", 1.5},
      {".5", 0.5},
      {"-.25", -0.25},
      {".", 0},
      {"1.2.3", 1.2},
      // the exponent, after e, E, d or D
      {"1e3", 1000},
      {"1E3", 1000},
      {"1d3", 1000},
      {"1D-2", 0.01},
      {"2e+2", 200},
      {"1 e2", 100},
      {"1e 2", 1},
      {"1e", 1},
      {"1e+", 1},
      {"e5", 0},
      {"1f3", 1},
      // numbers the double cannot hold are no number; the largest it holds is one
      {"1e999", 0},
      {"-1e999", 0},
      {"1.7976931348623157e308", std::numeric_limits<double>::max()},
      {"1e-999", 0},
      // text
      {"abc", 0},
      {"x12", 0},
      {"12abc", 12},
      {"3rd Ward", 3},
      {"inf", 0},
      {"nan", 0},
      {"0x10", 0},
      {"&H10", 0},
  };
  for (const auto& [text, value] : cases) {
    EXPECT_DOUBLE_EQ(numericValue(text), value) << '"' << text << '"';
  }
}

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
