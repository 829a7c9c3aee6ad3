#pragma once

#include <array>
#include <cstdint>

#include "index/index_entry.h"
#include "index/per_rin_table.h"
#include "platform/record_file.h"

namespace kelbra {

// Generation 54 would start at 2^53, beyond the whole numbers a double holds.
inline constexpr int kGenerationStop = 54;

// The generation each number of the index stands under, the records taken in
// their order as the Ahnentafel chart takes them: as many generations are begun
// as a number needs.
class GenerationSteps {
 public:
  // The generations begun before a number can stand (0 when it stands in the
  // current one). Past the generation stop the walk ends.
  int beginFor(double number);
  int generation() const { return generation_; }
  bool stopped() const { return generation_ >= kGenerationStop; }
  // A number stands under the current generation (NaN stands under none).
  bool standsIn(double number) const { return number < nextStart_; }

 private:
  int generation_ = 1;
  double nextStart_ = 2;  // 2 to the power of the generation
};

// What one generation of the index holds.
struct GenerationCount {
  std::uint64_t recorded = 0;  // index records
  std::uint64_t distinct = 0;  // persons among them
  std::uint64_t fresh = 0;     // of those, the ones in no earlier generation
};

struct IndexCensus {
  std::array<GenerationCount, kGenerationStop> generations{};  // by generation, from 1
  std::uint64_t entries = 0;            // records that stand under a generation
  std::uint64_t distinctAncestors = 0;  // persons under a number of 2 or more
  int deepestGeneration = 0;            // 0: the index holds no record
};

// Counts the records of an index as a walk meets them, in memory of a few bytes
// a RIN.
class IndexCounter {
 public:
  void count(const IndexEntry& entry, int generation);
  const IndexCensus& census() const { return census_; }

 private:
  struct Sighting {
    std::uint8_t firstGeneration = 0;  // 0: not met yet
    std::uint8_t lastGeneration = 0;
    bool ancestor = false;
  };
  IndexCensus census_;
  PerRinTable<Sighting> seen_;
};

// Calls visit(entry) for each record of the index in order, until it returns false;
// the records of each block read are taken where they lie.
template <typename Visit>
void visitIndexEntries(IndexFile& index, Visit visit) {
  const std::uint64_t recordCount = index.recordCount();
  for (std::uint64_t r = 1; r <= recordCount;) {
    const IndexFile::Block block = index.blockHolding(r);
    if (block.bytes.empty()) {
      if (!visit(readIndexEntry(index, static_cast<double>(r++)))) return;
      continue;
    }
    const std::uint64_t blockEnd = block.first + block.bytes.size() / IndexFile::kRecordLength;
    for (const std::uint64_t end = blockEnd < recordCount + 1 ? blockEnd : recordCount + 1; r < end;
         ++r) {
      if (!visit(decodeIndexEntryAt(block.bytes, r - block.first))) return;
    }
  }
}

}  // namespace kelbra
