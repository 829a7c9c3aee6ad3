#pragma once

#include <string>
#include <string_view>

namespace kelbra::import {

// The text of a GEDCOM file as UTF-8, whatever it was written in.
struct DecodedText {
  std::string utf8;
  std::string charset;    // the character set it was read in, as the summary names it
  long invalidBytes = 0;  // bytes that the character set does not allow
};

// Finds the character set: the byte order mark (UTF-8, UTF-16 LE or BE), else the
// header's CHAR, else UTF-8 when the bytes are valid UTF-8, else ANSEL; and decodes
// the bytes with it. Never fails: what cannot be decoded is counted.
DecodedText decodeGedcom(std::string_view bytes);

// The header's CHAR value read from the raw bytes (ASCII in every 8-bit character
// set GEDCOM allows), or empty when the header has none.
std::string headerCharset(std::string_view bytes);

}  // namespace kelbra::import
