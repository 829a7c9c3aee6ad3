/*
 * Gives name texts their numbers and writes them out as a names file with a search tree over them.
 * Pieces that are searched for share one number per search key, while pieces that are only shown
 * keep their exact text. A number once handed out stays fixed, since respell changes the text
 * behind it and not the number. namesFile reads the table as it stands, so it belongs after the
 * last numberOf.
 */
#include "import/name_piece_table.h"

#include <algorithm>
#include <map>
#include <utility>

#include "import/paf_record_writing.h"
#include "paf/name_pieces.h"
#include "paf/paf_records.h"

namespace kelbra::import {

namespace {

constexpr int kRootNumber = 1;
constexpr std::string_view kRootText = "NAME";

using KeyedPiece = std::pair<std::string, int>;  // search key, name number

// Name numbers of the heads of the two subtrees; 0 means there is none.
struct Links {
  int lower = 0, higher = 0;
};

// Links the pieces of sorted[first, last) into a balanced tree; returns its head.
int linkBalanced(const std::vector<KeyedPiece>& sorted, std::size_t first, std::size_t last,
                 std::vector<Links>& links) {
  if (first >= last) return 0;
  // Taking the middle keeps the tree shallow. Of five pieces, index 2 is the head, 0 and 1 go
  // lower, 3 and 4 higher.
  const std::size_t middle = first + (last - first) / 2;
  const int head = sorted[middle].second;
  links[head].lower = linkBalanced(sorted, first, middle, links);
  links[head].higher = linkBalanced(sorted, middle + 1, last, links);
  return head;
}

}  // namespace

std::string searchKeyOf(std::string_view piece) {
  return upperCased(trailingTrim(piece));
}

int NamePieceTable::add(std::string_view text) {
  // One lookup finds the piece or makes room for it.
  const auto [entry, added] = byText_.try_emplace(std::string(text), highestNumber() + 1);
  if (!added) return entry->second;
  // Both lists are indexed by number - kFirstNumber, so they have to grow together.
  pieces_.emplace_back(text);
  spellingShown_.push_back(false);
  return entry->second;
}

// A respelling must not show: no given name or shown piece may rely on the present spelling, and
// both texts must look alike as a chart surname.
bool NamePieceTable::takesTheSpellingOf(int number, std::string_view givenName) const {
  return !spellingShown_[number - kFirstNumber] &&
         chartSurname(pieceFromText(piece(number))) == chartSurname(pieceFromText(givenName));
}

void NamePieceTable::respell(int number, std::string_view text) {
  // Found by the old text, so before pieces_ changes. The entry goes only if it is this number's
  // own, and emplace leaves alone an entry that the new text already has under another number.
  const auto old = byText_.find(piece(number));
  if (old != byText_.end() && old->second == number) byText_.erase(old);
  byText_.emplace(std::string(text), number);
  pieces_[number - kFirstNumber] = text;
}

int NamePieceTable::numberOf(std::string_view text, PieceUse use, bool& respelled) {
  respelled = false;
  if (text.empty()) return 0;
  if (use == PieceUse::Shown) {
    // Never searched for: no key.
    const int number = add(text);
    spellingShown_[number - kFirstNumber] = true;
    return number;
  }
  const auto [found, isNew] = searchedByKey_.try_emplace(searchKeyOf(text), 0);
  int number = 0;
  if (isNew) {
    number = add(text);
    found->second = number;
  } else {
    number = found->second;
    // A surname stored as "MARIA" becomes "Maria" for the first given name with that key, if
    // chartSurname gives both the same form. A later given name "MARIA" then gets the same number
    // and counts as respelled.
    if (use == PieceUse::GivenName && piece(number) != text && takesTheSpellingOf(number, text)) {
      respell(number, text);
    }
    respelled = piece(number) != text;
  }
  if (use == PieceUse::GivenName) spellingShown_[number - kFirstNumber] = true;
  return number;
}

std::vector<std::uint8_t> NamePieceTable::namesFile() const {
  // One piece per key goes into the tree.
  std::map<std::string, int> inTree;
  // The searched piece takes the place of its key; where there is none, emplace keeps the lowest
  // number. The others stay out of the tree but still get a record below.
  for (int number = kFirstNumber; number <= highestNumber(); ++number) {
    const std::string key = searchKeyOf(piece(number));
    const auto searched = searchedByKey_.find(key);
    inTree.emplace(key, searched != searchedByKey_.end() ? searched->second : number);
  }
  std::vector<KeyedPiece> before, after;
  // The map yields its keys sorted, as linkBalanced needs. A key equal to "NAME" goes to the lower
  // side.
  for (const auto& entry : inTree) (entry.first > kRootText ? after : before).push_back(entry);

  std::vector<Links> links(static_cast<std::size_t>(highestNumber()) + 1);
  links[kRootNumber].lower = linkBalanced(before, 0, before.size(), links);
  links[kRootNumber].higher = linkBalanced(after, 0, after.size(), links);

  std::vector<std::uint8_t> bytes;
  // The 2 makes room for the header and the root record.
  bytes.reserve((pieces_.size() + 2) * NameRecord::kLength);
  appendRecord(bytes, namesHeader(highestNumber()));
  appendRecord(bytes, nameRecordOf(kRootText, links[kRootNumber].lower, links[kRootNumber].higher));
  for (int number = kFirstNumber; number <= highestNumber(); ++number) {
    appendRecord(bytes, nameRecordOf(piece(number), links[number].lower, links[number].higher));
  }
  return bytes;
}

}  // namespace kelbra::import
