#include "paf/name_pieces.h"

#include <cstdint>
#include <span>

namespace kelbra {

namespace {

bool isFiller(char c) {
  const auto code = static_cast<unsigned char>(c);
  return code < 33 || code > 127;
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

// Bytes 3-19 of a names record, read where they lie.
std::string_view pieceBytesOf(std::span<const std::uint8_t> record) {
  return {reinterpret_cast<const char*>(record.data()) + 2, 17};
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

std::string upperCased(std::string_view text) {
  std::string folded(text);
  for (char& c : folded) {
    if (static_cast<unsigned char>(c) > 90) c = static_cast<char>(c - 32);
  }
  return folded;
}

std::string_view pieceFromText(std::string_view text) {
  if (beginsWithPositiveNumber(text)) return {};
  return trailingTrim(text);
}

std::string_view fetchPiece(const PafFile& names, int nameNumber) {
  // Name number 0 is "none": the header record it would reach holds no piece.
  if (nameNumber == 0) return {};
  return pieceFromText(pieceBytesOf(names.record(nameNumber + 1.0)));
}

std::string chartSurname(std::string_view surnamePiece) {
  const bool missing = surnamePiece.empty() || surnamePiece == " " ||
                       surnamePiece.starts_with("UNKNOWN") || surnamePiece.starts_with(" UNKNOWN");
  return missing ? std::string(8, '_') : upperCased(surnamePiece);
}

GivenNameFragments givenNameFragments(std::string_view firstPiece, std::string_view secondPiece) {
  GivenNameFragments fragments;
  if (!firstPiece.empty()) fragments.first.append(", ").append(firstPiece);
  if (!secondPiece.empty()) {
    fragments.second.append(fragments.first.empty() ? ", " : " ").append(secondPiece);
  }
  return fragments;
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
