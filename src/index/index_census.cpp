#include "index/index_census.h"

#include <cmath>

#include "index/per_rin_table.h"

namespace kelbra {

int GenerationSteps::beginFor(double number) {
  int begun = 0;
  while (number >= nextStart_ && generation_ < kGenerationStop) {
    ++generation_;
    ++begun;
    nextStart_ = std::ldexp(1.0, generation_);
  }
  return begun;
}

namespace {

struct Sighting {
  std::uint8_t firstGeneration = 0;  // 0: not met yet
  std::uint8_t lastGeneration = 0;
  bool ancestor = false;
};

}  // namespace

IndexCensus takeIndexCensus(IndexFile& index) {
  IndexCensus census;
  PerRinTable<Sighting> seen;
  GenerationSteps steps;
  visitIndexEntries(index, [&](const IndexEntry& entry) {
    steps.beginFor(entry.number);
    if (steps.stopped()) return false;
    if (!steps.standsIn(entry.number)) return true;
    const int generation = steps.generation();
    GenerationCount& count = census.generations[generation];
    ++count.recorded;
    ++census.entries;
    census.deepestGeneration = generation;
    Sighting& sighting = seen[entry.rin];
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
      ++census.distinctAncestors;
    }
    return true;
  });
  return census;
}

}  // namespace kelbra
