#include "index/index_record_count.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>
#include <vector>

#include "index/generation_tally.h"
#include "index/index_entry.h"
#include "index/parents_of.h"
#include "paf/paf_records.h"
#include "platform/failure.h"

namespace kelbra {

namespace {

void addParents(GenerationTally& generation, const Couple& parents, std::uint64_t times) {
  generation.add(parents.husbandRin, times);
  generation.add(parents.wifeRin, times);
}

// Generation g holds the numbers 2^(g-1) to 2^g - 1; all of them are expanded
// when the highest is.
bool wholeGenerationExpanded(int generation, double numberLimit) {
  return std::ldexp(1.0, generation) - 1 < numberLimit;
}

}  // namespace

std::uint64_t countIndexRecords(const PafFile& individuals, const PafFile& marriages,
                                double baseRin, double numberLimit) {
  // The base RIN is expanded as the index holds it, a single.
  const double storedBase = decodeIndexEntry(encodeIndexEntry({1, baseRin})).rin;
  std::uint64_t records = 1;
  if (storedBase == 0 || !wholeGenerationExpanded(1, numberLimit)) return records;
  GenerationTally current;
  GenerationTally next;
  try {
    addParents(current, parentsOf(individuals, marriages, storedBase).couple, 1);
    for (int generation = 2; current.records() > 0; ++generation) {
      records += current.records();
      if (!wholeGenerationExpanded(generation, numberLimit)) break;
      for (const int rin : current.rins()) {
        addParents(next, parentsOf(individuals, marriages, rin).couple, current.times(rin));
      }
      std::swap(current, next);
      next.clear();
    }
  } catch (const Failure&) {
    // The build fails at the same read, having written the generations before it.
  }
  return records;
}

}  // namespace kelbra
