#include "control/failure_handler.h"

#include <gtest/gtest.h>

#include <string>

#include "control/program_flow.h"
#include "index/index_entry.h"
#include "support/scenario.h"
#include "support/screen_grid.h"

namespace kelbra {
namespace {

using testing::addCompleteTree;
using testing::Scenario;
using testing::screenMatches;

std::string replaced(std::string text, std::string_view from, std::string_view to) {
  text.replace(text.find(from), from.size(), to);
  return text;
}

// A failure during the build: its location, the general message and the prompt;
// Retry is a failure of its own at 7010; only Abort ends the program, and the
// records written so far are on disk while the prompt waits.
TEST(FailureHandler, AFailureInTheBuildEndsAtTheGeneralMessageAndOnlyAbortLeaves) {
  const struct {
    const char* name;
    const char* baseRin;
    bool parentsMarriageTooHigh;  // 32768 and above read as negative
    const char* location;
  } cases[] = {
      {"parents' marriage number 32768", "1", true, " 1205"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Scenario s;
    addCompleteTree(s.paf, 2);
    if (c.parentsMarriageTooHigh) s.paf.setInt16(s.paf.individual(1), 79, -32768);
    s.answersForNewIndex(c.baseRin, "2");
    s.console.keys("xr").specialKey().keys("a");
    std::size_t indexBytesAtPrompt = 0;
    s.console.beforeEachWait = [&](std::size_t wait) {
      if (wait == 4) indexBytesAtPrompt = s.fileBytes("kelbra.idx").size();
    };
    EXPECT_EQ(s.run(), kAbortStatus);
    EXPECT_SCREEN(s.console, replaced(R"(
                             ***** STANDBY *****|
|
                             Creating Index File|
LOCATION|
Unknown Error Encountered.  Program Terminating.|
|
Enter <{A}>bort, or <{R}>etry|
 7010|
Unknown Error Encountered.  Program Terminating.|
|
Enter <{A}>bort, or <{R}>etry|
^|
)",
                                      "LOCATION", c.location));
    EXPECT_EQ(indexBytesAtPrompt, 12u);
    const std::vector<IndexEntry> expected = {{1, c.parentsMarriageTooHigh ? 1.0 : -5.0}};
    EXPECT_EQ(s.indexEntries(), expected);
    EXPECT_FALSE(s.database.isOpen(DataFile::Individuals) ||
                 s.database.isOpen(DataFile::Marriages) || s.database.isOpen(DataFile::Index));
  }
}

TEST(FailureHandler, RetryAfterAPrinterFaultSendsTheLineThatFailedAgain) {
  Scenario s;
  s.printer.failAt(2);
  s.console.keys("x").specialKey().keys("r");
  s.output.open({.printer = true});
  s.session.at(20400);
  s.output.toPrinter("one");
  s.output.toPrinter("two");
  s.output.toPrinter("three");
  EXPECT_EQ(s.printer.bytes(), "one\r\ntwo\r\nthree\r\n");
  EXPECT_SCREEN(s.console, R"(
 20400|
Device I/O error.  Printer not on line or out of paper.|
|
Enter <{A}>bort, or <{R}>etry|
^|
)");
}

// Retry sends the line again under its own step, so a fault that persists is
// reported at that step again, not at the prompt's own location, for the same
// line; Abort then leaves.
TEST(FailureHandler, APrinterFaultThatPersistsAsksAgainForTheSameLine) {
  Scenario s;
  s.printer.failAt(1, true);
  s.console.keys("rra");
  s.output.open({.printer = true});
  s.session.at(20160);
  EXPECT_THROW(s.output.toPrinter("first"), ProgramEnd);
  EXPECT_EQ(s.printer.sends(), 3);
  EXPECT_EQ(s.printer.bytes(), "");
  EXPECT_SCREEN(s.console, R"(
 20160|
Device I/O error.  Printer not on line or out of paper.|
|
Enter <{A}>bort, or <{R}>etry|
 20160|
Device I/O error.  Printer not on line or out of paper.|
|
Enter <{A}>bort, or <{R}>etry|
 20160|
Device I/O error.  Printer not on line or out of paper.|
|
Enter <{A}>bort, or <{R}>etry|
^|
)");
}

TEST(FailureHandler, AbortAfterAPrinterFaultClosesTheFilesKeepingWhatWasWritten) {
  Scenario s;
  s.printer.failAt(1);
  s.console.keys("A");
  s.useDataFolder();
  s.database.openIndex();
  s.database.index().write(1, encodeIndexEntry({1, 4}));
  s.output.open({.printer = true});
  s.session.at(20400);
  EXPECT_THROW(s.output.toPrinter("one"), ProgramEnd);
  EXPECT_FALSE(s.database.isOpen(DataFile::Index));
  const std::vector<IndexEntry> expected = {{1, 4}};
  EXPECT_EQ(s.indexEntries(), expected);
}

// A printer fault that reached the flow, away from the line it was printing, goes
// on after Retry where every chart ends.
TEST(FailureHandler, APrinterFaultOutsideAPrintGoesOnAtTheEndOfRunQuestionAfterRetry) {
  Scenario s;
  s.console.keys("R");
  s.session.at(20620);
  EXPECT_EQ(handleFailure(s.parts, Failure(kDeviceFault)), Step::EndOfRunQuestion);
  EXPECT_SCREEN(s.console, R"(
 20620|
Device I/O error.  Printer not on line or out of paper.|
|
Enter <{A}>bort, or <{R}>etry|
^|
)");
}

}  // namespace
}  // namespace kelbra
