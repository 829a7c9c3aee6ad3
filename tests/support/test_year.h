#pragma once

namespace kelbra::testing {

// The calendar year the tests run in, given to the program as the clock would be:
// the last year whose dates are shown.
inline constexpr int kTestYear = 2026;

}  // namespace kelbra::testing
