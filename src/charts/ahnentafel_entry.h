#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "charts/ahnentafel_lines.h"
#include "charts/chart_output.h"
#include "charts/person_reading.h"
#include "index/index_entry.h"
#include "paf/database.h"
#include "platform/session.h"

namespace kelbra {

// The person and the lines of one entry, read and built in buffers that every
// later entry reuses: a long chart prints a million entries.
struct AhnentafelBuffers {
  PersonTexts person;
  std::string line;
  std::string deathLine;  // empty: the person has no death data
};

// The printed page of the Ahnentafel chart, kept by its driver, with the buffers
// of its entries; the chart output counts the lines on the page.
struct AhnentafelPage {
  // Its line cache sized for a database of this many persons.
  explicit AhnentafelPage(std::uint64_t persons = 0) : lines(persons) {}
  std::int64_t pageNumber = 2;  // the number of the next page header; page 1 has none
  AhnentafelBuffers buffers;
  AhnentafelLineCache lines;
  AhnentafelNumberText number;
};

// Prints one index record of the Ahnentafel chart: the person's line and death
// line and, for the base individual, the spouse's line. Needs the individuals and
// names files open, and the disk file when the chart writes one; opens the
// marriages file itself. Starts a new printed page once more than 56 lines stand
// on this one.
void printAhnentafelEntry(Session& session, Database& database, ChartOutput& output,
                          const IndexEntry& entry, AhnentafelPage& page);

// The pieces of an entry, for the charts that print the same person lines: the
// person's line and death line built from buffers.person, who was read for the
// entry; both sent to every output chosen; and the printed page's check.
void buildAhnentafelLines(AhnentafelBuffers& buffers, const IndexEntry& entry);
void printAhnentafelLines(Session& session, ChartOutput& output, const AhnentafelBuffers& lines);
void startPageWhenFull(Session& session, ChartOutput& output, AhnentafelPage& page);

}  // namespace kelbra
