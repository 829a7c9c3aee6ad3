/*
 * Exercises the fixed-length record files on real files in a temporary folder: turning a
 * floating-point record number into a position, reading through PafFile, and writing and reading
 * back through IndexFile. readPaf and viewPaf fetch the same record as a copy and as a span, so
 * both ways are held to one set of expectations, and indexRecord gives index records a content
 * that can be recognised. Most index tests write through one object, let it close, and then look
 * at the bytes of the file or open it anew, which shows what reached the disk and not just what
 * was held in memory.
 */
#include "platform/record_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <span>
#include <string>

#include "platform/failure.h"
#include "support/failure_code.h"
#include "support/temp_folder.h"

namespace kelbra {
namespace {

using testing::failureCodeOf;
using testing::readText;
using testing::TempFolder;
using testing::writeText;

// Halves go to the even neighbour: 1.5 and 2.5 both give 2, while 3.5 gives 4. The lower limit
// applies after rounding, so 0.7 is record 1 but 0.5 becomes 0 and fails; NaN has no position and
// fails as well.
TEST(RecordPosition, RoundsToTheNearestWholeNumberHalfwayToEvenAndFailsBelowOne) {
  const struct {
    double number;
    std::uint64_t position;  // 0: fails with code 63
  } cases[] = {
      {1, 1},
      {1.4, 1},
      {1.5, 2},
      {2.5, 2},
      {3.5, 4},
      {0.7, 1},
      {0.5, 0},
      {0.2, 0},
      {0, 0},
      {-1, 0},
      {std::numeric_limits<double>::quiet_NaN(), 0},
      {65536, 65536},
  };
  for (const auto& [number, position] : cases) {
    if (position == 0) {
      EXPECT_EQ(failureCodeOf([&] { recordPosition(number); }), kBadRecordNumber) << number;
    } else {
      EXPECT_EQ(recordPosition(number), position) << number;
    }
  }
}

// The buffer starts as question marks, so a byte that read leaves untouched shows up in the
// comparison: zeros expected beyond the end have to be written by read itself.
std::string readPaf(const PafFile& file, double number) {
  std::string record(file.recordLength(), '?');
  file.read(number, {reinterpret_cast<std::uint8_t*>(record.data()), record.size()});
  return record;
}

std::string viewPaf(const PafFile& file, double number) {
  const std::span<const std::uint8_t> record = file.record(number);
  return {record.begin(), record.end()};
}

// Ten bytes at four a record are two whole records and two bytes over. The count leaves the short
// record out, yet it can be read as record 3, with its missing bytes as zeros.
TEST(PafFile, ReadsRecordsByNumberWithZeroBytesBeyondTheEnd) {
  TempFolder folder;
  writeText(folder.path() / "NAME2.DAT", "aaaabbbbcc");  // two records and a short one
  // The name is given in another case than the file has on disk, and the open must still find it.
  const PafFile file(folder / "name2.dat", 4);
  EXPECT_EQ(file.recordCount(), 2u);
  const struct {
    double number;
    std::string record;
  } cases[] = {
      {1, "aaaa"},
      {2, "bbbb"},
      {1.5, "bbbb"},
      {2.5, "bbbb"},
      {3, std::string("cc\0\0", 4)},
      {4, std::string(4, '\0')},
      {70000, std::string(4, '\0')},
  };
  for (const auto& [number, record] : cases) {
    EXPECT_EQ(readPaf(file, number), record) << number;
    EXPECT_EQ(viewPaf(file, number), record) << number;
  }
  // 0.4 rounds to 0 and so fails just as 0 does, whether the record is copied or viewed.
  for (double number : {0.0, 0.4, -1.0}) {
    EXPECT_EQ(failureCodeOf([&] { readPaf(file, number); }), kBadRecordNumber) << number;
    EXPECT_EQ(failureCodeOf([&] { viewPaf(file, number); }), kBadRecordNumber) << number;
  }
}

// A file read into the bytes another one gave up holds its own bytes alone: nothing
// of the longer file before it, and zeros after a short last record.
TEST(PafFile, ReadIntoTheBytesOfAnEarlierFileHoldsOnlyItsOwn) {
  TempFolder folder;
  writeText(folder.path() / "LONG.DAT", "aaaabbbbccccdddd");
  writeText(folder.path() / "SHORT.DAT", "xxxxyy");
  PafFile first(folder / "LONG.DAT", 4);
  const PafFile shorter(folder / "SHORT.DAT", 4, first.giveUpBytes());
  // After giving up its bytes the first file stays usable but behaves as an empty one: no records,
  // and zeros for record 1.
  EXPECT_EQ(first.recordCount(), 0u);
  EXPECT_EQ(viewPaf(first, 1), std::string(4, '\0'));
  EXPECT_EQ(shorter.recordCount(), 1u);
  EXPECT_EQ(viewPaf(shorter, 1), "xxxx");
  EXPECT_EQ(viewPaf(shorter, 2), std::string("yy\0\0", 4));
  EXPECT_EQ(viewPaf(shorter, 3), std::string(4, '\0'));
  // The other way round, the bytes of a six-byte file go to one of sixteen, which must still hold
  // all four of its records.
  PafFile small(folder / "SHORT.DAT", 4);
  const PafFile longer(folder / "LONG.DAT", 4, small.giveUpBytes());
  EXPECT_EQ(longer.recordCount(), 4u);
  EXPECT_EQ(viewPaf(longer, 1), "aaaa");
  EXPECT_EQ(viewPaf(longer, 4), "dddd");
  EXPECT_EQ(viewPaf(longer, 5), std::string(4, '\0'));
}

TEST(PafFile, OpeningAMissingFileFailsAndCreatesNothing) {
  TempFolder folder;
  EXPECT_EQ(failureCodeOf([&] { PafFile(folder / "INDIV2.DAT", 92); }), kFileNotFound);
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "INDIV2.DAT"));
}

// Packs the twelve bytes of an index record: the double in bytes 0 to 7, the float in bytes 8 to
// 11, both in the machine's own byte order.
IndexFile::Record indexRecord(double ahnentafel, float rin) {
  IndexFile::Record record{};
  std::memcpy(record.data(), &ahnentafel, 8);
  std::memcpy(record.data() + 8, &rin, 4);
  return record;
}

TEST(IndexFile, ReadsBackWhatWasWrittenBeforeAndAfterItReachesTheDisk) {
  TempFolder folder;
  const std::string name = folder / "kelbra.idx";
  {
    IndexFile index(name);
    EXPECT_EQ(index.recordCount(), 0u);
    index.write(1, indexRecord(1, 7));
    index.write(2, indexRecord(2, 8));
    EXPECT_EQ(index.recordCount(), 2u);
    EXPECT_EQ(index.read(2), indexRecord(2, 8));
    EXPECT_EQ(index.read(3), IndexFile::Record{});
    index.write(0.7, indexRecord(1, 9));  // record 1 again
    // 0.4 rounds to 0, so this write is refused. It must not touch record 1, which is expected to
    // hold 9 when the file is opened again.
    EXPECT_EQ(failureCodeOf([&] { index.write(0.4, indexRecord(1, 1)); }), kBadRecordNumber);
    index.write(5, indexRecord(5, 10));  // a gap of two zero records
    EXPECT_EQ(index.recordCount(), 5u);
  }
  const std::string bytes = readText(name);
  // Five records of twelve bytes, the two zero records of the gap included.
  ASSERT_EQ(bytes.size(), 60u);
  IndexFile index(name);
  EXPECT_EQ(index.recordCount(), 5u);
  EXPECT_EQ(index.read(1), indexRecord(1, 9));
  EXPECT_EQ(index.read(3), IndexFile::Record{});
  EXPECT_EQ(index.read(5), indexRecord(5, 10));
}

// The build's pattern: records appended while earlier ones are read back, over
// more records than one buffer holds.
TEST(IndexFile, KeepsAppendedRecordsReadableWhileTheyPassThroughTheBuffer) {
  TempFolder folder;
  const std::string name = folder / "KELBRA.IDX";
  constexpr int kRecords = 30000;
  {
    IndexFile index(name);
    index.write(1, indexRecord(1, 1));
    for (int i = 2; i <= kRecords; ++i) {
      // The record read back trails the one written by half the distance, from record 1 at the
      // start to record 15000 at the end, so the reads fall further and further behind the
      // appends.
      ASSERT_EQ(index.read(i / 2), indexRecord(i / 2, static_cast<float>(i / 2)));
      index.write(i, indexRecord(i, static_cast<float>(i)));
    }
    EXPECT_EQ(index.recordCount(), static_cast<std::uint64_t>(kRecords));
  }
  IndexFile index(name);
  ASSERT_EQ(index.recordCount(), static_cast<std::uint64_t>(kRecords));
  // Besides the first and last records, these lie on both sides of multiples of 8192 records,
  // where one buffer ends and the next begins.
  for (int i : {1, 8191, 8192, 8193, 16385, kRecords}) {
    EXPECT_EQ(index.read(i), indexRecord(i, static_cast<float>(i))) << i;
  }
}

TEST(IndexFile, ABuildWhoseFolderWentMeanwhileFailsWhenTheIndexIsClosed) {
  TempFolder folder;
  std::filesystem::create_directory(folder.path() / "data");
  IndexFile index(folder / "data/kelbra.idx");
  index.write(1, IndexFile::Record{});
  std::filesystem::remove_all(folder.path() / "data");
  try {
    // The write raised nothing, so the loss has to come to light here. The close is explicit
    // because a destructor, noexcept by default, could not pass the failure on.
    index.close();
    ADD_FAILURE() << "the close did not fail";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.code, kPathNotFound);
  }
}

TEST(IndexFile, ReopeningKeepsTheBytesOfAnExistingFile) {
  TempFolder folder;
  // Twenty-four bytes are exactly two records, so there is no cut record at the end.
  const std::string bytes = std::string(24, '\x11');
  writeText(folder.path() / "kelbra.idx", bytes);
  { IndexFile index(folder / "KELBRA.IDX"); }
  EXPECT_EQ(readText(folder.path() / "kelbra.idx"), bytes);
  // Opened under a name in other letters, the index must take the file that is there and not make
  // a second one beside it.
  EXPECT_EQ(testing::namesIn(folder.path()), std::vector<std::string>{"kelbra.idx"});
}

}  // namespace
}  // namespace kelbra
