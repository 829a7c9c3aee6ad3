#pragma once

#include "support/paf_builder.h"

namespace kelbra::testing::collapse {

// A family with pedigree collapse, RINs in brackets:
//   base [1], married to [18]; parents A [2] and B [3]
//   A's parents C [4] and D [5]: first cousins, for C's father G [8] and D's
//   mother J [11] are brother and sister, children of K [15] and L [16]
//   B's parents E [6] and F [7]; E's mother N [13] is a third child of K and L,
//   so that K and L are reached by three paths (Ahnentafel 16 and 17, 22 and 23,
//   26 and 27)
//   K's parents R [19] and S [20]; R's father T [21], his mother not recorded
//   F has a mother O [14] and no father recorded; D's father I [10] has a father
//   P [17] and no mother recorded; H [9], M [12], O, L, P, S, T have no parents
inline void addCollapse(PafBuilder& paf) {
  const char* given[] = {"Base",  "Adam",  "Berta", "Carl",   "Dora", "Emil",  "Frida",
                         "Georg", "Hanna", "Ivo",   "Jutta",  "Max",  "Nora",  "Olga",
                         "Kurt",  "Lotte", "Paul",  "Quirin", "Rolf", "Senta", "Till"};
  const char sex[] = "MMFMFMFMFMFMFFMFMFMFM";
  for (int i = 0; i < 21; ++i) {
    Person person = personOf(i % 2 ? "Eck" : "Roth", given[i], "", sex[i]);
    const int born = 1990 - 25 * (i < 1 ? 0 : i < 3 ? 1 : i < 7 ? 2 : i < 14 ? 3 : 4);
    person.birth = packDate(born, 1 + i % 12);
    person.birthPlace = placeOf("Kelbra", "Thuringia");
    if (i % 3 == 0 && born < 1930) person.death = packDate(born + 70, 5, 1 + i);
    paf.person(person);
  }
  paf.marriage(1, 18, packDate(2015, 6, 1));
  const int kurtAndLotte = paf.marriage(15, 16);
  paf.parents(1, paf.marriage(2, 3));
  paf.parents(2, paf.marriage(4, 5));
  paf.parents(3, paf.marriage(6, 7));
  paf.parents(4, paf.marriage(8, 9));
  paf.parents(5, paf.marriage(10, 11));
  paf.parents(6, paf.marriage(12, 13));
  paf.parents(7, paf.marriage(0, 14));
  paf.parents(8, kurtAndLotte);
  paf.parents(11, kurtAndLotte);
  paf.parents(13, kurtAndLotte);
  paf.parents(10, paf.marriage(17, 0));
  paf.parents(15, paf.marriage(19, 20));
  paf.parents(19, paf.marriage(21, 0));
}

}  // namespace kelbra::testing::collapse
