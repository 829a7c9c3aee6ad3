#pragma once

#include "paf/paf_records.h"
#include "platform/record_file.h"

namespace kelbra {

// A person's parents' marriage and the couple of it; none when the person has
// no parents' marriage. Read as the index build reads them.
struct Parents {
  int marriage = 0;
  Couple couple;
};

inline Parents parentsOf(const PafFile& individuals, const PafFile& marriages, double rin) {
  Parents parents;
  parents.marriage = parentsMarriageIn(individuals, rin + 1);
  if (parents.marriage != 0) parents.couple = coupleIn(marriages, parents.marriage + 1.0);
  return parents;
}

}  // namespace kelbra
