/*
 * Translates between code page 437 bytes and Unicode, both as single characters and as UTF-8 text.
 * One table, kGlyphs, drives both directions: output reads it by byte, through UTF-8 forms
 * prepared at compile time, while input searches a copy sorted by character that is built at first
 * use. utf8ToCp437 cuts text with utf8SequenceLength and passes each multi-byte character to
 * unicodeToCp437. The directions are not exact inverses, since control glyphs such as the smiling
 * face go out but come back as '?'.
 */
#include "platform/cp437.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

namespace kelbra {

namespace {

// clang-format off
constexpr std::array<char32_t, 256> kGlyphs = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
    0x0020, 0x0021, 0x0022, 0x0023, 0x0024, 0x0025, 0x0026, 0x0027,
    0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037,
    0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F,
    0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047,
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F,
    0x0050, 0x0051, 0x0052, 0x0053, 0x0054, 0x0055, 0x0056, 0x0057,
    0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067,
    0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D, 0x006E, 0x006F,
    0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077,
    0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x2302,
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};
// clang-format on

constexpr Utf8Glyph utf8GlyphOf(char32_t c) {
  // U+00E9 takes the two-byte form C3 A9, U+2502 the three-byte form E2 94 82. No four-byte case
  // is needed, as no entry of kGlyphs exceeds U+FFFF.
  if (c < 0x80) return {{static_cast<char>(c), 0, 0}, 1};
  if (c < 0x800) {
    return {{static_cast<char>(0xC0 | (c >> 6)), static_cast<char>(0x80 | (c & 0x3F)), 0}, 2};
  }
  return {{static_cast<char>(0xE0 | (c >> 12)), static_cast<char>(0x80 | ((c >> 6) & 0x3F)),
           static_cast<char>(0x80 | (c & 0x3F))},
          3};
}

constexpr std::array<Utf8Glyph, 256> makeUtf8Glyphs() {
  std::array<Utf8Glyph, 256> glyphs{};
  for (std::size_t b = 0; b < 256; ++b) glyphs[b] = utf8GlyphOf(kGlyphs[b]);
  return glyphs;
}

// (character, byte) sorted by character, for typed input.
std::array<std::pair<char32_t, std::uint8_t>, 256> makeReverse() {
  std::array<std::pair<char32_t, std::uint8_t>, 256> reverse{};
  for (int b = 0; b < 256; ++b) reverse[b] = {kGlyphs[b], static_cast<std::uint8_t>(b)};
  // Pairs compare by character, then by byte, so the two entries for U+0020, bytes 0 and 32, stand
  // side by side with 0 first.
  std::sort(reverse.begin(), reverse.end());
  return reverse;
}

}  // namespace

// constinit makes the compiler fill the table, so code that runs during static initialisation can
// already use it.
constinit const std::array<Utf8Glyph, 256> kCp437Utf8Glyphs = makeUtf8Glyphs();

char32_t cp437ToUnicode(std::uint8_t byte) {
  return kGlyphs[byte];
}

std::size_t utf8SequenceLength(std::string_view bytes, char32_t& character) {
  const auto lead = static_cast<unsigned char>(bytes[0]);
  std::size_t length = 0;
  // C0 and C1 could only begin overlong forms, and F5 and above only characters past U+10FFFF, so
  // neither range is a lead byte here.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    character = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    character = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    character = lead & 0x07;
  }
  // A 0 result may leave part of a character in the output argument; callers must look at the
  // length first.
  if (length == 0 || bytes.size() < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(bytes[i]);
    if ((next & 0xC0) != 0x80) return 0;
    character = (character << 6) | (next & 0x3F);
  }
  // E0 80 80 passes the bit checks above but decodes to 0, which needs one byte, so it is refused
  // as overlong.
  const bool overlong = (length == 3 && character < 0x800) || (length == 4 && character < 0x10000);
  const bool surrogate = character >= 0xD800 && character <= 0xDFFF;
  return overlong || surrogate || character > 0x10FFFF ? 0 : length;
}

namespace {

std::optional<std::uint8_t> cp437Form(char32_t character) {
  static const auto reverse = makeReverse();
  // Byte 0 in the search key sorts before the other bytes, so the search lands on the first entry
  // for the character.
  const auto it = std::lower_bound(reverse.begin(), reverse.end(),
                                   std::pair<char32_t, std::uint8_t>{character, 0});
  // Only the upper half counts: U+263A is found at byte 1, a control code in text, and is refused.
  if (it != reverse.end() && it->first == character && it->second >= 0x80) return it->second;
  return std::nullopt;
}

// The lower-case form of a Latin-1 capital letter (and of Y with diaeresis).
char32_t lowerCaseLatin(char32_t character) {
  if (character == U'\u0178') return U'\u00FF';
  // Latin-1 capitals lie 0x20 below their small letters; U+00D7 in that range is the
  // multiplication sign and has no case.
  const bool capital = character >= U'\u00C0' && character <= U'\u00DE' && character != U'\u00D7';
  return capital ? character + 0x20 : character;
}

}  // namespace

// A capital such as I-acute has no byte of its own; its lower-case letter has one,
// and a name is found as well with it.
std::uint8_t unicodeToCp437(char32_t character) {
  if (character >= 0x20 && character < 0x7F) return static_cast<std::uint8_t>(character);
  if (const auto byte = cp437Form(character)) return *byte;
  // I-acute, U+00CD, is not in the table; U+00ED is, at byte 0xA1.
  if (const auto lower = cp437Form(lowerCaseLatin(character))) return *lower;
  return '?';
}

void appendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

std::string utf8ToCp437(std::string_view text) {
  std::string bytes;
  while (!text.empty()) {
    char32_t character = 0;
    const std::size_t length = utf8SequenceLength(text, character);
    // Length 0 covers ASCII and stray bytes alike: one byte is copied as it stands and the scan
    // moves on by one, so the loop always advances.
    bytes += length == 0 ? text[0] : static_cast<char>(unicodeToCp437(character));
    text.remove_prefix(length == 0 ? 1 : length);
  }
  return bytes;
}

std::string cp437ToUtf8(std::string_view bytes) {
  std::string out;
  // Each byte gives one to three UTF-8 bytes, so this is the least size needed; the string grows
  // for the rest.
  out.reserve(bytes.size());
  for (char b : bytes) {
    const Utf8Glyph& glyph = cp437Utf8(static_cast<std::uint8_t>(b));
    out.append(glyph.bytes, glyph.length);
  }
  return out;
}

}  // namespace kelbra
