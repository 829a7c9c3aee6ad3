#pragma once

#include <string>
#include <string_view>

namespace kelbra::import {

// The parts of a GEDCOM NAME that the database holds, still in UTF-8.
struct NameParts {
  std::string surname;
  std::string given1, given2;
  int givenNamesLeftOut = 0;   // given names beyond the second
  bool suffixLeftOut = false;  // text after the surname's closing slash
};

// "John William /Smith/ Jr.": the surname is the text between the first two
// slashes, trimmed; the given names are the words before the first slash, the
// first two kept. A value without slashes is all given names. The SURN and GIVN
// parts fill what the value leaves empty.
NameParts splitGedcomName(std::string_view value, std::string_view surn, std::string_view givn);

// The levels of a place, "Town, County, State": the first three, each trimmed
// (an empty level stays empty); `levelsLeftOut` counts the non-empty ones after.
struct PlaceLevels {
  std::string level[3];
  int levelsLeftOut = 0;
};
PlaceLevels splitGedcomPlace(std::string_view value);

std::string_view trimmedBlanks(std::string_view text);

}  // namespace kelbra::import
