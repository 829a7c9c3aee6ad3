#include "import/xref_ids.h"

#include <cstring>
#include <functional>

namespace kelbra::import {

namespace {

constexpr std::size_t kInline = 16;
constexpr std::size_t kFirstSlots = 1024;

std::uint64_t mixed(std::uint64_t x) {
  x ^= x >> 32;
  x *= 0xd6e8feb86659fd93ULL;
  x ^= x >> 32;
  x *= 0xd6e8feb86659fd93ULL;
  return x ^ (x >> 32);
}

}  // namespace

XrefIds::XrefIds() : slots_(kFirstSlots) {}

XrefIds::Key XrefIds::keyOf(std::string_view xref) {
  Key key;
  key.length = xref.size();
  if (xref.size() <= kInline) {
    char bytes[kInline] = {};
    std::memcpy(bytes, xref.data(), xref.size());
    std::memcpy(&key.head, bytes, sizeof key.head);
    std::memcpy(&key.tail, bytes + sizeof key.head, sizeof key.tail);
    key.hash = mixed(key.head * 0x9e3779b97f4a7c15ULL ^ mixed(key.tail + key.length));
  } else {
    const char* text = xref.data();
    std::memcpy(&key.head, &text, sizeof text);
    key.hash = std::hash<std::string_view>()(xref);
  }
  return key;
}

bool XrefIds::sameKey(const Key& a, const Key& b) {
  if (a.hash != b.hash || a.length != b.length) return false;
  if (a.length <= kInline) return a.head == b.head && a.tail == b.tail;
  const char* textA = nullptr;
  const char* textB = nullptr;
  std::memcpy(&textA, &a.head, sizeof textA);
  std::memcpy(&textB, &b.head, sizeof textB);
  return std::memcmp(textA, textB, a.length) == 0;
}

// The slot that holds the key, or the free one where it goes.
XrefIds::Slot& XrefIds::slotFor(const Key& key) {
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t at = key.hash & mask;; at = (at + 1) & mask) {
    Slot& slot = slots_[at];
    if (slot.id == 0 || sameKey(slot.key, key)) return slot;
  }
}

void XrefIds::grow() {
  std::vector<Slot> old(slots_.size() * 2);
  old.swap(slots_);
  for (const Slot& slot : old) {
    if (slot.id != 0) slotFor(slot.key) = slot;
  }
}

int XrefIds::idOf(std::string_view xref) {
  if (xref.empty()) return 0;
  const Key key = keyOf(xref);
  Slot& slot = slotFor(key);
  if (slot.id != 0) return slot.id;
  slot = {key, ++count_};
  const int id = count_;
  if (static_cast<std::size_t>(count_) * 2 > slots_.size()) grow();
  return id;
}

}  // namespace kelbra::import
