// A disk that fills up while the index is built, played by a child process whose
// files may not grow beyond a limit (RLIMIT_FSIZE, with SIGXFSZ ignored so that a
// write beyond it fails instead of killing the process).
#include <sys/resource.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "support/full_disk_child.h"
#include "support/scenario.h"
#include "support/screen_grid.h"

namespace kelbra {
namespace {

using testing::ChildReport;
using testing::onAFullDisk;
using testing::PafBuilder;
using testing::renderScreen;
using testing::Scenario;

// Runs the scenario in a child whose files may grow to `limit` bytes. The child
// reports the run's status, the script left over, the screen at `promptWait` and
// the last screen.
ChildReport runOnAFullDisk(Scenario& s, rlim_t limit, std::size_t promptWait) {
  s.writePaf();
  return onAFullDisk(limit, [&] {
    const int status = s.run();
    return "status " + std::to_string(status) + ", left " + std::to_string(s.console.pending()) +
           "\n" + renderScreen(s.console.screenAtWait(promptWait)) +
           renderScreen(s.console.screen());
  });
}

std::vector<std::uint8_t> bytesOf(const std::vector<IndexEntry>& entries) {
  std::vector<std::uint8_t> bytes;
  for (const IndexEntry& entry : entries) {
    const IndexFile::Record record = encodeIndexEntry(entry);
    bytes.insert(bytes.end(), record.begin(), record.end());
  }
  return bytes;
}

// A grid as renderScreen gives it: every one of the 25 rows.
std::string allRows(std::string rows) {
  for (auto n = std::count(rows.begin(), rows.end(), '\n'); n < Screen::kRows; ++n) rows += "|\n";
  return rows;
}

// The screen at the first prompt and the last screen, after one Retry.
std::string screensAfterTheFailure(const std::string& spinnerRow, const std::string& location) {
  std::string shown =
      "                             ***** STANDBY *****|\n"
      "|\n"
      "                             Creating Index File|\n";
  if (!spinnerRow.empty()) shown += "|\n|\n" + spinnerRow + "|\n";
  const std::string report =
      "|\n"
      "Unknown Error Encountered.  Program Terminating.|\n";
  const std::string prompt =
      "|\n"
      "Enter <{A}>bort, or <{R}>etry|\n";
  // The size limit stands in for the full disk: the system says so under the message.
  shown += location + report + "File too large|\n" + prompt;
  const std::string retried = shown + " 7010" + report + prompt;
  return allRows(shown + "^|\n") + allRows(retried + "^|\n");
}

TEST(IndexBuildOnAFullDisk, EndsAtTheWriteStepAndKeepsTheRecordsTheDiskTook) {
  const struct {
    const char* name;
    std::function<void(PafBuilder&)> family;
    const char* generations;
    std::vector<IndexEntry> fullIndex;
    rlim_t limit;
    std::string spinnerRow;
    std::string location;
  } cases[] = {
      {"the disk fills while the buffer goes out during the build (record 8192, a father)",
       [](PafBuilder& paf) { testing::addPedigreeCollapse(paf, 14); }, "14",
       testing::completeTreeEntries(14, testing::pedigreeCollapseRin), 50005,
       "                                     -", " 1212"},
      {"the disk fills when the last records go out at the end (the last write, a mother)",
       [](PafBuilder& paf) { testing::addCompleteTree(paf, 4); }, "4",
       testing::completeTreeEntries(4, [](double n) { return n; }), 100, "", " 1280"},
      {"nothing fits, not even the base record",
       [](PafBuilder& paf) { testing::addCompleteTree(paf, 1); },
       "3",
       {{1, 1}},
       0,
       "",
       " 1080"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Scenario s;
    c.family(s.paf);
    s.answersForNewIndex("", c.generations);
    s.console.keys("r").keys("a");
    const ChildReport report = runOnAFullDisk(s, c.limit, 4);
    ASSERT_TRUE(report.exitedCleanly) << report.text;
    EXPECT_EQ(report.text, "status 3, left 0\n" + screensAfterTheFailure(c.spinnerRow, c.location));
    // The records the disk took whole; a part of one the disk cut is not left behind.
    std::vector<std::uint8_t> kept = bytesOf(c.fullIndex);
    kept.resize(c.limit - c.limit % IndexFile::kRecordLength);
    EXPECT_EQ(s.fileBytes("kelbra.idx"), kept);
  }
}

}  // namespace
}  // namespace kelbra
