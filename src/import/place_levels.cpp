#include "import/place_levels.h"

namespace kelbra::import {

namespace {

bool isBlank(char c) {
  return c == ' ' || c == '\t';
}

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  return text;
}

bool beginsWithDigit(std::string_view level) {
  return level.front() >= '0' && level.front() <= '9';
}

// Calls visit for each level between commas that holds text, trimmed.
template <typename Visit>
void forEachLevelWithText(std::string_view place, Visit visit) {
  std::size_t start = 0;
  while (start <= place.size()) {
    std::size_t comma = place.find(',', start);
    if (comma == std::string_view::npos) comma = place.size();
    // The bounds are known: a view of them, without substr's check.
    const std::string_view level = trimmed(std::string_view(place.data() + start, comma - start));
    if (!level.empty()) visit(level);
    start = comma + 1;
  }
}

}  // namespace

// Two passes over the text, so that no list of levels is built: a file holds
// tens of thousands of places.
KeptPlace keepPlaceLevels(std::string_view place) {
  int withText = 0;
  int words = 0;  // levels that begin with no digit
  forEachLevelWithText(place, [&](std::string_view level) {
    ++withText;
    if (!beginsWithDigit(level)) ++words;
  });
  const bool digitsToo = words == 0;  // house numbers alone are all there is
  const int eligible = digitsToo ? withText : words;
  KeptPlace kept;
  kept.shortened = eligible != withText || eligible > 3;
  int position = 0;
  forEachLevelWithText(place, [&](std::string_view level) {
    if (!digitsToo && beginsWithDigit(level)) return;
    const int at = position++;
    if (eligible <= 3 || at == 0 || at >= eligible - 2) kept.level[kept.levels++] = level;
  });
  return kept;
}

}  // namespace kelbra::import
