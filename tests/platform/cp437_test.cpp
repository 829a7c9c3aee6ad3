/*
 * Checks the conversion between code page 437 bytes and Unicode, for single characters and for
 * whole texts. The two directions are not exact opposites: control codes turn into glyphs that do
 * not turn back, and some capitals come back as small letters.
 */
#include "platform/cp437.h"

#include <gtest/gtest.h>

#include <string>

namespace kelbra {
namespace {

struct GlyphCase {
  std::uint8_t byte;
  char32_t glyph;
};

// Control codes show as their glyphs, so no database byte acts on the terminal.
constexpr GlyphCase kBothWays[] = {
    {0x41, U'A'},      {0x7E, U'~'},      {0x80, U'\u00C7'}, {0x81, U'\u00FC'},
    {0x84, U'\u00E4'}, {0x9B, U'\u00A2'}, {0xB3, U'\u2502'}, {0xC4, U'\u2500'},
    {0xDB, U'\u2588'}, {0xE1, U'\u00DF'}, {0xFF, U'\u00A0'},
};

// Byte 0 shows as a blank, and code 127 is treated like the controls below 32.
constexpr GlyphCase kControlGlyphs[] = {
    {0x00, U' '},      {0x01, U'\u263A'}, {0x0A, U'\u25D9'},
    {0x0D, U'\u266A'}, {0x1B, U'\u2190'}, {0x7F, U'\u2302'},
};

TEST(Cp437, PrintableBytesGoBothWays) {
  for (const auto& [byte, glyph] : kBothWays) {
    EXPECT_EQ(cp437ToUnicode(byte), glyph) << int(byte);
    EXPECT_EQ(unicodeToCp437(glyph), byte) << int(byte);
  }
}

TEST(Cp437, ControlCodesShowAsGlyphsButTypedGlyphsNeverBecomeControls) {
  for (const auto& [byte, glyph] : kControlGlyphs) {
    EXPECT_EQ(cp437ToUnicode(byte), glyph) << int(byte);
    // The blank shown for byte 0 is left out because a typed blank has a byte of its own.
    if (glyph != U' ') {
      EXPECT_EQ(unicodeToCp437(glyph), '?') << int(byte);
    }
  }
}

TEST(Cp437, CharactersWithoutACodePage437FormBecomeAQuestionMark) {
  for (char32_t character : {U'\u20AC', U'\u03B2', U'\u0141', U'\U0001F600'}) {
    EXPECT_EQ(unicodeToCp437(character), '?') << std::hex << unsigned(character);
  }
}

// I-acute has no byte as a capital and takes A1, its small letter. E-acute has its own capital,
// 90. O-slash has neither form and becomes a question mark.
TEST(Cp437, ACapitalWithoutItsOwnByteBecomesItsLowerCaseLetter) {
  const GlyphCase cases[] = {
      {0xA1, U'\u00CD'}, {0xA0, U'\u00C1'}, {0xA2, U'\u00D3'}, {0xA3, U'\u00DA'},
      {0x8A, U'\u00C8'}, {0x8C, U'\u00CE'}, {0x98, U'\u0178'}, {0x90, U'\u00C9'},
      {'?', U'\u00D8'},  {'?', U'\u00DE'},  {'?', U'\u00D7'},
  };
  for (const auto& [byte, typed] : cases) {
    EXPECT_EQ(unicodeToCp437(typed), byte) << std::hex << unsigned(typed);
  }
  EXPECT_EQ(utf8ToCp437("MAR\u00CDN"), "MAR\xA1N");
}

TEST(Cp437, TextBecomesUtf8) {
  EXPECT_EQ(cp437ToUtf8("M\x81ller \xB3\x01"), "M\u00FCller \u2502\u263A");
  // The explicit length keeps the zero byte, which would otherwise end the text after "a".
  EXPECT_EQ(cp437ToUtf8(std::string("a\0b", 3)), "a b");
}

}  // namespace
}  // namespace kelbra
