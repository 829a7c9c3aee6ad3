#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kelbra {

// The widest chart line that a new chart writes: one short of the screen, so
// that no line lands on the last column.
inline constexpr std::size_t kChartWidth = 79;

// Adds text as lines of at most width characters, broken at blanks: the first
// line after firstIndent blanks, the others after restIndent. A word longer than
// a line is cut.
void appendWrapped(std::vector<std::string>& lines, std::string_view text, std::size_t firstIndent,
                   std::size_t restIndent, std::size_t width = kChartWidth);

// Text as lines on their own, wrapped as appendWrapped wraps it.
inline std::vector<std::string> wrapped(std::string_view text, std::size_t firstIndent,
                                        std::size_t restIndent) {
  std::vector<std::string> lines;
  appendWrapped(lines, text, firstIndent, restIndent);
  return lines;
}

}  // namespace kelbra
