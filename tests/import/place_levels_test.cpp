/*
 * Checks how a GEDCOM place of any number of comma-separated parts is cut to the three levels a
 * record can hold. Blank parts vanish without counting as a loss. Parts that begin with a digit go
 * if others remain, and of more than three the first and the last two stay.
 */
#include "import/place_levels.h"

#include <gtest/gtest.h>

#include <string>

namespace kelbra::import {
namespace {

// The levels kept, joined with ", " as the charts join them.
std::string joined(const KeptPlace& kept) {
  std::string text;
  for (int i = 0; i < kept.levels; ++i) {
    if (i > 0) text += ", ";
    text += kept.level[i];
  }
  return text;
}

TEST(PlaceLevels, KeepsThePlaceTheRegionAndTheCountry) {
  const struct {
    std::string_view place;
    std::string_view kept;
    int levels;
    bool shortened;
  } cases[] = {
      {"Dallas, , Dallas County, TX, USA", "Dallas, TX, USA", 3, true},
      {", , , , Ireland", "Ireland", 1, false},
      {"17 Bruton St., London, W1, England", "London, W1, England", 3, true},
      {"a, b, c", "a, b, c", 3, false},
      {"a,,,b", "a, b", 2, false},
      {"1 Main St", "1 Main St", 1, false},
      {"1850", "1850", 1, false},
      {" 12 , 14 ", "12, 14", 2, false},
      {"12, Elm Row, 3", "Elm Row", 1, true},
      {"a, b, c, d, e, f", "a, e, f", 3, true},
      {"a, b, c, d", "a, c, d", 3, true},
      {"\tLeeds\t,Yorkshire ,  England", "Leeds, Yorkshire, England", 3, false},
      {"", "", 0, false},
      {" , ,", "", 0, false},
      {"1, 2, 3, 4", "1, 3, 4", 3, true},
  };
  for (const auto& [place, text, levels, shortened] : cases) {
    const KeptPlace kept = keepPlaceLevels(place);
    // "17 Bruton St., London, W1, England" loses its street and has three parts left, while "1
    // Main St", alone, is kept.
    EXPECT_EQ(joined(kept), text) << "\"" << place << "\"";
    EXPECT_EQ(kept.levels, levels) << "\"" << place << "\"";
    EXPECT_EQ(kept.shortened, shortened) << "\"" << place << "\"";
  }
}

}  // namespace
}  // namespace kelbra::import
