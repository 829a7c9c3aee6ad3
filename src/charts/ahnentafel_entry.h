#pragma once

#include <cstdint>
#include <string>

#include "charts/person_reading.h"
#include "control/program_state.h"
#include "index/index_entry.h"

namespace kelbra {

// The person and the lines of one entry, read and built in buffers that every
// later entry reuses: a long chart prints a million entries.
struct AhnentafelBuffers {
  PersonTexts person;
  std::string line;
  std::string deathLine;  // empty: the person has no death data
};

// The printed page of the Ahnentafel chart, kept by its driver, with the buffers
// of its entries.
struct AhnentafelPage {
  int pageLineCount = 0;        // printer lines on the page under way
  std::int64_t pageNumber = 2;  // the number of the next page header; page 1 has none
  AhnentafelBuffers buffers;
};

// Prints one index record of the Ahnentafel chart: the person's line and death
// line and, for the base individual, the spouse's line. Needs channels 1, 3 and 4
// open, and 5 when the chart writes its disk file; opens channel 2 itself.
// Starts a new printed page once more than 56 lines stand on this one.
void printAhnentafelEntry(ProgramState& state, const IndexEntry& entry, AhnentafelPage& page);

}  // namespace kelbra
