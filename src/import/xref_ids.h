#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace kelbra::import {

// Each cross-reference id of the file numbered from 1 in the order first met, the
// same number for the same text, as the lines are read: their text is at hand
// then, and the records are linked later by these numbers alone. An id of up to
// 16 bytes (nearly all: "I123", "F1980-X") is kept within its slot of one open
// table, so that a lookup neither follows a node nor reads the file's text again.
class XrefIds {
 public:
  XrefIds();

  // 0 for the empty id.
  int idOf(std::string_view xref);
  int highestId() const { return count_; }

 private:
  // An id's bytes, zero-padded; a longer id's text by where it lies.
  struct Key {
    std::uint64_t head = 0, tail = 0;
    std::uint64_t length = 0;
    std::uint64_t hash = 0;
  };
  struct Slot {
    Key key;
    int id = 0;  // 0: the slot is free
  };

  static Key keyOf(std::string_view xref);
  static bool sameKey(const Key& a, const Key& b);
  Slot& slotFor(const Key& key);
  void grow();

  std::vector<Slot> slots_;  // a power of two of them, at most half in use
  int count_ = 0;
};

}  // namespace kelbra::import
