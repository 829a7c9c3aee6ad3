#pragma once

#include <string>
#include <string_view>

namespace kelbra::import {

// ANSEL text (ANSI Z39.47 with the GEDCOM additions) as UTF-8. ANSEL writes each
// combining mark before its letter; Unicode after it, so the marks are moved
// behind the letter, ready to be composed with it. A byte that ANSEL leaves
// unassigned becomes "?" and is counted in invalidBytes.
std::string anselToUtf8(std::string_view bytes, long& invalidBytes);

// Whether bytes said to be ANSEL read far better as Windows-1252: a quarter or
// more of their bytes above 127 are ones ANSEL leaves unassigned, or combining
// marks between a letter and no letter, which ANSEL text hardly ever holds and
// Windows-1252 text (an accented letter at the end of a word) often does.
bool looksLikeWindows1252(std::string_view bytes);

}  // namespace kelbra::import
