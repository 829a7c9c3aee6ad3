#include "import/xref_ids.h"

#include <cstring>
#include <functional>

namespace kelbra::import {

namespace {

constexpr std::size_t kInline = 8;
constexpr std::size_t kFirstSlots = 1024;

std::uint64_t mixed(std::uint64_t x) {
  x ^= x >> 32;
  x *= 0xd6e8feb86659fd93ULL;
  x ^= x >> 32;
  x *= 0xd6e8feb86659fd93ULL;
  return x ^ (x >> 32);
}

// Bits of the hash that choose no slot, above the length.
std::uint32_t checkOf(std::uint64_t hash, std::size_t length) {
  return static_cast<std::uint32_t>(hash >> 40) << 8 | static_cast<std::uint32_t>(length);
}

}  // namespace

XrefIds::XrefIds() : slots_(kFirstSlots) {}

XrefIds::Key XrefIds::keyOf(std::string_view xref) const {
  Key key;
  if (xref.size() <= kInline) {
    // Byte by byte into the word: a copy of a varying length through memory
    // would be read back before it is whole.
    for (std::size_t i = 0; i < xref.size(); ++i) {
      key.slot.bytes |= std::uint64_t{static_cast<unsigned char>(xref[i])} << (8 * i);
    }
    key.hash = mixed(key.slot.bytes + xref.size());
    key.slot.check = checkOf(key.hash, xref.size());
  } else {
    key.hash = std::hash<std::string_view>()(xref);
    key.slot.bytes = long_.size();  // where it goes if it is new
    key.slot.check = checkOf(key.hash, 0);
  }
  return key;
}

std::uint64_t XrefIds::hashOf(const Slot& slot) const {
  const std::size_t length = slot.check & 0xFF;
  if (length == 0) return std::hash<std::string_view>()(long_[slot.bytes]);
  return mixed(slot.bytes + length);
}

bool XrefIds::holds(const Slot& slot, const Key& key, std::string_view xref) const {
  if (slot.check != key.slot.check) return false;
  if ((slot.check & 0xFF) != 0) return slot.bytes == key.slot.bytes;
  return long_[slot.bytes] == xref;
}

// The slot that holds the key, or the free one where it goes.
XrefIds::Slot& XrefIds::slotFor(const Key& key, std::string_view xref) {
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t at = key.hash & mask;; at = (at + 1) & mask) {
    Slot& slot = slots_[at];
    if (slot.id == 0 || holds(slot, key, xref)) return slot;
  }
}

void XrefIds::grow() {
  std::vector<Slot> old(slots_.size() * 2);
  old.swap(slots_);
  const std::size_t mask = slots_.size() - 1;
  for (const Slot& slot : old) {
    if (slot.id == 0) continue;
    std::size_t at = hashOf(slot) & mask;
    while (slots_[at].id != 0) at = (at + 1) & mask;
    slots_[at] = slot;
  }
}

int XrefIds::idOf(std::string_view xref) {
  if (xref.empty()) return 0;
  const Key key = keyOf(xref);
  Slot& slot = slotFor(key, xref);
  if (slot.id != 0) return slot.id;
  if ((key.slot.check & 0xFF) == 0) long_.push_back(xref);
  slot = key.slot;
  slot.id = ++count_;
  if (static_cast<std::size_t>(count_) * 4 > slots_.size() * 3) grow();
  return count_;
}

}  // namespace kelbra::import
