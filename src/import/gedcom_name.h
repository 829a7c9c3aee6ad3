#pragma once

#include <string>
#include <string_view>

namespace kelbra::import {

// The parts of a GEDCOM NAME that the database holds, still in UTF-8: views into
// the texts the parts were split from.
struct NameParts {
  std::string_view surname;
  std::string_view given1, given2;
  int givenNamesLeftOut = 0;   // given names beyond the second
  bool suffixLeftOut = false;  // text after the surname's closing slash
  bool prefixLeftOut = false;  // the NPFX words the value begins with
};

// "John William /Smith/ Jr.": the surname is the text between the first two
// slashes, trimmed; the given names are the words before the first slash, the
// first two kept. A value without slashes is all given names. The SURN and GIVN
// parts fill what the value leaves empty. The words of the NPFX part ("Lt.
// Cmndr.") are a title, not given names: where the value begins with them, they
// are left out.
NameParts splitGedcomName(std::string_view value, std::string_view surn, std::string_view givn,
                          std::string_view npfx = {});

std::string_view trimmedBlanks(std::string_view text);

}  // namespace kelbra::import
