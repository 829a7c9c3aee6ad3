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

}  // namespace kelbra
