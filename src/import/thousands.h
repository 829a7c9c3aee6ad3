#pragma once

#include <string>

namespace kelbra::import {

// "12,345": a count as the summary and the messages write it.
inline std::string withThousands(long number) {
  const std::string digits = std::to_string(number);
  std::string text;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0 && digits[i - 1] != '-') text += ',';
    text += digits[i];
  }
  return text;
}

}  // namespace kelbra::import
