#pragma once

#include <string>

#include "support/paf_builder.h"

namespace kelbra::testing {

// Families for the relationship chart, one database: RINs by name.
//
// Abe + Ada: Gus and Ulf. Gus + Gwen: Adam. Adam + Eve: Bert, Carl, Dora;
// Adam + Fay: Hal. Bert + Beth: Ian, Jane, Sib (of no recorded sex). Carl + Cara:
// Ken. Dan + Dora: Lena, who married Walt. Hal + Hanna: Max. Ian + Iris: Nora.
// Ken + Kim: Otto. Otto + Olga: Paul. Paul + Pia: Rita. Vic and no recorded wife:
// Wes, Xan. Zed: no family.
// Apart: Gil + Gia: Sam, Tom; Hugo + Hel: Ann, Bea; Sam + Ann: Cid; Tom + Bea: Deb
// (double first cousins).
// Apart: Al + El: Bo, Cy, Di; Bo + Fi: Io; Cy + Gi: Ko; Dan2 + Di: Iri, Kia;
// Io + Iri: Nel; Ko + Kia: Oz (Nel and Oz first cousins through Dan2 and Di, and
// second cousins through Al and El).
struct KinFamily {
  int abe, ada, gus, ulf, gwen, adam, eve, fay, bert, carl, dora, hal, beth, ian, jane, sib, cara,
      ken, dan, lena, walt, hanna, max, iris, nora, kim, otto, olga, paul, pia, rita, vic, wes, xan,
      zed;
  int gil, gia, sam, tom, hugo, hel, ann, bea, cid, deb;
  int al, el, bo, cy, di, fi, io, gi, ko, dan2, iri, kia, nel, oz;
};

inline KinFamily buildKinFamily(PafBuilder& paf) {
  KinFamily f{};
  auto add = [&](const char* surname, const char* given, char sex, int born = 0) {
    Person person = personOf(surname, given, "", sex);
    if (born != 0) person.birth = packDate(born);
    if (born != 0 && born < 1900) person.death = packDate(born + 70);
    return paf.person(person);
  };
  auto child = [&](int rin, int marriage) {
    paf.parents(rin, marriage);
    return rin;
  };
  f.abe = add("Stone", "Abe", 'M', 1780);
  f.ada = add("Moor", "Ada", 'F', 1782);
  const int m1 = paf.marriage(f.abe, f.ada);
  f.gus = child(add("Stone", "Gus", 'M', 1805), m1);
  f.ulf = child(add("Stone", "Ulf", 'M', 1808), m1);
  f.gwen = add("Hill", "Gwen", 'F', 1807);
  const int m2 = paf.marriage(f.gus, f.gwen);
  f.adam = child(add("Stone", "Adam", 'M', 1830), m2);
  f.eve = add("Brook", "Eve", 'F', 1832);
  f.fay = add("Field", "Fay", 'F', 1840);
  const int m3 = paf.marriage(f.adam, f.eve);
  const int m4 = paf.marriage(f.adam, f.fay);
  f.bert = child(add("Stone", "Bert", 'M', 1855), m3);
  f.carl = child(add("Stone", "Carl", 'M', 1857), m3);
  f.dora = child(add("Stone", "Dora", 'F', 1859), m3);
  f.hal = child(add("Stone", "Hal", 'M', 1865), m4);
  f.beth = add("Reed", "Beth", 'F', 1856);
  const int m5 = paf.marriage(f.bert, f.beth);
  f.ian = child(add("Stone", "Ian", 'M', 1880), m5);
  f.jane = child(add("Stone", "Jane", 'F', 1882), m5);
  f.sib = child(add("Stone", "Sib", 'U', 1884), m5);
  f.cara = add("Lake", "Cara", 'F', 1858);
  f.ken = child(add("Stone", "Ken", 'M', 1883), paf.marriage(f.carl, f.cara));
  f.dan = add("Wood", "Dan", 'M', 1857);
  f.lena = child(add("Wood", "Lena", 'F', 1884), paf.marriage(f.dan, f.dora));
  f.walt = add("Frost", "Walt", 'M', 1880);
  paf.marriage(f.walt, f.lena);
  f.hanna = add("Dale", "Hanna", 'F', 1866);
  f.max = child(add("Stone", "Max", 'M', 1890), paf.marriage(f.hal, f.hanna));
  f.iris = add("Marsh", "Iris", 'F', 1882);
  f.nora = child(add("Stone", "Nora", 'F', 1905), paf.marriage(f.ian, f.iris));
  f.kim = add("Glen", "Kim", 'F', 1885);
  f.otto = child(add("Stone", "Otto", 'M', 1908), paf.marriage(f.ken, f.kim));
  f.olga = add("Vale", "Olga", 'F', 1910);
  f.paul = child(add("Stone", "Paul", 'M', 1935), paf.marriage(f.otto, f.olga));
  f.pia = add("Dell", "Pia", 'F', 1937);
  f.rita = child(add("Stone", "Rita", 'F', 1960), paf.marriage(f.paul, f.pia));
  f.vic = add("Ash", "Vic", 'M', 1850);
  const int m6 = paf.marriage(f.vic, 0);
  f.wes = child(add("Ash", "Wes", 'M', 1875), m6);
  f.xan = child(add("Ash", "Xan", 'M', 1877), m6);
  f.zed = add("Crane", "Zed", 'M', 1881);

  f.gil = add("Hart", "Gil", 'M', 1850);
  f.gia = add("Rose", "Gia", 'F', 1852);
  const int m7 = paf.marriage(f.gil, f.gia);
  f.sam = child(add("Hart", "Sam", 'M', 1875), m7);
  f.tom = child(add("Hart", "Tom", 'M', 1877), m7);
  f.hugo = add("Bell", "Hugo", 'M', 1851);
  f.hel = add("Gray", "Hel", 'F', 1853);
  const int m8 = paf.marriage(f.hugo, f.hel);
  f.ann = child(add("Bell", "Ann", 'F', 1876), m8);
  f.bea = child(add("Bell", "Bea", 'F', 1878), m8);
  f.cid = child(add("Hart", "Cid", 'M', 1900), paf.marriage(f.sam, f.ann));
  f.deb = child(add("Hart", "Deb", 'F', 1902), paf.marriage(f.tom, f.bea));

  f.al = add("Kay", "Al", 'M', 1800);
  f.el = add("Lee", "El", 'F', 1802);
  const int m9 = paf.marriage(f.al, f.el);
  f.bo = child(add("Kay", "Bo", 'M', 1825), m9);
  f.cy = child(add("Kay", "Cy", 'M', 1827), m9);
  f.di = child(add("Kay", "Di", 'F', 1829), m9);
  f.fi = add("Orr", "Fi", 'F', 1826);
  f.io = child(add("Kay", "Io", 'M', 1850), paf.marriage(f.bo, f.fi));
  f.gi = add("Poe", "Gi", 'F', 1828);
  f.ko = child(add("Kay", "Ko", 'M', 1852), paf.marriage(f.cy, f.gi));
  f.dan2 = add("Ray", "Dan", 'M', 1826);
  const int m10 = paf.marriage(f.dan2, f.di);
  f.iri = child(add("Ray", "Iri", 'F', 1851), m10);
  f.kia = child(add("Ray", "Kia", 'F', 1853), m10);
  f.nel = child(add("Kay", "Nel", 'F', 1875), paf.marriage(f.io, f.iri));
  f.oz = child(add("Kay", "Oz", 'M', 1877), paf.marriage(f.ko, f.kia));
  return f;
}

}  // namespace kelbra::testing
