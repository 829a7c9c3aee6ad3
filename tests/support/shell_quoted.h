#pragma once

#include <string>
#include <string_view>

namespace kelbra::testing {

// The text in single quotes for /bin/sh.
inline std::string shellQuoted(std::string_view text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

}  // namespace kelbra::testing
