#pragma once

#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "platform/screen.h"

namespace kelbra::testing {

// The screen as 25 text lines, each ended by "|" after its last non-blank cell.
// Highlighted runs stand between "{" and "}", and "^" is put in at the cursor.
std::string renderScreen(const Screen& screen, bool showCursor = true);

// Compares a screen with an expected grid written as a raw string whose first and
// last line breaks are ignored; rows the grid does not list must be empty.
::testing::AssertionResult screenMatches(const Screen& screen, std::string_view expected,
                                         bool showCursor = true);

}  // namespace kelbra::testing

#define EXPECT_SCREEN(console, grid) \
  EXPECT_TRUE(::kelbra::testing::screenMatches((console).screen(), (grid)))
#define EXPECT_SCREEN_NO_CURSOR(console, grid) \
  EXPECT_TRUE(::kelbra::testing::screenMatches((console).screen(), (grid), false))
