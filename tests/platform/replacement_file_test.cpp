/*
 * Checks output that is written under a temporary name and becomes the real file only by a rename.
 * A ReplacementFile is made for a path, written through its descriptor, finished and then renamed,
 * in that order; destroyed before the rename, it takes its temporary file with it. The tests judge
 * this from outside, by the names in the folder and the text of the destination.
 */
#include "platform/replacement_file.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/failure.h"
#include "support/signal_child.h"
#include "support/temp_folder.h"

namespace kelbra {
namespace {

using testing::exitStatusOfAChild;
using testing::namesIn;
using testing::readText;
using testing::TempFolder;
using testing::writeText;

using Names = std::vector<std::string>;

// A failed ASSERT returns from this helper alone: the test is marked as failed, but its caller
// runs on.
void writeAll(int fd, const std::string& bytes) {
  ASSERT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
}

TEST(ReplacementFile, TakesThePlaceOfTheDestinationOnlyWhenRenamed) {
  TempFolder folder;
  writeText(folder.path() / "out.pdf", "old");
  {
    ReplacementFile file(folder / "out.pdf");
    writeAll(file.fd(), "given up");
    // The untouched destination and the file being written. Leaving the block without a rename
    // must remove the second.
    EXPECT_EQ(namesIn(folder.path()).size(), 2u);
  }
  EXPECT_EQ(namesIn(folder.path()), Names{"out.pdf"});
  EXPECT_EQ(readText(folder.path() / "out.pdf"), "old");
  {
    ReplacementFile file(folder / "out.pdf");
    writeAll(file.fd(), "new");
    ASSERT_TRUE(file.finishWriting());
    ASSERT_TRUE(file.renameTo(folder / "out.pdf"));
  }
  EXPECT_EQ(namesIn(folder.path()), Names{"out.pdf"});
  EXPECT_EQ(readText(folder.path() / "out.pdf"), "new");
}

// Written without waiting for the disk, it takes the destination's place by an
// exchange: what was there goes, and so does the hidden name. A destination that is
// not a plain file is never moved aside.
TEST(ReplacementFile, FinishedForTheDiskLaterTakesThePlaceOfAFileAndOfNoFolder) {
  TempFolder folder;
  // The first round finds a file in place. The second finds none, since the end of the first
  // removes it, so there is nothing to exchange with and the rename must succeed all the same.
  for (const bool existing : {true, false}) {
    if (existing) writeText(folder.path() / "kelbra.idx", "the old index");
    {
      ReplacementFile file(folder / "kelbra.idx");
      writeAll(file.fd(), "new");
      ASSERT_TRUE(file.finishWriting(ReplacementFile::Flush::Later));
      ASSERT_TRUE(file.renameTo(folder / "kelbra.idx"));
    }
    EXPECT_EQ(namesIn(folder.path()), Names{"kelbra.idx"}) << existing;
    EXPECT_EQ(readText(folder.path() / "kelbra.idx"), "new") << existing;
    std::filesystem::remove(folder.path() / "kelbra.idx");
  }
  std::filesystem::create_directory(folder.path() / "kelbra.idx");
  writeText(folder.path() / "kelbra.idx/inside", "kept");
  {
    ReplacementFile file(folder / "kelbra.idx");
    ASSERT_TRUE(file.finishWriting(ReplacementFile::Flush::Later));
    // With a folder in the way the rename answers false and does not throw; the temporary file is
    // still removed at the end of the block.
    EXPECT_FALSE(file.renameTo(folder / "kelbra.idx"));
  }
  EXPECT_EQ(namesIn(folder.path()), Names{"kelbra.idx"});
  EXPECT_EQ(readText(folder.path() / "kelbra.idx/inside"), "kept");
}

TEST(ReplacementFile, GetsThePermissionsOfTheUsersNewFiles) {
  TempFolder folder;
  // An ordinary new file asks for 0666, and a umask of 027 leaves 0640 of that. The 0600 that
  // mkstemp gives a temporary file would fail the check below.
  const mode_t previous = ::umask(027);
  {
    ReplacementFile file(folder / "out.pdf");
    ASSERT_TRUE(file.finishWriting());
    ASSERT_TRUE(file.renameTo(folder / "out.pdf"));
  }
  ::umask(previous);
  struct stat status {};
  ASSERT_EQ(::stat((folder.path() / "out.pdf").c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0640u);
}

TEST(ReplacementFile, InAFolderThatIsNotThereIsTheDeviceFault) {
  TempFolder folder;
  try {
    // The fault must come from the constructor, before the caller has a descriptor to write to.
    ReplacementFile file(folder / "later/out.pdf");
    ADD_FAILURE() << "made " << file.name();
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.code, kDeviceFault);
  }
}

TEST(ReplacementFile, IsRemovedWhenASignalEndsTheProgramWhileItIsWritten) {
  TempFolder folder;
  writeText(folder.path() / "out.pdf", "old");
  // The signal ends a child process, so the test lives on to look at the folder. The child never
  // reaches the end of the lambda, so the destructor cannot be what removes the half-written file.
  const int status = exitStatusOfAChild([&] {
    ReplacementFile file(folder / "out.pdf");
    writeAll(file.fd(), "half a PDF");
    ::raise(SIGTERM);
  });
  EXPECT_EQ(status, 128 + SIGTERM);
  EXPECT_EQ(namesIn(folder.path()), Names{"out.pdf"});
  EXPECT_EQ(readText(folder.path() / "out.pdf"), "old");
}

}  // namespace
}  // namespace kelbra
