#include "platform/text_file.h"

#include <signal.h>
#include <sys/resource.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/failure.h"
#include "support/full_disk_child.h"
#include "support/signal_child.h"
#include "support/temp_folder.h"

namespace kelbra {
namespace {

using testing::exitStatusOfAChild;
using testing::namesIn;
using testing::readText;
using testing::TempFolder;
using testing::writeText;

TEST(TextFile, EndsEveryLineWithCarriageReturnAndLineFeed) {
  TempFolder folder;
  {
    TextFile file(folder / "AHNENTAF.TXT");
    file.writeLine("first");
    file.writeLine("");
    file.writeLine("\x0c");
  }
  EXPECT_EQ(readText(folder.path() / "AHNENTAF.TXT"), "first\r\n\r\n\x0c\r\n");
}

TEST(TextFile, ReplacesAnEarlierFileWhoseNameDiffersInCase) {
  TempFolder folder;
  writeText(folder.path() / "descdat.txt", "an older and longer chart\r\n");
  {
    TextFile file(folder / "DESCDAT.TXT");
    file.writeLine("new");
  }
  EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"descdat.txt"});
  EXPECT_EQ(readText(folder.path() / "descdat.txt"), "new\r\n");
}

TEST(TextFile, KeepsLinesInItsBufferUntilFlushedAndWritesLongChartsWhole) {
  TempFolder folder;
  const auto path = folder.path() / "AHNENTAF.TXT";
  TextFile file(path.string());
  file.writeLine("held");
  EXPECT_EQ(readText(path), "");
  file.flush();
  EXPECT_EQ(readText(path), "held\r\n");
  const std::string line(99, 'x');
  for (int i = 0; i < 2000; ++i) file.writeLine(line);
  file.close();
  EXPECT_EQ(readText(path).size(), 6 + 2000 * 101u);
}

TEST(TextFile, AFolderThatDoesNotExistIsAFailure) {
  TempFolder folder;
  EXPECT_THROW(TextFile(folder / "none/DESCDAT.TXT"), Failure);
}

// Lines written into a file whose folder was removed meanwhile are lost; closing
// says so instead of reporting success.
TEST(TextFile, AFileWhoseFolderWentWhileItWasWrittenFailsWhenClosed) {
  TempFolder folder;
  std::filesystem::create_directory(folder.path() / "data");
  TextFile file(folder / "data/DESCDAT.TXT");
  file.writeLine("a line");
  std::filesystem::remove_all(folder.path() / "data");
  file.writeLine("another");
  try {
    file.close();
    ADD_FAILURE() << "the close did not fail";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.code, kPathNotFound);
  }
}

}  // namespace
}  // namespace kelbra

namespace kelbra {
namespace {

// Runs `body` in a child whose files may grow to `limit` bytes (SIGXFSZ ignored,
// so that a write beyond it fails) and returns what it returned; -1 when the
// child did not end well.
int inAChildWithAFileSizeLimit(rlim_t limit, const std::function<int()>& body) {
  const testing::ChildReport report =
      testing::onAFullDisk(limit, [&] { return std::to_string(body()); });
  return report.exitedCleanly && !report.text.empty() ? std::stoi(report.text) : -1;
}

// An earlier chart of the same name is written over, not cut first: what it held
// beyond the new end must not outlive a failure either.
const std::string kEarlierChart(3000, 'e');

// Lines of 30 bytes with their line end. A limit of 1000 takes 33 of them and 10
// bytes of the next; one of 990 takes the 33 and not a byte more.
TEST(TextFile, ALineTheDiskWillNotTakeFailsAtItsOwnWriteAndTheFileEndsOnTheLineBefore) {
  struct Case {
    rlim_t limit;
    bool earlier;
  };
  for (const Case c : {Case{1000, false}, Case{1000, true}, Case{990, true}}) {
    SCOPED_TRACE(std::to_string(c.limit) + (c.earlier ? " over an earlier, longer file" : ""));
    TempFolder folder;
    const auto path = folder.path() / "DESCDAT.TXT";
    if (c.earlier) writeText(path, kEarlierChart);
    const std::string line(28, 'x');
    const int failedAt = inAChildWithAFileSizeLimit(c.limit, [&] {
      TextFile file(path.string());
      for (int i = 1; i <= 100; ++i) {
        try {
          file.writeLine(line);
        } catch (const Failure& failure) {
          return failure.code == kDiskFull ? i : 0;
        }
      }
      return 0;
    });
    EXPECT_EQ(failedAt, 34);
    std::string expected;
    for (int i = 0; i < 33; ++i) expected += line + "\r\n";
    EXPECT_EQ(readText(path), expected);
  }
}

// What the disk refuses while a full buffer goes out (its free space fell after
// the buffer was filled) leaves the file on its last whole line all the same.
TEST(TextFile, ABufferTheDiskTakesOnlyInPartLeavesTheFileOnItsLastWholeLine) {
  for (const bool earlier : {false, true}) {
    SCOPED_TRACE(earlier ? "over an earlier, longer file" : "a new file");
    TempFolder folder;
    const auto path = folder.path() / "AHNENTAF.TXT";
    if (earlier) writeText(path, kEarlierChart);
    const int code = inAChildWithAFileSizeLimit(RLIM_INFINITY, [&] {
      TextFile file(path.string());
      for (int i = 0; i < 10; ++i) file.writeLine("0123456789");
      const rlimit fileSize{55, 55};
      ::setrlimit(RLIMIT_FSIZE, &fileSize);
      try {
        file.close();
      } catch (const Failure& failure) {
        return failure.code;
      }
      return 0;
    });
    EXPECT_EQ(code, kDiskFull);
    EXPECT_EQ(readText(path), "0123456789\r\n0123456789\r\n0123456789\r\n0123456789\r\n");
  }
}

// A signal that ends the program while the chart is written leaves the lines
// written so far, and nothing of the earlier, longer file after them.
TEST(TextFile, ASignalWhileWritingOverAnEarlierFileLeavesOnlyTheNewLines) {
  TempFolder folder;
  const auto path = folder.path() / "AHNENTAF.TXT";
  writeText(path, kEarlierChart);
  const int status = exitStatusOfAChild([&] {
    TextFile file(path.string());
    file.writeLine("first");
    file.flush();
    file.writeLine("second");
    ::raise(SIGTERM);
  });
  EXPECT_EQ(status, 128 + SIGTERM);
  EXPECT_EQ(readText(path), "first\r\nsecond\r\n");
}

// A long chart changes to a larger buffer on the way: no line is lost or doubled,
// neither when the file is closed nor when a signal ends the program.
TEST(TextFile, ALongChartKeepsEveryLineAcrossItsChangeOfBuffer) {
  constexpr int kLines = 60000;  // 6 MB of numbered lines
  const auto lineOf = [](int i) { return std::to_string(i) + std::string(90, '.'); };
  std::string expected;
  for (int i = 0; i < kLines; ++i) expected += lineOf(i) + "\r\n";
  for (const bool signalled : {false, true}) {
    SCOPED_TRACE(signalled ? "ended by a signal" : "closed");
    TempFolder folder;
    const auto path = folder.path() / "AHNENTAF.TXT";
    writeText(path, kEarlierChart);
    const int status = exitStatusOfAChild([&] {
      TextFile file(path.string());
      for (int i = 0; i < kLines; ++i) file.writeLine(lineOf(i));
      if (signalled) ::raise(SIGTERM);
      file.close();
    });
    EXPECT_EQ(status, signalled ? 128 + SIGTERM : 0);
    EXPECT_TRUE(readText(path) == expected) << readText(path).size() << " bytes";
  }
}

}  // namespace
}  // namespace kelbra
