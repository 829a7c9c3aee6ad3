/*
 * Cuts a NAME value into views of the caller's texts, copying no characters, so those texts must
 * outlive the parts. The slashes are found first, then a matching title is dropped from the words
 * before them, and only then do the separate parts fill what is still empty.
 */
#include "import/gedcom_name.h"

#include <algorithm>
#include <vector>

namespace kelbra::import {

namespace {

bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// A run of separators yields no empty word: with commas separating, "Lt., Cmndr." gives two words.
std::vector<std::string_view> wordsOf(std::string_view text, bool commaSeparates) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  auto separates = [&](char c) { return isBlank(c) || (commaSeparates && c == ','); };
  while (i < text.size()) {
    while (i < text.size() && separates(text[i])) ++i;
    const std::size_t start = i;
    while (i < text.size() && !separates(text[i])) ++i;
    if (i > start) words.emplace_back(text.data() + start, i - start);
  }
  return words;
}

// Four words, "John William Henry Lee", keep the first two and count 2 left out.
void takeGivenNames(const std::vector<std::string_view>& words, NameParts& parts) {
  if (!words.empty()) parts.given1 = words[0];
  if (words.size() > 1) parts.given2 = words[1];
  if (words.size() > 2) parts.givenNamesLeftOut = static_cast<int>(words.size()) - 2;
}

}  // namespace

std::string_view trimmedBlanks(std::string_view text) {
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  return text;
}

NameParts splitGedcomName(std::string_view value, std::string_view surn, std::string_view givn,
                          std::string_view npfx) {
  NameParts parts;
  std::string_view given = value;
  const std::size_t open = value.find('/');
  if (open != std::string_view::npos) {
    given = std::string_view(value.data(), open);
    const std::size_t close = value.find('/', open + 1);
    // Without a closing slash the surname runs to the end of the value.
    const std::size_t surnameEnd = close == std::string_view::npos ? value.size() : close;
    parts.surname = trimmedBlanks(std::string_view(value.data() + open + 1, surnameEnd - open - 1));
    if (close != std::string_view::npos) {
      parts.suffixLeftOut =
          !trimmedBlanks(std::string_view(value.data() + close + 1, value.size() - close - 1))
               .empty();
    }
  }
  std::vector<std::string_view> words = wordsOf(given, false);
  const std::vector<std::string_view> prefix = wordsOf(npfx, true);
  // The size test must come first, as std::equal reads as many words as the prefix has. Words
  // match whole and by case.
  if (!prefix.empty() && prefix.size() <= words.size() &&
      std::equal(prefix.begin(), prefix.end(), words.begin())) {
    words.erase(words.begin(), words.begin() + static_cast<std::ptrdiff_t>(prefix.size()));
    parts.prefixLeftOut = true;
  }
  takeGivenNames(words, parts);
  if (parts.surname.empty()) parts.surname = trimmedBlanks(surn);
  // Also reached when the title took every word, as in "Lt. /Smith/" with NPFX "Lt.".
  if (parts.given1.empty() && parts.given2.empty()) takeGivenNames(wordsOf(givn, true), parts);
  return parts;
}

}  // namespace kelbra::import
