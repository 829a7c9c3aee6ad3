#include "import/cp437_text.h"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <algorithm>

#include "platform/cp437.h"

namespace kelbra::import {

namespace {

bool isAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Valid UTF-8 of characters below U+0300 only: ASCII, and C2 to CB each with a
// continuation byte (U+0080 to U+02FF, never overlong).
bool isBelowCombiningMarks(std::string_view utf8) {
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    if (lead < 0x80) continue;
    if (lead < 0xC2 || lead > 0xCB || i + 1 == utf8.size()) return false;
    if ((static_cast<unsigned char>(utf8[++i]) & 0xC0) != 0x80) return false;
  }
  return true;
}

bool isControl(char32_t c) {
  return c < 0x20 || c == 0x7F;
}

// The byte of a character code page 437 shows as itself; 0 when there is none.
// The control glyphs of code page 437 do not count: a database byte below 32
// would be a control code in every chart file. A capital the code page lacks
// (Ó, Á) is no match for its small letter: Óscar would be stored as óscar.
std::uint8_t printableCp437(char32_t c) {
  if (c < 0x80) return isControl(c) ? 0 : static_cast<std::uint8_t>(c);
  const std::uint8_t byte = unicodeToCp437(c);
  return byte >= 0x80 && cp437ToUnicode(byte) == c ? byte : 0;
}

class Cp437Mapper {
 public:
  explicit Cp437Mapper(Losses& losses) : losses_(losses) {
    UErrorCode status = U_ZERO_ERROR;
    composer_ = icu::Normalizer2::getNFCInstance(status);
    decomposer_ = icu::Normalizer2::getNFDInstance(status);
    if (U_FAILURE(status)) composer_ = decomposer_ = nullptr;
  }

  // Text below U+0300 is composed as it stands (no character there composes or
  // decomposes under NFC), so its characters are mapped as they are read.
  std::string map(std::string_view utf8) {
    if (!isBelowCombiningMarks(utf8)) return mapComposed(utf8);
    std::string text;
    text.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size(); ++i) {
      const auto lead = static_cast<unsigned char>(utf8[i]);
      if (lead < 0x80) {
        append(text, lead);
        continue;
      }
      append(text, static_cast<char32_t>(((lead & 0x1F) << 6) |
                                         (static_cast<unsigned char>(utf8[++i]) & 0x3F)));
    }
    return text;
  }

  // Any text, through ICU: read, composed, then mapped a character at a time.
  std::string mapComposed(std::string_view utf8) {
    const icu::UnicodeString composed = compose(icu::UnicodeString::fromUTF8(
        icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size()))));
    std::string text;
    for (int32_t i = 0; i < composed.length(); i = composed.moveIndex32(i, 1)) {
      append(text, composed.char32At(i));
    }
    return text;
  }

 private:
  icu::UnicodeString compose(const icu::UnicodeString& text) const {
    if (composer_ == nullptr) return text;
    UErrorCode status = U_ZERO_ERROR;
    icu::UnicodeString composed = composer_->normalize(text, status);
    return U_SUCCESS(status) ? composed : text;
  }

  void append(std::string& text, char32_t c) {
    if (c < 0x80) {  // most text: ASCII is itself, its controls blanks
      text += isControl(c) ? ' ' : static_cast<char>(c);
      return;
    }
    if (isControl(c) || c == 0xA0 || u_isUWhiteSpace(c)) {
      text += ' ';
    } else if (const std::uint8_t byte = printableCp437(c)) {
      text += static_cast<char>(byte);
    } else if (u_hasBinaryProperty(c, UCHAR_DEFAULT_IGNORABLE_CODE_POINT)) {
      // zero-width joiners, byte order marks: nothing to show
    } else if (u_charType(c) == U_NON_SPACING_MARK) {
      // An accent no letter takes here.
      losses_.addNoted(Loss::UnaccentedCharacters, [&] { return replaced(c, "left out"); });
    } else if (const std::uint8_t letter = unaccentedLetter(c)) {
      text += static_cast<char>(letter);
      losses_.addNoted(Loss::UnaccentedCharacters, [&] {
        return replaced(
            c, "written as \"" + cp437ToUtf8(std::string(1, static_cast<char>(letter))) + "\"");
      });
    } else {
      text += '?';
      losses_.addNoted(Loss::UnknownCharacters, [&] { return replaced(c, "written as \"?\""); });
    }
  }

  static std::string replaced(char32_t c, const std::string& how) {
    std::string text = "\"";
    appendUtf8(text, c);
    return text + "\" " + how;
  }

  // The first character of the decomposition, when it is a letter code page 437 has.
  std::uint8_t unaccentedLetter(char32_t c) const {
    if (decomposer_ == nullptr) return 0;
    icu::UnicodeString decomposition;
    if (!decomposer_->getDecomposition(static_cast<UChar32>(c), decomposition)) return 0;
    if (decomposition.isEmpty()) return 0;
    const UChar32 base = decomposition.char32At(0);
    if (!u_isalpha(base)) return 0;
    return printableCp437(static_cast<char32_t>(base));
  }

  Losses& losses_;
  const icu::Normalizer2* composer_ = nullptr;
  const icu::Normalizer2* decomposer_ = nullptr;
};

}  // namespace

std::string toCp437(std::string_view utf8, Losses& losses) {
  if (isAscii(utf8)) {
    std::string text(utf8);
    for (char& c : text) {
      if (isControl(static_cast<unsigned char>(c))) c = ' ';
    }
    return text;
  }
  return Cp437Mapper(losses).map(utf8);
}

std::string toCp437Composed(std::string_view utf8, Losses& losses) {
  return Cp437Mapper(losses).mapComposed(utf8);
}

}  // namespace kelbra::import
