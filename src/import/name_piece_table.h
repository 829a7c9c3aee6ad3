#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kelbra::import {

// How a piece is used: the name search looks up surnames and first given names;
// the charts show every piece as it is spelt except surnames, which they show in
// capitals.
enum class PieceUse { Surname, GivenName, Shown };

// The name pieces of a database, each distinct text stored once, numbered from 2
// in the order they are first used (1 is the tree's root). Searched pieces whose
// search keys (trimmed and upper-cased) are equal share one piece, the first, so
// that the search's lookup finds every person under it. A piece used as a surname
// only so far takes the spelling of a first given name that shares it, when the
// charts show the surname alike in both (MARTIN, then Martin as a given name).
class NamePieceTable {
 public:
  static constexpr int kFirstNumber = 2;

  // The name number of a piece of code page 437 text (at most 17 bytes); 0 for
  // the empty text. `respelled` is set when a searched piece takes the spelling
  // of an earlier one with the same key.
  int numberOf(std::string_view text, PieceUse use, bool& respelled);

  std::size_t size() const { return pieces_.size(); }
  int highestNumber() const { return static_cast<int>(pieces_.size()) + kFirstNumber - 1; }
  const std::string& piece(int number) const { return pieces_[number - kFirstNumber]; }

  // NAME2.DAT: the header, the root and one record per piece, linked into a
  // balanced tree ordered by search key below the root. Of pieces with equal
  // keys only one is in the tree: the searched one, else the first.
  std::vector<std::uint8_t> namesFile() const;

 private:
  int add(std::string_view text);
  bool takesTheSpellingOf(int number, std::string_view givenName) const;
  void respell(int number, std::string_view text);

  std::vector<std::string> pieces_;
  std::vector<bool> spellingShown_;  // by number - kFirstNumber
  std::unordered_map<std::string, int> byText_;
  std::unordered_map<std::string, int> searchedByKey_;
};

// The key by which the name search compares a piece: trimmed, then upper-cased.
std::string searchKeyOf(std::string_view piece);

}  // namespace kelbra::import
