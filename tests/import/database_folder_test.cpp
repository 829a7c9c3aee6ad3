// Replacing a folder's database as one: whatever stops the replacement, at
// whichever of its file operations, kelbra finds the whole old database or the
// whole new one, never an old index beside new data.
#include "import/database_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <iterator>
#include <string>

#include "replace_world.h"
#include "support/signal_child.h"
#include "support/temp_folder.h"

namespace kelbra::import {
namespace {

using testing::isRename;
using testing::nameOf;
using testing::operationsOfAReplace;
using testing::ReplaceWorld;
using testing::StepFault;
using Holds = ReplaceWorld::Holds;

// Later tests count steps by this list, so its start is pinned here: a step of 1 to 3 falls while
// the new files are being staged. The seven renames are the four old files going aside and the
// three new ones going into place.
TEST(DatabaseFolder, AReplaceStagesThreeFilesThenSwitchesTheWholeSet) {
  const std::vector<std::string> operations = operationsOfAReplace();
  // Stops the test before operations[0] and operations[2] are read from a list that is too short.
  ASSERT_GE(operations.size(), 3u);
  EXPECT_EQ(operations[0], "write INDIV2.DAT");
  EXPECT_EQ(operations[2], "write NAME2.DAT");
  // Four old files aside, three new ones in place.
  EXPECT_EQ(std::count_if(operations.begin(), operations.end(), isRename), 7);
  // A second replacement, with no fault given, checks the end state and the two flags of the
  // result on a fresh folder.
  ReplaceWorld world;
  const FolderWritten written = writeDatabaseFolder(world.folder(), world.database(), Replace::Yes);
  EXPECT_TRUE(written.replacedDatabase);
  EXPECT_TRUE(written.removedIndex);
  EXPECT_EQ(world.holds(), Holds::NewDatabase) << world.listing();
  EXPECT_TRUE(world.strayFiles().empty()) << world.listing();
}

TEST(DatabaseFolder, ASignalAfterAnyOperationLeavesTheOldDatabaseOrTheNewOneWhole) {
  const std::vector<std::string> operations = operationsOfAReplace();
  // Steps count from 1 and the list from 0, so step 1 is operations[0] and the last step is
  // operations.size().
  for (int step = 1; step <= static_cast<int>(operations.size()); ++step) {
    SCOPED_TRACE("SIGTERM after " + operations[step - 1]);
    ReplaceWorld world;
    // The signal has to end a process other than the test's own. The child works on the same
    // folder on disk, so the parent can look at what it left.
    const int status = kelbra::testing::exitStatusOfAChild([&] {
      StepFault fault(StepFault::Kind::Signal, step, SIGTERM);
      writeDatabaseFolder(world.folder(), world.database(), Replace::Yes, &fault);
    });
    // SIGTERM is 15, so the status is 143. For SIGKILL the next test expects -1 from the same
    // helper.
    EXPECT_EQ(status, 128 + SIGTERM);
    // Once the three files are written, the switch runs to its end first.
    const Holds expected = step <= 3 ? Holds::OldDatabase : Holds::NewDatabase;
    EXPECT_EQ(world.holds(), expected) << nameOf(world.holds()) << ": " << world.listing();
    EXPECT_TRUE(world.strayFiles().empty()) << world.listing();
  }
}

TEST(DatabaseFolder, AKillAfterAnyOperationIsUndoneByTheNextRunAndKelbraReadsNoMixedSet) {
  const std::vector<std::string> operations = operationsOfAReplace();
  for (int step = 1; step <= static_cast<int>(operations.size()); ++step) {
    SCOPED_TRACE("SIGKILL after " + operations[step - 1]);
    ReplaceWorld world;
    // SIGKILL cannot be caught, so no cleanup runs in the child and the folder stays exactly as
    // that step left it.
    const int status = kelbra::testing::exitStatusOfAChild([&] {
      StepFault fault(StepFault::Kind::Signal, step, SIGKILL);
      writeDatabaseFolder(world.folder(), world.database(), Replace::Yes, &fault);
    });
    EXPECT_EQ(status, -1);
    // Taken before the undo, which changes the folder; the checks below compare against this first
    // state.
    const Holds left = world.holds();
    EXPECT_NE(left, Holds::Mixed) << world.listing();
    // The undo must report true for a marked folder and false for each other state, since only a
    // marked switch has anything to put back.
    EXPECT_EQ(undoInterruptedSwitch(world.folder()), left == Holds::Marked);
    if (left == Holds::Marked) {
      EXPECT_EQ(world.holds(), Holds::OldDatabase) << world.listing();
      EXPECT_TRUE(world.strayFiles().empty()) << world.listing();
    }
    // The next replacement finds its way whatever was left.
    writeDatabaseFolder(world.folder(), world.database(), Replace::Yes);
    EXPECT_EQ(world.holds(), Holds::NewDatabase) << world.listing();
    // Checked at every step here, but above only after an undo: a kill while staging may leave new
    // files behind, and the next replacement has to clear them.
    EXPECT_TRUE(world.strayFiles().empty()) << world.listing();
  }
}

TEST(DatabaseFolder, WithoutForceAReplacementCutOffIsUndoneAndTheOldDatabaseKept) {
  const std::vector<std::string> operations = operationsOfAReplace();
  // Killed once the first new file is in place, the old ones all aside.
  const auto firstPut = std::find(operations.begin(), operations.end(), "put INDIV2.DAT in place");
  // Ends the test if the operation is ever worded differently; the end iterator would otherwise
  // give a step past the last operation.
  ASSERT_NE(firstPut, operations.end());
  // The added 1 turns the list index into a step number, as index 0 is step 1.
  const int step = static_cast<int>(firstPut - operations.begin()) + 1;
  ReplaceWorld world;
  kelbra::testing::exitStatusOfAChild([&] {
    StepFault fault(StepFault::Kind::Signal, step, SIGKILL);
    writeDatabaseFolder(world.folder(), world.database(), Replace::Yes, &fault);
  });
  // The precondition of the rest: without a switch cut off halfway, the refusal below would have
  // nothing to undo.
  ASSERT_EQ(world.holds(), Holds::Marked) << world.listing();
  try {
    // Two things are due from this one call: it puts the old database back, then refuses to
    // replace it because of Replace::No. The message has to mention both the refusal's cause and
    // the undo, of which the undo is checked.
    writeDatabaseFolder(world.folder(), world.database(), Replace::No);
    ADD_FAILURE() << "the old database was replaced without --force";
  } catch (const ImportError& error) {
    EXPECT_NE(std::string(error.what()).find("was undone first"), std::string::npos)
        << error.what();
  }
  EXPECT_EQ(world.holds(), Holds::OldDatabase) << world.listing();
  EXPECT_TRUE(world.strayFiles().empty()) << world.listing();
}

TEST(DatabaseFolder, ARenameThatFailsPutsTheOldDatabaseBackAndSaysSo) {
  const std::vector<std::string> operations = operationsOfAReplace();
  int renames = 0;
  for (int step = 1; step <= static_cast<int>(operations.size()); ++step) {
    // Other operations are skipped but still counted, because the fault takes its step from the
    // whole list and not from the renames alone.
    if (!isRename(operations[step - 1])) continue;
    ++renames;
    SCOPED_TRACE("failing: " + operations[step - 1]);
    ReplaceWorld world;
    // A failed rename comes back as an error, so this runs in the test's own process and needs no
    // child.
    StepFault fault(StepFault::Kind::FailRenames, step);
    try {
      writeDatabaseFolder(world.folder(), world.database(), Replace::Yes, &fault);
      ADD_FAILURE() << "no failure reported";
    } catch (const ImportError& error) {
      // The whole message is compared, so the operation names are part of what the user reads:
      // "put INDIV2.DAT in place" gives "cannot put INDIV2.DAT in place: Operation not permitted"
      // and then the state of the folder.
      EXPECT_EQ(std::string(error.what()),
                "cannot " + operations[step - 1] +
                    ": Operation not permitted; the old database is kept as it was, and no new "
                    "file was kept");
    }
    EXPECT_EQ(world.holds(), Holds::OldDatabase) << world.listing();
    EXPECT_TRUE(world.strayFiles().empty()) << world.listing();
  }
  // Four moves aside and three into place; a smaller count would mean that the loop had skipped
  // renames it should have failed.
  EXPECT_EQ(renames, 7);
}

TEST(DatabaseFolder, AFolderWithoutADatabaseGetsTheWholeSetOrNothing) {
  const std::vector<std::string> operations = operationsOfAReplace();
  for (int step = 1; step <= 6; ++step) {
    kelbra::testing::TempFolder root;
    // Needed only for its database(); the writing goes to a folder of its own.
    const ReplaceWorld world;
    const auto folder = root.path() / "new";
    StepFault fault(StepFault::Kind::FailRenames, step);
    // Replace::No is enough here, as there is no old database to protect; the exception has to
    // come from the failed step.
    EXPECT_THROW(writeDatabaseFolder(folder, world.database(), Replace::No, &fault), ImportError);
    // is_empty throws for a path that does not exist, so the folder itself must be there after the
    // failure, with nothing in it.
    EXPECT_TRUE(std::filesystem::is_empty(folder)) << step;
  }
}

}  // namespace
}  // namespace kelbra::import

namespace kelbra::import {
namespace {

// A file is read at its size; one that holds more than its size said (a file
// that grew while it was read, or one of /proc, whose size is 0) is read to its
// end all the same.
TEST(ReadWholeFile, ReadsAFileToItsEndWhateverItsSizeSaid) {
  const kelbra::testing::TempFolder folder;
  const std::string path = folder / "family.ged";
  std::string text;
  // The running number makes each line different, so a block lost, repeated or out of order would
  // show in the comparison.
  for (int i = 0; text.size() < 300000; ++i) text += "0 @I" + std::to_string(i) + "@ INDI\n";
  kelbra::testing::writeText(path, text);
  EXPECT_EQ(readWholeFile(path), text);
  kelbra::testing::writeText(path, "");
  EXPECT_EQ(readWholeFile(path), "");

  std::ifstream version("/proc/version", std::ios::binary);
  // Reads up to the end of the stream without asking for a size, which makes it an independent
  // measure for readWholeFile.
  const std::string expected((std::istreambuf_iterator<char>(version)),
                             std::istreambuf_iterator<char>());
  // With an empty expectation, a reader that trusted the size of 0 would pass as well.
  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(readWholeFile("/proc/version"), expected);
}

}  // namespace
}  // namespace kelbra::import
