#include "index/index_walk.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace kelbra {
namespace {

using testing::TempFolder;

constexpr std::uint64_t kRecords = 20000;  // more than two blocks of the index file

double numberAt(std::uint64_t position) {
  return static_cast<double>(position * 7 % 10007);
}

void writeIndex(IndexFile& index, std::uint64_t records) {
  for (std::uint64_t p = 1; p <= records; ++p) {
    index.write(static_cast<double>(p), encodeIndexEntry({numberAt(p), static_cast<double>(p)}));
  }
}

// The scan as the chart did it, one record read after another.
std::uint64_t oneByOne(IndexFile& index, std::uint64_t position, double number) {
  for (; position > 0; --position) {
    if (readIndexEntry(index, static_cast<double>(position)).number == number) return position;
  }
  return 0;
}

struct Search {
  std::uint64_t from;
  double number;
};

// Starts at and around the block edges and beyond the last record (which reads as
// zeros), for numbers found near, far, never, and for NaN.
std::vector<Search> searches() {
  std::vector<Search> all;
  for (const std::uint64_t from :
       {std::uint64_t{1}, std::uint64_t{8191}, std::uint64_t{8192}, std::uint64_t{8193},
        std::uint64_t{16384}, std::uint64_t{16385}, kRecords, kRecords + 3}) {
    for (const double number : {numberAt(from), numberAt(from - 1), numberAt(1), numberAt(8192),
                                numberAt(9000), 0.0, 10007.0, 0.5, std::nan("")}) {
      all.push_back({from, number});
    }
  }
  return all;
}

TEST(FindNumberDownFrom, FindsWhatReadingEachRecordInTurnFinds) {
  TempFolder folder;
  const std::string name = folder / "kelbra.idx";
  {
    IndexFile index(name);
    writeIndex(index, kRecords);
  }
  IndexFile index(name, IndexFile::Access::Read);
  for (const Search& s : searches()) {
    EXPECT_EQ(findNumberDownFrom(index, s.from, s.number), oneByOne(index, s.from, s.number))
        << "from " << s.from << " for " << s.number;
  }
}

// Records still pending in the buffer are found too.
TEST(FindNumberDownFrom, FindsRecordsNotYetOnTheDisk) {
  TempFolder folder;
  IndexFile index(folder / "kelbra.idx");
  writeIndex(index, kRecords);
  for (const Search& s : searches()) {
    EXPECT_EQ(findNumberDownFrom(index, s.from, s.number), oneByOne(index, s.from, s.number))
        << "from " << s.from << " for " << s.number;
  }
}

struct Visited {
  std::vector<std::uint64_t> rins;  // each record's RIN is its position
  std::uint64_t aheadHeld = 0;      // records with the eighth one on at hand
};

// Visits from first to last, and checks each look ahead against the file.
Visited visitAll(IndexFile& index, std::uint64_t first, std::uint64_t last) {
  Visited visited;
  std::uint64_t position = first;
  visitIndexForward(index, first, last, [&](const IndexEntry& entry, const IndexAhead& ahead) {
    visited.rins.push_back(static_cast<std::uint64_t>(entry.rin));
    for (std::uint64_t k = 0; k <= 10; ++k) {
      if (!ahead.holds(k)) continue;
      EXPECT_LE(position + k, last) << "ahead of " << position << " by " << k;
      const IndexEntry expected = readIndexEntry(index, static_cast<double>(position + k));
      EXPECT_EQ(ahead.entry(k).rin, expected.rin) << "ahead of " << position << " by " << k;
      EXPECT_EQ(ahead.entry(k).number, expected.number) << "ahead of " << position << " by " << k;
    }
    if (ahead.holds(8)) ++visited.aheadHeld;
    ++position;
    return true;
  });
  return visited;
}

std::vector<std::uint64_t> positions(std::uint64_t first, std::uint64_t last) {
  std::vector<std::uint64_t> all;
  for (std::uint64_t p = first; p <= last; ++p) all.push_back(p <= kRecords ? p : 0);
  return all;
}

struct Range {
  std::uint64_t first;
  std::uint64_t last;
};

// Ranges that start and end in one block, cross one or two block edges, end at
// the last record or beyond it (where records read as zeros), or hold none.
const Range kRanges[] = {
    {1, kRecords}, {1, 1},         {8191, 8193},          {8192, 8192},
    {5, 16390},    {16385, 19999}, {19990, kRecords + 4}, {kRecords + 1, kRecords + 2},
    {9, 8}};

TEST(VisitIndexForward, VisitsEachRecordOnceInOrderWithWhatLiesAheadOfIt) {
  TempFolder folder;
  const std::string name = folder / "kelbra.idx";
  {
    IndexFile index(name);
    writeIndex(index, kRecords);
  }
  IndexFile index(name, IndexFile::Access::Read);
  for (const Range& range : kRanges) {
    const Visited visited = visitAll(index, range.first, range.last);
    EXPECT_EQ(visited.rins, positions(range.first, range.last))
        << range.first << " to " << range.last;
  }
  // Read from the disk, the records ahead are at hand for nearly every record.
  const Visited whole = visitAll(index, 1, kRecords);
  EXPECT_GE(whole.aheadHeld, kRecords - 3 * 8);
}

// Records still pending in the buffer are visited too, one at a time.
TEST(VisitIndexForward, VisitsRecordsNotYetOnTheDisk) {
  TempFolder folder;
  IndexFile index(folder / "kelbra.idx");
  writeIndex(index, kRecords);
  for (const Range& range : kRanges) {
    const Visited visited = visitAll(index, range.first, range.last);
    EXPECT_EQ(visited.rins, positions(range.first, range.last))
        << range.first << " to " << range.last;
  }
}

TEST(VisitIndexForward, StopsAtTheRecordTheVisitTurnsDown) {
  TempFolder folder;
  const std::string name = folder / "kelbra.idx";
  {
    IndexFile index(name);
    writeIndex(index, kRecords);
  }
  IndexFile index(name, IndexFile::Access::Read);
  for (const std::uint64_t stop :
       {std::uint64_t{1}, std::uint64_t{8192}, std::uint64_t{8193}, std::uint64_t{kRecords}}) {
    std::uint64_t visits = 0;
    visitIndexForward(index, 1, kRecords, [&](const IndexEntry& entry, const IndexAhead&) {
      ++visits;
      return entry.rin != static_cast<double>(stop);
    });
    EXPECT_EQ(visits, stop);
  }
}

}  // namespace
}  // namespace kelbra
