#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <span>

#include "platform/record_file.h"

namespace kelbra {

// One descent index record: the Ahnentafel number (little-endian IEEE double)
// followed by the RIN (little-endian IEEE single).
struct IndexEntry {
  double number = 0;
  double rin = 0;
};

static_assert(std::endian::native == std::endian::little, "index records are little-endian");
static_assert(sizeof(double) == 8 && sizeof(float) == 4);

inline IndexFile::Record encodeIndexEntry(const IndexEntry& entry) {
  IndexFile::Record record{};
  const double number = entry.number;
  const float rin = static_cast<float>(entry.rin);
  std::memcpy(record.data(), &number, 8);
  std::memcpy(record.data() + 8, &rin, 4);
  return record;
}

// Record k (from 0) of a block of index records.
inline IndexEntry decodeIndexEntryAt(std::span<const std::uint8_t> records, std::uint64_t k) {
  const std::uint8_t* record = records.data() + k * IndexFile::kRecordLength;
  double number = 0;
  float rin = 0;
  std::memcpy(&number, record, 8);
  std::memcpy(&rin, record + 8, 4);
  return {number, rin};
}

inline IndexEntry decodeIndexEntry(const IndexFile::Record& record) {
  return decodeIndexEntryAt(record, 0);
}

inline IndexEntry readIndexEntry(IndexFile& file, double recordNumber) {
  return decodeIndexEntry(file.read(recordNumber));
}

// The last record at or below position whose number is the one sought, or 0
// when there is none: the descendant chart looks for each next number of its
// line from the end of the index upwards, over millions of records.
inline std::uint64_t findNumberDownFrom(IndexFile& file, std::uint64_t position, double number) {
  while (position > 0) {
    const IndexFile::Block block = file.blockHolding(position);
    if (block.bytes.empty()) {
      if (readIndexEntry(file, static_cast<double>(position)).number == number) return position;
      --position;
      continue;
    }
    for (std::uint64_t at = position; at >= block.first; --at) {
      if (decodeIndexEntryAt(block.bytes, at - block.first).number == number) return at;
    }
    position = block.first - 1;
  }
  return 0;
}

}  // namespace kelbra
