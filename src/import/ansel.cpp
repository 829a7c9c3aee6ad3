#include "import/ansel.h"

#include <array>
#include <vector>

#include "platform/cp437.h"

namespace kelbra::import {

namespace {

// The spacing characters at 0xA1 to 0xCF; 0 where ANSEL assigns none.
// clang-format off
constexpr std::array<char32_t, 0x30> kSpacing = {
    0,      0x0141, 0x00D8, 0x0110, 0x00DE, 0x00C6, 0x0152, 0x02B9,  // A0
    0x00B7, 0x266D, 0x00AE, 0x00B1, 0x01A0, 0x01AF, 0x02BC, 0,       // A8
    0x02BB, 0x0142, 0x00F8, 0x0111, 0x00FE, 0x00E6, 0x0153, 0x02BA,  // B0
    0x0131, 0x00A3, 0x00F0, 0,      0x01A1, 0x01B0, 0x25A1, 0x25A0,  // B8
    0x00B0, 0x2113, 0x2117, 0x00A9, 0x266F, 0x00BF, 0x00A1, 0x00DF,  // C0
    0x20AC, 0,      0,      0,      0,      0x0065, 0x006F, 0x00DF,  // C8
};

// The combining marks at 0xE0 to 0xFE; 0 where ANSEL assigns none.
constexpr std::array<char32_t, 0x1F> kCombining = {
    0x0309, 0x0300, 0x0301, 0x0302, 0x0303, 0x0304, 0x0306, 0x0307,  // E0
    0x0308, 0x030C, 0x030A, 0xFE20, 0xFE21, 0x0315, 0x030B, 0x0310,  // E8
    0x0327, 0x0328, 0x0323, 0x0324, 0x0325, 0x0333, 0x0332, 0x0326,  // F0
    0x031C, 0x032E, 0xFE22, 0xFE23, 0,      0,      0x0313,          // F8
};
// clang-format on

bool isCombiningByte(unsigned char byte) {
  return byte >= 0xE0 && byte <= 0xFE && kCombining[byte - 0xE0] != 0;
}

// The character of a byte that is not a combining mark; 0 when unassigned.
char32_t spacingCharacter(unsigned char byte) {
  if (byte < 0x80) return byte;
  if (byte >= 0xA0 && byte < 0xD0) return kSpacing[byte - 0xA0];
  return 0;
}

bool isLineEnd(char32_t c) {
  return c == '\r' || c == '\n';
}

bool isAsciiLetter(unsigned char byte) {
  return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z');
}

}  // namespace

bool looksLikeWindows1252(std::string_view bytes) {
  long upperHalf = 0, misfits = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto byte = static_cast<unsigned char>(bytes[i]);
    if (byte < 0x80) continue;
    ++upperHalf;
    if (isCombiningByte(byte)) {
      // After a letter and before none: the accented letter ending a word in
      // Windows-1252. A mark shown alone in ANSEL text stands after a blank.
      const auto before = i > 0 ? static_cast<unsigned char>(bytes[i - 1]) : 0;
      const auto next = i + 1 < bytes.size() ? static_cast<unsigned char>(bytes[i + 1]) : 0;
      if (isAsciiLetter(before) && !isAsciiLetter(next) && !isCombiningByte(next)) ++misfits;
    } else if (spacingCharacter(byte) == 0) {
      ++misfits;
    }
  }
  return misfits > 0 && misfits * 4 > upperHalf;
}

std::string anselToUtf8(std::string_view bytes, long& invalidBytes) {
  std::string text;
  text.reserve(bytes.size() + bytes.size() / 8);
  std::vector<char32_t> pendingMarks;
  auto flushMarks = [&] {
    for (char32_t mark : pendingMarks) appendUtf8(text, mark);
    pendingMarks.clear();
  };
  for (char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (isCombiningByte(byte)) {
      pendingMarks.push_back(kCombining[byte - 0xE0]);
      continue;
    }
    char32_t character = spacingCharacter(byte);
    if (character == 0 && byte != 0) {
      ++invalidBytes;
      character = '?';
    }
    // Marks with no letter before the line's end stand on their own.
    if (isLineEnd(character)) flushMarks();
    appendUtf8(text, character);
    flushMarks();
  }
  flushMarks();
  return text;
}

}  // namespace kelbra::import
