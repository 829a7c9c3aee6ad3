#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kelbra {

// The numeric value of a text: a decimal number read from its start, blanks
// skipped, up to the first character that cannot continue it; no number gives 0.
double numericValue(std::string_view text);

// " 12" for 12, "-3" for -3: a blank (or the minus sign) and the digits.
std::string numberText(double value);
// The number text without its first character.
std::string digitsOf(double value);
// The same two texts added to the end of text, for lines built in one buffer.
void appendNumberText(std::string& text, double value);
void appendDigitsOf(std::string& text, double value);
// The digits written at out, which has room for kDigitsRoom bytes; their count.
inline constexpr std::size_t kDigitsRoom = 64;
std::size_t writeDigitsOf(char* out, double value);
// The number text and one trailing blank, as a number printed on its own.
std::string printedNumber(double value);

}  // namespace kelbra
