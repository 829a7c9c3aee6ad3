#include "index/index_entry.h"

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
    index.write(static_cast<double>(p), encodeIndexEntry({numberAt(p), 1}));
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

}  // namespace
}  // namespace kelbra
