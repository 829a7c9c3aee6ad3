#pragma once

#include "import/paf_database.h"

namespace kelbra::import {

// The person with the most generations of ancestors, the person counted as one.
struct DeepestAncestry {
  int rin = 0;
  int generations = 0;
};

// Generations of ancestors of each person of a written database through the
// parents' marriages (the person counted as one); a person who is his or her own
// ancestor ends the line there. The deepest, the lowest RIN among equals.
DeepestAncestry deepestAncestry(const PafDatabase& database);

}  // namespace kelbra::import
