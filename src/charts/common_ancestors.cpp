#include "charts/common_ancestors.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <tuple>
#include <utility>

namespace kelbra {

namespace {

constexpr int kSelf = 0;  // the person is the common ancestor: no child leads down

bool isCommon(const Ancestry& first, const Ancestry& second, int rin) {
  return rin != kSelf && first.find(rin) != nullptr && second.find(rin) != nullptr;
}

// (parent, child) for every child of the ancestry whose parent is a common
// ancestor, and (person, kSelf) when the person is one; sorted by parent.
std::vector<std::pair<int, int>> childrenOfCommon(const Ancestry& side, const Ancestry& first,
                                                  const Ancestry& second) {
  std::vector<std::pair<int, int>> children;
  for (const Ancestor& child : side.ancestors()) {
    if (child.father != 0 && isCommon(first, second, child.father)) {
      children.emplace_back(child.father, child.rin);
    }
    if (child.mother != 0 && child.mother != child.father &&
        isCommon(first, second, child.mother)) {
      children.emplace_back(child.mother, child.rin);
    }
  }
  if (isCommon(first, second, side.person().rin)) children.emplace_back(side.person().rin, kSelf);
  std::sort(children.begin(), children.end());
  return children;
}

using Children = std::vector<std::pair<int, int>>;

std::pair<Children::const_iterator, Children::const_iterator> childrenOf(const Children& all,
                                                                         int parent) {
  const auto first = std::lower_bound(all.begin(), all.end(), std::pair{parent, -1});
  auto last = first;
  while (last != all.end() && last->first == parent) ++last;
  return {first, last};
}

int upThrough(const Ancestry& side, int child) {
  return child == kSelf ? 0 : side.find(child)->distance + 1;
}

int marriageOf(const Ancestry& side, int child) {
  return child == kSelf ? 0 : side.find(child)->parentsMarriage;
}

struct Way {
  int childFirst = kSelf;
  int childSecond = kSelf;
  int upFirst = 0;
  int upSecond = 0;
  bool half = false;
  // Nearest first; between equals the whole relation before the half, then the
  // lower RINs, so that the choice does not depend on the order of the files.
  auto rank() const {
    return std::tuple(upFirst + upSecond, std::abs(upFirst - upSecond), half, childFirst,
                      childSecond);
  }
};

// A person with more children in both ancestries than a real family has (only a
// made-up database has them) is paired through the nearest of them alone, so
// that the pairs stay few.
constexpr std::size_t kMostPairs = 1 << 20;
constexpr std::size_t kNearestChildren = 1 << 10;

std::vector<int> nearestChildren(const Ancestry& side, Children::const_iterator from,
                                 Children::const_iterator to, std::size_t most) {
  std::vector<int> children;
  for (auto at = from; at != to; ++at) children.push_back(at->second);
  if (children.size() <= most) return children;
  std::sort(children.begin(), children.end(), [&](int a, int b) {
    return std::pair(upThrough(side, a), a) < std::pair(upThrough(side, b), b);
  });
  children.resize(most);
  return children;
}

// Two children through whom the lines come down to the persons from one common
// ancestor, the shortest way; none when every pair runs through one child or
// through two common ancestors below.
std::optional<Way> bestWay(const Ancestry& first, const Ancestry& second, const Children& below1,
                           const Children& below2, int ancestor) {
  const auto [from1, to1] = childrenOf(below1, ancestor);
  const auto [from2, to2] = childrenOf(below2, ancestor);
  const auto pairs = static_cast<std::size_t>(to1 - from1) * static_cast<std::size_t>(to2 - from2);
  const std::size_t most = pairs > kMostPairs ? kNearestChildren : pairs + 1;
  const std::vector<int> children1 = nearestChildren(first, from1, to1, most);
  const std::vector<int> children2 = nearestChildren(second, from2, to2, most);
  std::optional<Way> best;
  for (const int child1 : children1) {
    for (const int child2 : children2) {
      if (child1 == child2) continue;
      if (isCommon(first, second, child1) && isCommon(first, second, child2)) continue;
      Way way{child1, child2, upThrough(first, child1), upThrough(second, child2), false};
      way.half = child1 != kSelf && child2 != kSelf &&
                 marriageOf(first, child1) != marriageOf(second, child2);
      if (!best || way.rank() < best->rank()) best = way;
    }
  }
  return best;
}

// The couple above the two children when both come from one marriage: its
// husband and wife as they are recorded (either may be missing).
std::pair<int, int> topOf(const Ancestry& first, const Way& way, int ancestor) {
  if (way.half || way.childFirst == kSelf || way.childSecond == kSelf) return {ancestor, 0};
  const Ancestor& child = *first.find(way.childFirst);
  if (child.father == 0 || child.mother == 0 || child.father == child.mother) return {ancestor, 0};
  return {child.father, child.mother};
}

std::uint64_t numberThrough(const Ancestry& side, int child, int ancestor) {
  if (child == kSelf) return 1;
  const Ancestor& below = *side.find(child);
  const bool asMother = below.mother == ancestor && below.father != ancestor;
  return 2 * side.ahnentafelNumber(below) + (asMother ? 1 : 0);
}

Kinship kinshipOf(const Ancestry& first, const Ancestry& second, const Way& way, int ancestor,
                  int spouse) {
  Kinship kinship;
  kinship.ancestor = ancestor;
  kinship.spouse = spouse;
  kinship.upFirst = way.upFirst;
  kinship.upSecond = way.upSecond;
  kinship.half = way.half;
  kinship.childFirst = way.childFirst;
  kinship.childSecond = way.childSecond;
  kinship.linesFirst = first.find(ancestor)->lines;
  kinship.linesSecond = second.find(ancestor)->lines;
  if (spouse != 0) {
    kinship.spouseLinesFirst = first.find(spouse)->lines;
    kinship.spouseLinesSecond = second.find(spouse)->lines;
  }
  kinship.numberFirst = numberThrough(first, way.childFirst, ancestor);
  kinship.numberSecond = numberThrough(second, way.childSecond, ancestor);
  return kinship;
}

std::vector<int> lineThrough(const Ancestry& side, int top, int child) {
  if (child == kSelf) return {top};
  std::vector<int> line = side.lineDown(*side.find(child));
  line.insert(line.begin(), top);
  return line;
}

}  // namespace

std::vector<Kinship> findKinships(const Ancestry& first, const Ancestry& second) {
  const Children below1 = childrenOfCommon(first, first, second);
  const Children below2 = childrenOfCommon(second, first, second);
  struct Found {
    std::tuple<int, int, int> key;  // the couple's husband and a child on each line
    Way way;
    Kinship kinship;
  };
  std::vector<Found> found;
  for (const Ancestor& candidate : first.ancestors()) {
    if (second.find(candidate.rin) == nullptr) continue;
    const std::optional<Way> way = bestWay(first, second, below1, below2, candidate.rin);
    if (!way) continue;
    const auto [top, spouse] = topOf(first, *way, candidate.rin);
    found.push_back({{top, way->childFirst, way->childSecond},
                     *way,
                     kinshipOf(first, second, *way, top, spouse)});
  }
  // Both spouses of a couple find the same way: it is kept once.
  std::sort(found.begin(), found.end(),
            [](const Found& a, const Found& b) { return a.key < b.key; });
  found.erase(std::unique(found.begin(), found.end(),
                          [](const Found& a, const Found& b) { return a.key == b.key; }),
              found.end());
  std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
    return std::tuple(a.way.rank(), a.kinship.ancestor) <
           std::tuple(b.way.rank(), b.kinship.ancestor);
  });
  std::vector<Kinship> kinships;
  kinships.reserve(found.size());
  for (const Found& entry : found) kinships.push_back(entry.kinship);
  return kinships;
}

std::vector<int> lineToFirst(const Ancestry& first, const Kinship& kinship) {
  return lineThrough(first, kinship.ancestor, kinship.childFirst);
}

std::vector<int> lineToSecond(const Ancestry& second, const Kinship& kinship) {
  return lineThrough(second, kinship.ancestor, kinship.childSecond);
}

}  // namespace kelbra
