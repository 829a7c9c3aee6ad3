/*
 * Checks a file that is written under a name of its own beside the destination and then takes its
 * place. The order is to write to fd(), call finishWriting() and then renameTo(); an object that
 * goes away before the rename takes its file with it and leaves the destination as it was.
 */
#include "platform/replacement_file.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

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

void writeAll(int fd, const std::string& bytes) {
  ASSERT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
}

TEST(ReplacementFile, TakesThePlaceOfTheDestinationOnlyWhenRenamed) {
  TempFolder folder;
  writeText(folder.path() / "out.pdf", "old");
  {
    ReplacementFile file(folder / "out.pdf");
    writeAll(file.fd(), "given up");
    // While the object lives, its own file stands beside the old out.pdf.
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

TEST(ReplacementFile, GetsThePermissionsOfTheUsersNewFiles) {
  TempFolder folder;
  // A new file normally gets 0666 without the bits of the umask, here 0666 & ~027 = 0640. The
  // umask belongs to the whole process, so it is put back before the checks.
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
    ReplacementFile file(folder / "later/out.pdf");
    ADD_FAILURE() << "made " << file.name();
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.code, kDeviceFault);
  }
}

TEST(ReplacementFile, IsRemovedWhenASignalEndsTheProgramWhileItIsWritten) {
  TempFolder folder;
  writeText(folder.path() / "out.pdf", "old");
  // The signal ends the child inside this block, before the destructor of file can run, so the
  // removal has to happen in the handling of the signal.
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
