#pragma once

#include <string>
#include <string_view>

#include "import/import_losses.h"

namespace kelbra::import {

// UTF-8 text as the database holds it, in code page 437. The text is composed
// first (a letter and its combining accent are one character); a character that
// code page 437 lacks becomes its unaccented letter where Unicode decomposes it
// into one (ő to o), else "?", and is counted. Control characters and the
// Unicode blanks become blanks; invisible characters are dropped.
// Text whose characters are all below U+0300 (ASCII, Latin-1 and the Latin
// extensions) needs no composing, and is mapped without ICU's conversions.
std::string toCp437(std::string_view utf8, Losses& losses);

// The same, every text through ICU's composing: the way for any text, and the
// twin the quicker way is held equal to.
std::string toCp437Composed(std::string_view utf8, Losses& losses);

}  // namespace kelbra::import
