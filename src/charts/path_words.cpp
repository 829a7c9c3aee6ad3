#include "charts/path_words.h"

#include <bit>
#include <cmath>
#include <cstdint>

namespace kelbra {

std::string pathWords(double number) {
  // Below 2^53 every whole number is exact, and the index holds no higher one.
  if (!(number >= 1 && number < 0x1p53) || number != std::floor(number)) return "";
  const auto bits = static_cast<std::uint64_t>(number);
  if (bits == 1) return "self";
  std::string words;
  for (int bit = std::bit_width(bits) - 2; bit >= 0; --bit) {
    if (!words.empty()) words += "'s ";
    words += (bits >> bit) & 1 ? "mother" : "father";
  }
  return words;
}

}  // namespace kelbra
