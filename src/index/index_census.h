#pragma once

#include <array>
#include <cstdint>

#include "index/index_entry.h"
#include "index/index_walk.h"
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

// Calls visit(entry) for each record of the index in order, until it returns false.
template <typename Visit>
void visitIndexEntries(IndexFile& index, Visit visit) {
  visitIndexForward(index, 1, index.recordCount(),
                    [&](IndexEntry entry, const IndexAhead&) { return visit(entry); });
}

}  // namespace kelbra
