#pragma once

#include <array>
#include <string_view>

namespace kelbra::import {

// The levels of a place that the database keeps, at most three, each a view into
// the place's text.
struct KeptPlace {
  std::array<std::string_view, 3> level{};
  int levels = 0;          // how many of level[] are used
  bool shortened = false;  // a level that held text was left out
};

// "17 Bruton St., London, W1, England" as "London, W1, England": the levels
// between commas, trimmed; empty levels are left out, and so are levels that
// begin with a digit (a house number, which the charts would show empty) while
// another level remains. Three or fewer are kept whole; of more, the first and
// the last two: the place, the region and the country.
KeptPlace keepPlaceLevels(std::string_view place);

}  // namespace kelbra::import
