/*
 * Checks what the file classes agree to open and what they refuse to write. A FIFO, a device or a
 * folder in place of a file must fail with a code and not block. Files to be written are compared
 * with a set of untouchable files by identity and not by name, so a link under another name is
 * caught as well. Reading is not held to that set.
 */
#include "platform/file_handle.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/failure.h"
#include "platform/record_file.h"
#include "platform/text_file.h"
#include "support/failure_code.h"
#include "support/temp_folder.h"

namespace kelbra {
namespace {

using testing::failureCodeOf;
using testing::readText;
using testing::TempFolder;
using testing::writeText;

// Each open would wait for ever for the other end of the FIFO if it blocked.
TEST(FileHandle, AFifoOrADeviceInPlaceOfAFileFailsAtOnceInEveryMode) {
  TempFolder folder;
  const auto fifo = folder.path() / "MARR2.DAT";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0666), 0);
  for (const auto mode : {FileHandle::Mode::ReadOnly, FileHandle::Mode::ReadWrite,
                          FileHandle::Mode::CreateReadWrite}) {
    EXPECT_EQ(failureCodeOf([&] { FileHandle(fifo, mode); }), kPathAccessError);
    EXPECT_EQ(failureCodeOf([&] { FileHandle("/dev/null", mode); }), kPathAccessError);
  }
  EXPECT_EQ(failureCodeOf([&] { PafFile(fifo.string(), 28); }), kPathAccessError);
  // The name is given in small letters although the FIFO is in capitals, so the index open also
  // has to find it without regard to case.
  EXPECT_EQ(failureCodeOf([&] { IndexFile(folder / "marr2.dat", IndexFile::Access::Read); }),
            kPathAccessError);
  // Opened for writing, a FIFO without a reader fails at the open; one with a
  // reader is still no file.
  EXPECT_NE(failureCodeOf([&] { TextFile(folder / "marr2.dat"); }), 0);
  EXPECT_EQ(failureCodeOf([&] { FileHandle(folder.path(), FileHandle::Mode::ReadOnly); }),
            kPathAccessError);
}

// The lambdas below capture nothing, which is what lets them convert to this plain function
// pointer.
struct LinkedPaf {
  const char* name;
  void (*link)(const std::filesystem::path& target, const std::filesystem::path& link);
};

const LinkedPaf kLinks[] = {
    {"a symbolic link",
     [](const auto& target, const auto& link) { std::filesystem::create_symlink(target, link); }},
    {"a hard link",
     [](const auto& target, const auto& link) { std::filesystem::create_hard_link(target, link); }},
};

TEST(FileHandle, AFileToWriteThatIsALinkOntoAnUntouchableFileFailsAndLeavesItAsItWas) {
  for (const LinkedPaf& link : kLinks) {
    SCOPED_TRACE(link.name);
    TempFolder folder;
    const auto paf = folder.path() / "INDIV2.DAT";
    const std::string database(92 * 3, 'P');
    writeText(paf, database);
    // The identity belongs to the file itself, so both kinds of link lead back to it. The file
    // must exist already, because the optional result is dereferenced unchecked.
    const FileIdentities untouchable{*identityOf(paf)};
    link.link(paf, folder.path() / "AHNENTAF.TXT");
    link.link(paf, folder.path() / "kelbra.idx");
    EXPECT_EQ(failureCodeOf([&] { TextFile(folder / "AHNENTAF.TXT", untouchable).writeLine("x"); }),
              kPermissionDenied);
    EXPECT_EQ(failureCodeOf([&] {
                IndexFile(folder / "kelbra.idx", IndexFile::Access::Build, untouchable)
                    .write(1, IndexFile::Record{});
              }),
              kPermissionDenied);
    // Only read, the index may be anything.
    EXPECT_EQ(IndexFile(folder / "kelbra.idx", IndexFile::Access::Read, untouchable).recordCount(),
              23u);
    // The failure codes alone would not show a file that was emptied on opening before it was
    // refused. The 276 bytes must still be there, the same ones counted above as 23 index records
    // of 12 bytes.
    EXPECT_EQ(readText(paf), database);
  }
}

// The new text replaces the older chart and is not added to it. A path without a file has no
// identity.
TEST(FileHandle, AFileThatIsNoneOfTheUntouchableOnesIsWrittenAsUsual) {
  TempFolder folder;
  writeText(folder.path() / "INDIV2.DAT", "P");
  writeText(folder.path() / "AHNENTAF.TXT", "an older chart\r\n");
  const FileIdentities untouchable{*identityOf(folder.path() / "INDIV2.DAT")};
  TextFile(folder / "AHNENTAF.TXT", untouchable).writeLine("new");
  EXPECT_EQ(readText(folder.path() / "AHNENTAF.TXT"), "new\r\n");
  EXPECT_FALSE(identityOf(folder.path() / "none"));
}

TEST(IndexFile, ReadAccessWorksOnAFileThatMayNotBeWritten) {
  TempFolder folder;
  const auto path = folder.path() / "kelbra.idx";
  writeText(path, std::string(24, '\x01'));
  ::chmod(path.c_str(), 0444);
  // Reading must not ask for write permission, which mode 0444 denies an ordinary user. The 24
  // bytes are two records counted from 1, so byte 11 of record 2 is the last of the file.
  IndexFile index(path.string(), IndexFile::Access::Read);
  EXPECT_EQ(index.recordCount(), 2u);
  EXPECT_EQ(index.read(2)[11], 1);
  index.close();
  EXPECT_EQ(readText(path), std::string(24, '\x01'));
}

// A sparse individuals file of 40 GB: only the records a RIN can reach are read.
TEST(PafFile, AHugeSparseFileIsReadOnlyAsFarAsRecordsCanBeAddressed) {
  TempFolder folder;
  const auto path = folder.path() / "INDIV2.DAT";
  writeText(path, std::string(92, 'H'));
  // Growing the file leaves a hole that reads as zeros and takes up hardly any disk space. At 92
  // bytes each it spans over 466 million records, yet the count stops at the addressable ones, and
  // a number beyond them gives zeros.
  std::filesystem::resize_file(path, 40ull << 30);
  const PafFile file(path.string(), 92);
  EXPECT_EQ(file.recordCount(), PafFile::kAddressableRecords);
  EXPECT_EQ(file.record(1)[0], 'H');
  EXPECT_EQ(file.record(65536)[0], 0);
  EXPECT_EQ(file.record(1e9)[91], 0);
}

}  // namespace
}  // namespace kelbra
