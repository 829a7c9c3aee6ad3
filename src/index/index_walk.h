#pragma once

#include <algorithm>
#include <cstdint>
#include <span>

#include "index/index_entry.h"
#include "platform/record_file.h"

namespace kelbra {

// The records a forward visit has read already after the one it hands on, for a
// look ahead that must not read the file itself: the Ahnentafel chart fetches
// the lines of the persons a few records on while it prints this one.
class IndexAhead {
 public:
  IndexAhead() = default;
  IndexAhead(std::span<const std::uint8_t> records, std::uint64_t at)
      : records_(records), at_(at) {}
  // Whether the record `k` on from the current one is at hand.
  bool holds(std::uint64_t k) const {
    return (at_ + k + 1) * IndexFile::kRecordLength <= records_.size();
  }
  // That record; only when it holds it.
  IndexEntry entry(std::uint64_t k) const { return decodeIndexEntryAt(records_, at_ + k); }

 private:
  std::span<const std::uint8_t> records_;
  std::uint64_t at_ = 0;
};

// Hands the records from position `first` (1 or more) up to `last` to `visit(entry, ahead)`
// in order, until it returns false. The records of each block read from the file
// are taken where they lie: a chart of a collapsed pedigree visits millions
// (bench/ahnentafel_chart_bench).
template <typename Visit>
void visitIndexForward(IndexFile& index, std::uint64_t first, std::uint64_t last, Visit visit) {
  for (std::uint64_t position = first; position <= last;) {
    const IndexFile::Block block = index.blockHolding(position);
    if (block.bytes.empty()) {
      // Written records pending, or a position beyond the file: read one by one.
      if (!visit(readIndexEntry(index, static_cast<double>(position)), IndexAhead{})) return;
      ++position;
      continue;
    }
    const std::uint64_t blockLast = block.first + block.bytes.size() / IndexFile::kRecordLength - 1;
    const std::uint64_t end = std::min(last, blockLast) + 1;
    const std::span<const std::uint8_t> visited =
        block.bytes.first((end - block.first) * IndexFile::kRecordLength);
    for (; position < end; ++position) {
      const IndexAhead ahead(visited, position - block.first);
      if (!visit(decodeIndexEntryAt(visited, position - block.first), ahead)) return;
    }
  }
}

// The position of the last record at or below `position` of which `wanted(entry)`
// holds, or 0 when there is none: the descendant chart looks for each next
// person of its line from the end of the index upwards, over millions of records
// (bench/descendant_walk_bench). Inlined where it is called, as each caller's own
// scan was: out of line, the same loop ran that chart 8 percent slower.
template <typename Wanted>
[[gnu::always_inline]] inline std::uint64_t findIndexBackward(IndexFile& index,
                                                              std::uint64_t position,
                                                              Wanted wanted) {
  while (position > 0) {
    const IndexFile::Block block = index.blockHolding(position);
    if (block.bytes.empty()) {
      if (wanted(readIndexEntry(index, static_cast<double>(position)))) return position;
      --position;
      continue;
    }
    for (std::uint64_t at = position; at >= block.first; --at) {
      if (wanted(decodeIndexEntryAt(block.bytes, at - block.first))) return at;
    }
    position = block.first - 1;
  }
  return 0;
}

// The last record at or below position whose number is the one sought, or 0.
inline std::uint64_t findNumberDownFrom(IndexFile& index, std::uint64_t position, double number) {
  return findIndexBackward(index, position,
                           [number](const IndexEntry& entry) { return entry.number == number; });
}

}  // namespace kelbra
