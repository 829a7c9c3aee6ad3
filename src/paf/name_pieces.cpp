#include "paf/name_pieces.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <iterator>
#include <span>

#include "platform/byte_scan.h"

#include "paf/record_layout.h"

namespace kelbra {

namespace {

constexpr std::size_t kPieceLength = layout::name::kTextWidth;

bool isFiller(char c) {
  const auto code = static_cast<unsigned char>(c);
  return code < 33 || code > 127;
}

// The accented letters and the sharp s (225, which German surnames such as Weiß
// and Strauß end in).
bool isCp437Letter(unsigned char code) {
  return (code >= 128 && code <= 154) || (code >= 160 && code <= 165) || code == 225;
}

bool isFillerOfShownText(char c) {
  return isFiller(c) && !isCp437Letter(static_cast<unsigned char>(c));
}

char keyFolded(char c) {
  return static_cast<unsigned char>(c) > 90 ? static_cast<char>(c - 32) : c;
}

// Code page 437 from 128 on: the capital of each lower-case accented letter (its
// own upper-case form, or the unaccented capital where the code page has none);
// 0 for every other code, which stays as it is.
constexpr unsigned char kShownCapitals[] = {
    0,   154, 144, 'A', 142, 'A', 143, 128,  // 128-135: Ç ü é â ä à å ç
    'E', 'E', 'E', 'I', 'I', 'I', 0,   0,    // 136-143: ê ë è ï î ì Ä Å
    0,   146, 0,   'O', 153, 'O', 'U', 'U',  // 144-151: É æ Æ ô ö ò û ù
    'Y', 0,   0,   0,   0,   0,   0,   0,    // 152-159: ÿ Ö Ü ¢ £ ¥ ₧ ƒ
    'A', 'I', 'O', 'U', 165,                 // 160-164: á í ó ú ñ
};

char shownFolded(char c) {
  const auto code = static_cast<unsigned char>(c);
  if (code <= 127) return keyFolded(c);
  const std::size_t at = code - 128u;
  if (at >= std::size(kShownCapitals) || kShownCapitals[at] == 0) return c;
  return static_cast<char>(kShownCapitals[at]);
}

// The code page 437 upper-case accented letters that have a lower-case form.
char lowerAccented(char c) {
  switch (static_cast<unsigned char>(c)) {
    case 128:  // Ç
      return static_cast<char>(135);
    case 142:  // Ä
      return static_cast<char>(132);
    case 143:  // Å
      return static_cast<char>(134);
    case 144:  // É
      return static_cast<char>(130);
    case 146:  // Æ
      return static_cast<char>(145);
    case 153:  // Ö
      return static_cast<char>(148);
    case 154:  // Ü
      return static_cast<char>(129);
    case 165:  // Ñ
      return static_cast<char>(164);
    default:
      return c;
  }
}

// The code page 437 lower-case accented letters that have an upper-case form.
char raisedAccented(char c) {
  const auto code = static_cast<unsigned char>(c);
  if (code < 128 || code - 128u >= std::size(kShownCapitals)) return c;
  const unsigned char capital = kShownCapitals[code - 128u];
  return capital >= 128 ? static_cast<char>(capital) : c;
}

// The code page 437 lower-case accented letters whose capital the code page lacks:
// that capital without its accent (á A, ó O, ÿ Y).
char unaccentedCapital(char c) {
  const auto code = static_cast<unsigned char>(c);
  if (code < 128 || code - 128u >= std::size(kShownCapitals)) return c;
  const unsigned char capital = kShownCapitals[code - 128u];
  return capital != 0 && capital < 128 ? static_cast<char>(capital) : c;
}

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// Whether the text begins with a number above zero: leading blanks, an optional
// sign, digits with an optional decimal point. An exponent cannot change the sign
// of the number, nor make it zero, so it is not read.
bool beginsWithPositiveNumber(std::string_view text) {
  std::size_t i = text.find_first_not_of(' ');
  if (i == std::string_view::npos) return false;
  bool negative = false;
  if (text[i] == '+' || text[i] == '-') negative = text[i++] == '-';
  bool digits = false, nonZero = false, point = false;
  for (; i < text.size(); ++i) {
    if (isDigit(text[i])) {
      digits = true;
      nonZero = nonZero || text[i] != '0';
    } else if (text[i] == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  return digits && nonZero && !negative;
}

// The shown length of a piece of 17 bytes whose last 16 are ASCII, their fillers
// (the blanks and controls) found at once; 0 when some byte is above 127.
// Every piece of every chart entry comes here.
std::size_t shownLengthOfAsciiPiece(std::string_view piece) {
  // The first byte stays whatever it is.
  const std::size_t shown = byte_scan::asciiShownLength({piece.data() + 1, kPieceLength - 1});
  return shown == byte_scan::kNotAscii ? 0 : 1 + shown;
}

// Bytes 3-19 of a names record, read where they lie.
std::string_view pieceBytesOf(std::span<const std::uint8_t> record) {
  return {reinterpret_cast<const char*>(record.data()) + layout::name::kText - 1, kPieceLength};
}

std::string withoutLeadingSeparators(std::string_view fragment) {
  while (!fragment.empty() && (fragment.front() == ',' || fragment.front() == ' ')) {
    fragment.remove_prefix(1);
  }
  return std::string(fragment);
}

}  // namespace

std::string_view trailingTrim(std::string_view text) {
  while (text.size() > 1 && isFiller(text.back())) text.remove_suffix(1);
  return text;
}

std::string_view trimForShow(std::string_view text) {
  if (text.size() == kPieceLength) {
    if (const std::size_t shown = shownLengthOfAsciiPiece(text)) return {text.data(), shown};
  }
  while (text.size() > 1 && isFillerOfShownText(text.back())) text.remove_suffix(1);
  return text;
}

std::string upperCased(std::string_view text) {
  std::string folded(text);
  for (char& c : folded) c = keyFolded(c);
  return folded;
}

std::string upperCasedForShow(std::string_view text) {
  std::string folded(text);
  for (char& c : folded) c = shownFolded(c);
  return folded;
}

std::vector<std::string> typedNameKeys(std::string_view typed) {
  const std::string_view trimmed = trailingTrim(typed);
  std::string lowered(trimmed);
  for (char& c : lowered) c = lowerAccented(c);
  std::string nameForm = lowered;
  if (!nameForm.empty()) nameForm[0] = raisedAccented(nameForm[0]);
  // A capital code page 437 lacks (Ó, typed as ó) stands unaccented in front of a
  // stored name: Óscar is held as Oscar.
  std::string unaccentedFront = lowered;
  if (!unaccentedFront.empty()) unaccentedFront[0] = unaccentedCapital(unaccentedFront[0]);
  std::vector<std::string> keys;
  for (const std::string_view spelling :
       {trimmed, std::string_view(lowered), std::string_view(nameForm),
        std::string_view(unaccentedFront)}) {
    std::string key = upperCased(spelling);
    if (std::find(keys.begin(), keys.end(), key) == keys.end()) keys.push_back(std::move(key));
  }
  return keys;
}

std::string_view pieceFromText(std::string_view text) {
  if (beginsWithPositiveNumber(text)) return {};
  return trimForShow(text);
}

std::string_view fetchPiece(const PafFile& names, int nameNumber) {
  // Name number 0 is "none": the header record it would reach holds no piece.
  if (nameNumber == 0) return {};
  return pieceFromText(pieceBytesOf(names.record(nameNumber + 1.0)));
}

std::string chartSurname(std::string_view surnamePiece) {
  std::string surname;
  assignChartSurname(surname, surnamePiece);
  return surname;
}

void assignChartSurname(std::string& surname, std::string_view surnamePiece) {
  const bool missing = surnamePiece.empty() || surnamePiece == " " ||
                       surnamePiece.starts_with("UNKNOWN") || surnamePiece.starts_with(" UNKNOWN");
  if (missing) {
    surname.assign(8, '_');
    return;
  }
  surname.assign(surnamePiece);
  for (char& c : surname) c = shownFolded(c);
}

GivenNameFragments givenNameFragments(std::string_view firstPiece, std::string_view secondPiece) {
  GivenNameFragments fragments;
  assignGivenNameFragments(fragments, firstPiece, secondPiece);
  return fragments;
}

void assignGivenNameFragments(GivenNameFragments& fragments, std::string_view firstPiece,
                              std::string_view secondPiece) {
  fragments.first.clear();
  fragments.second.clear();
  if (!firstPiece.empty()) fragments.first.append(std::string_view(", ")).append(firstPiece);
  if (!secondPiece.empty()) {
    fragments.second
        .append(fragments.first.empty() ? std::string_view(", ") : std::string_view(" "))
        .append(secondPiece);
  }
}

std::string invertedName(std::string_view surname, const GivenNameFragments& fragments) {
  std::string name;
  name.reserve(surname.size() + fragments.first.size() + fragments.second.size());
  name.append(surname).append(fragments.first).append(fragments.second);
  return name;
}

std::string naturalName(std::string_view surname, const GivenNameFragments& fragments) {
  return withoutLeadingSeparators(fragments.first) + " " +
         withoutLeadingSeparators(fragments.second) + " " + std::string(surname);
}

}  // namespace kelbra
