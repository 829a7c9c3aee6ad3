/*
 * Walks depth-first from child to parents on a stack of its own, so long lines do not deepen the
 * call stack. A person's depth is set only after both parents were tried, and is kept for later
 * starts, so nobody is walked twice.
 */
#include "import/deepest_ancestry.h"

#include <algorithm>
#include <array>
#include <vector>

namespace kelbra::import {

DeepestAncestry deepestAncestry(const PafDatabase& database) {
  const int persons = static_cast<int>(database.individuals.size());
  // RINs and MRINs count from 1, the vectors from 0; without a usable marriage both parents are 0,
  // which known() rejects.
  auto parentsOf = [&](int rin) -> std::array<int, 2> {
    const int mrin = database.individuals[rin - 1].parentsMarriage();
    if (mrin < 1 || mrin > static_cast<int>(database.marriages.size())) return {0, 0};
    const MarriageRecord& marriage = database.marriages[mrin - 1];
    return {marriage.husbandRin(), marriage.wifeRin()};
  };
  enum : char { kUnseen, kOpen, kDone };
  std::vector<char> state(persons + 1, kUnseen);
  std::vector<int> depth(persons + 1, 0);
  struct Step {
    int rin;
    std::size_t nextParent;
  };
  std::vector<Step> path;  // the persons open, each a parent of the one below it
  auto known = [&](int rin) { return rin >= 1 && rin <= persons; };
  for (int start = 1; start <= persons; ++start) {
    if (state[start] != kUnseen) continue;
    path.push_back({start, 0});
    state[start] = kOpen;
    while (!path.empty()) {
      Step& step = path.back();
      const std::array<int, 2> parents = parentsOf(step.rin);
      if (step.nextParent < parents.size()) {
        // Advanced before the push below, which may move the steps and leave the reference
        // dangling.
        const int parent = parents[step.nextParent++];
        if (known(parent) && state[parent] == kUnseen) {
          state[parent] = kOpen;
          path.push_back({parent, 0});
        }
        continue;
      }
      int most = 0;
      for (int parent : parents) {
        // A parent still open is the person's own descendant: the loop ends here.
        if (known(parent) && state[parent] == kDone) most = std::max(most, depth[parent]);
      }
      // Parents of depths 1 and 3 give 4; no known parents give 1.
      depth[step.rin] = most + 1;
      state[step.rin] = kDone;
      path.pop_back();
    }
  }
  DeepestAncestry deepest;
  for (int rin = 1; rin <= persons; ++rin) {
    // Strictly greater, so the first of equals stays; an empty database leaves RIN 0.
    if (depth[rin] > deepest.generations) deepest = {rin, depth[rin]};
  }
  return deepest;
}

}  // namespace kelbra::import
