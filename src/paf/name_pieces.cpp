#include "paf/name_pieces.h"

#include "paf/number_text.h"
#include "paf/paf_records.h"

namespace kelbra {

namespace {

bool isFiller(char c) {
  const auto code = static_cast<unsigned char>(c);
  return code < 33 || code > 127;
}

std::string withoutLeadingSeparators(std::string_view fragment) {
  while (!fragment.empty() && (fragment.front() == ',' || fragment.front() == ' ')) {
    fragment.remove_prefix(1);
  }
  return std::string(fragment);
}

}  // namespace

std::string trailingTrim(std::string_view text) {
  while (text.size() > 1 && isFiller(text.back())) text.remove_suffix(1);
  return std::string(text);
}

std::string upperCased(std::string_view text) {
  std::string folded(text);
  for (char& c : folded) {
    if (static_cast<unsigned char>(c) > 90) c = static_cast<char>(c - 32);
  }
  return folded;
}

std::string pieceFromText(std::string_view text) {
  if (numericValue(text) > 0) return "";
  return trailingTrim(text);
}

std::string fetchPiece(const PafFile& names, int nameNumber) {
  return pieceFromText(readName(names, nameNumber + 1.0).text());
}

std::string chartSurname(std::string_view surnamePiece) {
  const std::string underscores(8, '_');
  if (surnamePiece.empty() || surnamePiece == " ") return underscores;
  if (surnamePiece.starts_with("UNKNOWN") || surnamePiece.starts_with(" UNKNOWN")) {
    return underscores;
  }
  return upperCased(surnamePiece);
}

GivenNameFragments givenNameFragments(std::string_view firstPiece, std::string_view secondPiece) {
  GivenNameFragments fragments;
  if (!firstPiece.empty()) fragments.first = ", " + std::string(firstPiece);
  if (!secondPiece.empty()) {
    fragments.second = (fragments.first.empty() ? ", " : " ") + std::string(secondPiece);
  }
  return fragments;
}

std::string invertedName(std::string_view surname, const GivenNameFragments& fragments) {
  return std::string(surname) + fragments.first + fragments.second;
}

std::string naturalName(std::string_view surname, const GivenNameFragments& fragments) {
  return withoutLeadingSeparators(fragments.first) + " " +
         withoutLeadingSeparators(fragments.second) + " " + std::string(surname);
}

}  // namespace kelbra
