#pragma once

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "index/index_entry.h"
#include "support/paf_builder.h"

namespace kelbra::testing {

// A line of fathers for the descendant chart: generation g (1 the base
// individual) is a man and his wife; from generation 2 on they stand in the index
// as 2^(g-1) and 2^(g-1) + 1. RINs: the man of generation g is 2g - 1, his wife 2g.
struct FatherLine {
  int man(int generation) const { return 2 * generation - 1; }
  int wife(int generation) const { return 2 * generation; }
  std::vector<IndexEntry> index;
};

// The men of the generations in withoutWife married nobody known: no wife in the
// marriage, none in the index.
inline FatherLine buildFatherLine(PafBuilder& paf, int generations,
                                  const std::set<int>& withoutWife = {}) {
  static const char* const kMen[] = {"Thomas", "John",   "William", "James",   "George",
                                     "Henry",  "Edward", "Robert",  "Richard", "Samuel",
                                     "Joseph", "Walter", "Hugh"};
  static const char* const kWomen[] = {"Alice", "Mary",   "Ann",  "Jane",   "Sarah",
                                       "Emma",  "Agnes",  "Joan", "Isabel", "Grace",
                                       "Maud",  "Cecily", "Edith"};
  FatherLine line;
  for (int g = 1; g <= generations; ++g) {
    const int born = 1950 - 27 * g;
    Person man = personOf("Miller", kMen[(g - 1) % 13], g % 2 ? "" : "Peter");
    man.birth = packDate(born, 1 + g % 12, g);
    man.birthPlace = placeOf("Leeds", "Yorkshire", "England");
    man.death = packDate(born + 60, 0, 0, kAbout);
    man.deathPlace = placeOf("", "Yorkshire");
    paf.person(man);
    Person wife = personOf("Baker", kWomen[(g - 1) % 13], "", 'F');
    wife.birth = packDate(born + 2);
    wife.birthPlace = placeOf("York");
    paf.person(wife);
  }
  for (int g = 1; g <= generations; ++g) {
    const int wife = withoutWife.count(g) ? 0 : line.wife(g);
    const int marriage = paf.marriage(line.man(g), wife, packDate(1950 - 27 * g + 25, 6, 1),
                                      placeOf("St Mary", "York", "England"));
    if (g > 1) paf.parents(line.man(g - 1), marriage);
  }
  line.index.push_back({1, 1.0 * line.man(1)});
  for (int g = 2; g <= generations; ++g) {
    const double father = std::ldexp(1.0, g - 1);
    line.index.push_back({father, 1.0 * line.man(g)});
    if (!withoutWife.count(g)) line.index.push_back({father + 1, 1.0 * line.wife(g)});
  }
  return line;
}

}  // namespace kelbra::testing
