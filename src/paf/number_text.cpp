#include "paf/number_text.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace kelbra {

namespace {

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// The number's characters with blanks taken out, up to where it cannot go on.
std::string numberPrefix(std::string_view text) {
  std::string number;
  bool digits = false, point = false;
  std::size_t i = 0;
  auto skipBlanks = [&] {
    while (i < text.size() && text[i] == ' ') ++i;
  };
  skipBlanks();
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) number += text[i++];
  // Blanks are skipped before every character, even between digits: "1 2.5x" gives "12.5".
  for (skipBlanks(); i < text.size(); skipBlanks()) {
    const char c = text[i];
    if (isDigit(c)) {
      digits = true;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      break;
    }
    number += c;
    ++i;
  }
  // A lone sign or point is no number.
  if (!digits) return "";
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E' || text[i] == 'd' || text[i] == 'D')) {
    std::size_t j = i + 1;
    // A "d" exponent is rewritten with "e", which strtod understands: "1d3" becomes "1e3".
    std::string exponent = "e";
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) exponent += text[j++];
    while (j < text.size() && isDigit(text[j])) exponent += text[j++];
    // An exponent without digits is dropped, so "5e+" reads as 5.
    if (isDigit(exponent.back())) number += exponent;
  }
  return number;
}

}  // namespace

double numericValue(std::string_view text) {
  const std::string number = numberPrefix(text);
  if (number.empty()) return 0;
  const double value = std::strtod(number.c_str(), nullptr);
  // An overflowing text such as "1e999" converts to infinity and so gives 0.
  return std::isfinite(value) ? value : 0;
}

std::size_t writeDigitsOf(char* out, double value) {
  const double magnitude = std::fabs(value);
  // Whole below 10^16, told without a call to floor.
  if (magnitude < 1e16 && static_cast<double>(static_cast<std::uint64_t>(magnitude)) == magnitude) {
    // Whole numbers are the common case (every line of a long chart has two):
    // integer digits, the same as "%.0f" gives, without the floating-point printer.
    const auto end =
        std::to_chars(out, out + kDigitsRoom, static_cast<std::uint64_t>(magnitude)).ptr;
    return static_cast<std::size_t>(end - out);
  }
  return static_cast<std::size_t>(std::snprintf(out, kDigitsRoom, "%.16g", magnitude));
}

void appendDigitsOf(std::string& text, double value) {
  char digits[kDigitsRoom];
  text.append(digits, writeDigitsOf(digits, value));
}

void appendNumberText(std::string& text, double value) {
  // The digits come from the magnitude, so the sign is written only here.
  text += value < 0 ? '-' : ' ';
  appendDigitsOf(text, value);
}

std::string numberText(double value) {
  std::string text;
  appendNumberText(text, value);
  return text;
}

std::string digitsOf(double value) {
  std::string text;
  appendDigitsOf(text, value);
  return text;
}

std::string printedNumber(double value) {
  return numberText(value) + " ";
}

}  // namespace kelbra
