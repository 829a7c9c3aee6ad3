#pragma once

#include <cstdint>
#include <vector>

#include "index/ancestry_walk.h"

namespace kelbra {

// One way two persons are related: a nearest common ancestor, or a couple of
// them, with the two lines down from it.
struct Kinship {
  int ancestor = 0;  // the husband of a couple, or the one common ancestor
  int spouse = 0;    // the wife of the couple; 0 for one person
  int upFirst = 0;   // generations from the first person up to it
  int upSecond = 0;
  bool half = false;  // the two lines come down from it through two marriages
  // The children on the two lines; 0 where the ancestor is that person.
  int childFirst = 0;
  int childSecond = 0;
  // Lines of descent from each of the couple down to each person.
  std::uint64_t linesFirst = 0;
  std::uint64_t linesSecond = 0;
  std::uint64_t spouseLinesFirst = 0;
  std::uint64_t spouseLinesSecond = 0;
  // The ancestor's Ahnentafel number in each person's ancestry, along the line
  // shown; the spouse's is one more.
  std::uint64_t numberFirst = 0;
  std::uint64_t numberSecond = 0;
};

// Every way the two persons of these ancestries are related by blood, nearest
// first. A common ancestor counts when two of his or her children lead down to
// the two persons, and not both of them are common ancestors themselves: so a
// grandparent of two siblings does not count, but a grandparent who is also a
// great-grandparent through a second line does. Those two children, one line
// each, are the ones of the shortest way; when they are children of one
// marriage, both its spouses make the couple.
std::vector<Kinship> findKinships(const Ancestry& first, const Ancestry& second);

// The lines of a kinship, from the common ancestor down to each person.
std::vector<int> lineToFirst(const Ancestry& first, const Kinship& kinship);
std::vector<int> lineToSecond(const Ancestry& second, const Kinship& kinship);

}  // namespace kelbra
