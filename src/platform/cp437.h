#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kelbra {

// The Unicode character a code page 437 byte shows as on the screen. Control codes
// map to their glyphs (code 1 is a smiling face), so no byte is ever a control.
char32_t cp437ToUnicode(std::uint8_t byte);
// The code page 437 byte of a Unicode character; for a capital letter that code
// page 437 lacks, the byte of its lower-case letter; '?' where there is none.
std::uint8_t unicodeToCp437(char32_t character);
// UTF-8 text as code page 437: each character its byte ("?" where there is none);
// bytes that are not UTF-8 are taken as code page 437 already.
std::string utf8ToCp437(std::string_view text);
// Length of the valid multi-byte UTF-8 sequence that begins bytes (which must not be
// empty), with its character; 0 for a single byte, a broken, overlong or surrogate
// sequence, or one beyond U+10FFFF.
std::size_t utf8SequenceLength(std::string_view bytes, char32_t& character);
// Code page 437 text as UTF-8.
std::string cp437ToUtf8(std::string_view bytes);

// The UTF-8 bytes of a code page 437 byte's glyph, made once for all 256: every
// glyph lies in the Basic Multilingual Plane, so three bytes hold any of them.
struct Utf8Glyph {
  char bytes[3];
  std::uint8_t length;
};
extern const std::array<Utf8Glyph, 256> kCp437Utf8Glyphs;
inline const Utf8Glyph& cp437Utf8(std::uint8_t byte) {
  return kCp437Utf8Glyphs[byte];
}
void appendUtf8(std::string& out, char32_t character);

}  // namespace kelbra
