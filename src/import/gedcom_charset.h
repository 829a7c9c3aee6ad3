#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kelbra::import {

// The text of a GEDCOM file as UTF-8, whatever it was written in.
struct DecodedText {
  std::string utf8;         // the text, unless it is viewed below
  std::string charset;      // the character set it was read in, as the summary names it
  long invalidBytes = 0;    // bytes that the character set does not allow
  std::string_view viewed;  // the bytes themselves, when they are their text and may be viewed

  std::string_view text() const { return viewed.data() != nullptr ? viewed : utf8; }
};

// Bytes that are valid UTF-8 already are their own text: copied into the decoded
// text, or viewed where they lie (no copy of the file; the bytes must then
// outlive the text).
enum class AsWritten { Copied, Viewed };

// Finds the character set: the byte order mark (UTF-8, UTF-16 LE or BE), else the
// header's CHAR, else UTF-8 when the bytes are valid UTF-8, else ANSEL; and decodes
// the bytes with it. A header's 8-bit set that does not fit the bytes gives way to
// the set they read best in (see charset_chooser.h). Never fails: what cannot be
// decoded is counted.
DecodedText decodeGedcom(std::string_view bytes, AsWritten asWritten = AsWritten::Copied);

// The bytes in the set of that name, whatever the file says: an 8-bit set
// ("MACINTOSH", "ANSI" ...), UTF-8, or any other set ICU knows; none when the name
// is not known.
std::optional<DecodedText> decodeGedcomAs(std::string_view bytes, std::string_view charset,
                                          AsWritten asWritten = AsWritten::Copied);

// The header's CHAR value read from the raw bytes (ASCII in every 8-bit character
// set GEDCOM allows), or empty when the header has none.
std::string headerCharset(std::string_view bytes);

}  // namespace kelbra::import
