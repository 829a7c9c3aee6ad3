/*
 * Checks, in a child process that raises SIGTERM, that the files of a live RemovedOnSignal are
 * deleted and those whose registration has ended stay.
 */
#include "platform/removed_on_signal.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "support/signal_child.h"
#include "support/temp_folder.h"

namespace kelbra {
namespace {

using testing::exitStatusOfAChild;
using testing::namesIn;
using testing::TempFolder;
using testing::writeText;

TEST(RemovedOnSignal, ASignalRemovesTheFilesWhileTheyAreRegisteredAndOnlyThen) {
  TempFolder folder;
  writeText(folder / "kept", "kept");
  const int status = exitStatusOfAChild([&] {
    writeText(folder / "INDIV2.DAT.part", "half");
    { const RemovedOnSignal done({folder / "done.part"}); }
    writeText(folder / "done.part", "written after its registration ended");
    // MARR2.DAT.part does not exist, so a registered name without a file must neither hinder the
    // removal nor change the exit status.
    const RemovedOnSignal removed({folder / "INDIV2.DAT.part", folder / "MARR2.DAT.part"});
    ::raise(SIGTERM);
  });
  EXPECT_EQ(status, 128 + SIGTERM);
  EXPECT_EQ(namesIn(folder.path()), (std::vector<std::string>{"done.part", "kept"}));
}

}  // namespace
}  // namespace kelbra
