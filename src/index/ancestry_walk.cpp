/*
 * Walks a pedigree upward one generation at a time and keeps one entry per distinct person,
 * however many lines lead there. Two tallies carry the line counts from one generation to the
 * next, while the entries keep the parents once read and the child through which each ancestor was
 * first met. The number and line queries then follow those child links down to the person, whose
 * child is 0.
 */
#include "index/ancestry_walk.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "index/generation_tally.h"
#include "index/parents_of.h"
#include "paf/paf_records.h"

namespace kelbra {

const Ancestor* Ancestry::find(int rin) const {
  // The person is compared first because add gives no slot to a RIN outside 1 to 65535, and the
  // walk may start from one.
  if (!ancestors_.empty() && ancestors_.front().rin == rin) return &ancestors_.front();
  if (rin <= 0 || static_cast<std::size_t>(rin) >= slotOf_.size()) return nullptr;
  const std::uint32_t slot = slotOf_[static_cast<std::size_t>(rin)];
  return slot == 0 ? nullptr : &ancestors_[slot - 1];
}

Ancestor* Ancestry::findMutable(int rin) {
  return const_cast<Ancestor*>(static_cast<const Ancestry&>(*this).find(rin));
}

Ancestor& Ancestry::add(int rin) {
  if (rin > 0 && static_cast<std::size_t>(rin) < GenerationTally::kRinCount) {
    const auto at = static_cast<std::size_t>(rin);
    if (at >= slotOf_.size()) {
      slotOf_.resize(std::min(std::max(2 * at, std::size_t{1024}), GenerationTally::kRinCount));
    }
    slotOf_[at] = static_cast<std::uint32_t>(ancestors_.size() + 1);
  }
  Ancestor& ancestor = ancestors_.emplace_back();
  ancestor.rin = rin;
  return ancestor;
}

std::uint64_t Ancestry::ahnentafelNumber(const Ancestor& ancestor) const {
  // Up from the person, the bits come from the top down: collect them first.
  std::uint64_t bits = 0;
  int length = 0;
  for (const Ancestor* step = &ancestor; step->child != 0; step = find(step->child)) {
    bits |= static_cast<std::uint64_t>(step->asMother) << length;
    ++length;
  }
  // For the mother's father the bits collected are 0, then 1; read back from the top they give 1,
  // 3, 6. A walk of 53 generations yields at most 52 bits.
  std::uint64_t number = 1;
  for (int i = length - 1; i >= 0; --i) number = 2 * number + ((bits >> i) & 1);
  return number;
}

std::vector<int> Ancestry::lineDown(const Ancestor& ancestor) const {
  std::vector<int> line{ancestor.rin};
  for (const Ancestor* step = &ancestor; step->child != 0; step = find(step->child)) {
    line.push_back(step->child);
  }
  return line;
}

Ancestry walkAncestry(const PafFile& individuals, const PafFile& marriages, int rin,
                      int generations) {
  Ancestry ancestry;
  Ancestor& person = ancestry.add(rin);
  person.lines = 1;
  generations = std::min(generations, Ancestry::kMostGenerations);
  GenerationTally current;
  GenerationTally next;
  current.add(rin, 1);
  for (int distance = 1; distance < generations && current.records() > 0; ++distance) {
    for (const int child : current.rins()) {
      Ancestor* known = ancestry.findMutable(child);
      // A person met again in a later generation, through a collapse or a loop, is passed through
      // again with the parents already read.
      if (!known->expanded) {
        const Parents parents = parentsOf(individuals, marriages, child);
        known->expanded = true;
        known->parentsMarriage = static_cast<std::int16_t>(parents.marriage);
        known->father = static_cast<std::uint16_t>(parents.couple.husbandRin);
        known->mother = static_cast<std::uint16_t>(parents.couple.wifeRin);
      }
      const std::pair<int, bool> parents[] = {{known->father, false}, {known->mother, true}};
      const std::uint64_t times = current.times(child);
      for (const auto& [parent, asMother] : parents) {
        if (parent == 0) continue;
        // Tallied even when the parent is already known: a further line adds to the count, but the
        // child first met stays, and as nearer generations come first it lies on a shortest line.
        next.add(parent, times);
        if (ancestry.find(parent) != nullptr) continue;
        Ancestor& found = ancestry.add(parent);  // known may move: not used after this
        found.distance = static_cast<std::uint8_t>(distance);
        found.child = static_cast<std::uint16_t>(child);
        found.asMother = asMother;
      }
    }
    std::swap(current, next);
    next.clear();
    for (const int ancestor : current.rins()) {
      ancestry.findMutable(ancestor)->lines += current.times(ancestor);
    }
  }
  return ancestry;
}

}  // namespace kelbra
