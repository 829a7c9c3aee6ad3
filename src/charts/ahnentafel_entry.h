#pragma once

#include <cstdint>

#include "control/program_state.h"
#include "index/index_entry.h"

namespace kelbra {

// The printed page of the Ahnentafel chart, kept by its driver.
struct AhnentafelPage {
  int pageLineCount = 0;        // printer lines on the page under way
  std::int64_t pageNumber = 2;  // the number of the next page header; page 1 has none
};

// Prints one index record of the Ahnentafel chart: the person's line and death
// line and, for the base individual, the spouse's line. Needs channels 1, 3 and 4
// open, and 5 when the chart writes its disk file; opens channel 2 itself.
// Starts a new printed page once more than 56 lines stand on this one.
void printAhnentafelEntry(ProgramState& state, const IndexEntry& entry, AhnentafelPage& page);

}  // namespace kelbra
