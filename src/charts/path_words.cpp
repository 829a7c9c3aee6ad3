/*
 * Spells the way up to an ancestor from an Ahnentafel number: below the leading 1, each bit is one
 * generation, the highest being the nearest.
 */
#include "charts/path_words.h"

#include <bit>
#include <cmath>

namespace kelbra {

std::string pathWords(std::uint64_t number, int steps, const PathWord& word) {
  std::string words;
  for (int step = 1; step <= steps; ++step) {
    // For 12, binary 1100, and 3 steps, bits 2, 1 and 0 are 1, 0 and 0: "mother's father's
    // father". Shifting by 64 or more would be undefined, hence the test.
    const int bit = steps - step;
    const bool inWifePlace = bit < 64 && ((number >> bit) & 1) != 0;
    if (step > 1) words += "'s ";
    words += word(step, inWifePlace);
  }
  return words;
}

std::string pathWords(double number) {
  // Below 2^53 every whole number is exact, and the index holds no higher one.
  if (!(number >= 1 && number < 0x1p53) || number != std::floor(number)) return "";
  const auto bits = static_cast<std::uint64_t>(number);
  if (bits == 1) return "self";
  return pathWords(bits, std::bit_width(bits) - 1, [](int, bool inWifePlace) {
    return std::string_view(inWifePlace ? "mother" : "father");
  });
}

}  // namespace kelbra
