/*
 * Assigns index records to generations by doubling bounds and tallies records, distinct persons
 * and newcomers in each; records must come in generation order, because a person's last generation
 * alone marks a repeat.
 */
#include "index/index_census.h"

#include <cmath>

namespace kelbra {

int GenerationSteps::beginFor(double number) {
  int begun = 0;
  // From generation 1, number 5 passes 2 and then 4: two begin, and generation 3 runs to 8.
  while (number >= nextStart_ && generation_ < kGenerationStop) {
    ++generation_;
    ++begun;
    nextStart_ = std::ldexp(1.0, generation_);
  }
  return begun;
}

void IndexCounter::count(const IndexEntry& entry, int generation) {
  GenerationCount& count = census_.generations[generation];
  ++count.recorded;
  ++census_.entries;
  census_.deepestGeneration = generation;
  Sighting& sighting = seen_[entry.rin];
  if (sighting.lastGeneration != generation) {
    ++count.distinct;
    sighting.lastGeneration = static_cast<std::uint8_t>(generation);
  }
  if (sighting.firstGeneration == 0) {
    ++count.fresh;
    sighting.firstGeneration = static_cast<std::uint8_t>(generation);
  }
  if (entry.number >= 2 && !sighting.ancestor) {
    sighting.ancestor = true;
    ++census_.distinctAncestors;
  }
}

}  // namespace kelbra
