#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace kelbra::import {

// Each cross-reference id of the file numbered from 1 in the order first met, the
// same number for the same text, as the lines are read: their text is at hand
// then, and the records are linked later by these numbers alone. An id of up to
// 8 bytes (nearly all: "I123", "F1980-X") is kept within its slot of one open
// table of 16-byte slots, so that a lookup neither follows a node nor reads the
// file's text again. A longer id's text is a view: it must outlive the table.
class XrefIds {
 public:
  XrefIds();

  // 0 for the empty id.
  int idOf(std::string_view xref);
  int highestId() const { return count_; }

 private:
  struct Slot {
    std::uint64_t bytes = 0;  // the id's bytes, zero-padded; for a longer id its place in long_
    std::uint32_t check = 0;  // hash bits above, the length (0 for a longer id) in the low byte
    int id = 0;               // 0: the slot is free
  };

  struct Key {
    Slot slot;  // as it is kept, without its id
    std::uint64_t hash = 0;
  };

  Key keyOf(std::string_view xref) const;
  std::uint64_t hashOf(const Slot& slot) const;
  bool holds(const Slot& slot, const Key& key, std::string_view xref) const;
  Slot& slotFor(const Key& key, std::string_view xref);
  void grow();

  std::vector<Slot> slots_;             // a power of two of them, at most three quarters in use
  std::vector<std::string_view> long_;  // the ids of more than 8 bytes
  int count_ = 0;
};

}  // namespace kelbra::import
