// Name pieces and name forms: any text, with the promises each function makes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "paf/name_pieces.h"
#include "paf/number_text.h"

using namespace kelbra;

namespace {
// Aborts in every build, where an assert would vanish under NDEBUG.
void require(bool promise) {
  if (!promise) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::string_view trimmed = trailingTrim(text);
  require(text.substr(0, trimmed.size()) == trimmed);
  // Text that is all blanks must keep at least one character.
  require(text.empty() || !trimmed.empty());
  require(upperCased(text).size() == text.size());
  const std::string_view piece = pieceFromText(text.substr(0, 17));
  require(piece.size() <= 17);
  // One input serves as three names. Of 11 bytes, the surname gets the first 5, the first given
  // name the next 2 and the second the last 4.
  const std::size_t half = size / 2;
  const std::string surname = chartSurname(text.substr(0, half));
  require(!surname.empty());
  const GivenNameFragments given =
      givenNameFragments(text.substr(half, half / 2), text.substr(half + half / 2));
  // Results from here on are dropped: these calls need only return without a crash.
  invertedName(surname, given);
  naturalName(surname, given);
  const double value = numericValue(text);
  numberText(value);
  digitsOf(value);
  return 0;
}
