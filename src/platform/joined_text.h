#pragma once

// A text of a few pieces appended in one step: a chart entry's line is a dozen
// pieces, and an append of each costs a call and a copy call of its own.

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/byte_scan.h"

namespace kelbra {

// The pieces one after another at the end of text. A line longer than any chart
// line is appended piece by piece, as it would be without this.
inline void appendJoined(std::string& text, std::initializer_list<std::string_view> pieces) {
  constexpr std::size_t kRoom = 256;
  std::size_t total = 0;
  for (const std::string_view piece : pieces) total += piece.size();
  if (total > kRoom) {
    for (const std::string_view piece : pieces) text.append(piece);
    return;
  }
  char joined[kRoom];
  char* end = joined;
  for (const std::string_view piece : pieces) {
    byte_scan::copyShort(end, piece.data(), piece.size());
    end += piece.size();
  }
  text.append(joined, static_cast<std::size_t>(end - joined));
}

}  // namespace kelbra
