/*
 * Ends processes by a signal in the middle of their work and checks what they leave on disk. A
 * child opens text and index files, writes to them and raises the signal on itself; the parent
 * then compares the exit status and the contents of the files. The last test turns this round:
 * there the signal must have no effect.
 */
#include "platform/signal_exit.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <span>
#include <string>

#include "platform/record_file.h"
#include "platform/text_file.h"
#include "support/signal_child.h"
#include "support/temp_folder.h"

namespace kelbra {
namespace {

using testing::exitStatusOfAChild;
using testing::readText;
using testing::TempFolder;
using testing::writeText;

// Puts the number in the first bytes and leaves the rest zero, so a record that is lost or out of
// place can be told from its neighbours.
IndexFile::Record recordOf(int n) {
  IndexFile::Record record{};
  std::memcpy(record.data(), &n, sizeof n);
  return record;
}

TEST(SignalExit, WritesOutTheWholeLinesAndRecordsHeldInMemoryAndExitsWith128PlusTheSignal) {
  for (const int signalNumber : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
    SCOPED_TRACE(signalNumber);
    TempFolder folder;
    const int status = exitStatusOfAChild([&] {
      // Neither file is flushed or closed before the signal, so what is still in memory must be
      // written on the way out. The 1000 index records are fewer than the 8192 of one buffer.
      TextFile chart(folder / "AHNENTAF.TXT");
      IndexFile index(folder / "kelbra.idx", IndexFile::Access::Build);
      for (int i = 1; i <= 1000; ++i) {
        chart.writeLine("line " + std::to_string(i));
        index.write(i, recordOf(i));
      }
      ::raise(signalNumber);
    });
    EXPECT_EQ(status, 128 + signalNumber);
    std::string lines;
    for (int i = 1; i <= 1000; ++i) lines += "line " + std::to_string(i) + "\r\n";
    EXPECT_EQ(readText(folder.path() / "AHNENTAF.TXT"), lines);
    IndexFile index(folder / "kelbra.idx", IndexFile::Access::Read);
    ASSERT_EQ(index.recordCount(), 1000u);
    EXPECT_EQ(index.read(1000), recordOf(1000));
  }
}

TEST(SignalExit, LeavesAFileOfRecordsOnAWholeRecordAndAClosedFileAlone) {
  TempFolder folder;
  writeText(folder.path() / "DESCDAT.TXT", "kept\r\n");
  const int status = exitStatusOfAChild([&] {
    {
      // Closed at the end of this block, the file must no longer concern the signal exit, which
      // has to leave its finished line as it is.
      TextFile chart(folder / "DESCDAT.TXT");
      chart.writeLine("closed before the signal");
    }
    IndexFile index(folder / "kelbra.idx", IndexFile::Access::Build);
    index.write(1, recordOf(1));
    // With the record flushed, nothing is left in memory that could be written over the bytes put
    // into the file next.
    index.flush();
    writeText(folder.path() / "kelbra.idx", std::string(12 + 4, 'x'));  // a cut record
    ::raise(SIGTERM);
  });
  EXPECT_EQ(status, 128 + SIGTERM);
  EXPECT_EQ(readText(folder.path() / "DESCDAT.TXT"), "closed before the signal\r\n");
  // Sixteen bytes are one record of twelve and four bytes of another; the exit cuts the file back
  // to the whole record.
  EXPECT_EQ(readText(folder.path() / "kelbra.idx"), std::string(12, 'x'));
}

// Buffers sent to disk on the writing thread and not yet written when the signal
// comes go out from the handler too, each at its place, with the records after them.
TEST(SignalExit, WritesOutTheRecordsOfBuffersGoingToDiskBehind) {
  TempFolder folder;
  constexpr int kRecords = 4 * 8192 + 100;  // four buffers sent behind, and more
  const int status = exitStatusOfAChild([&] {
    IndexFile index(folder / "kelbra.idx", IndexFile::Access::Build);
    index.write(1, recordOf(1));
    index.writeFullBuffersBehind();
    // The loop has no step of its own: the copying below moves i on by as many records as fitted.
    for (int i = 2; i <= kRecords;) {
      const std::span<std::uint8_t> room = index.appendRoom();
      // The room may exceed what is left to write. The count includes record i itself, so at i =
      // kRecords one record remains.
      const std::size_t count =
          std::min<std::size_t>(room.size() / IndexFile::kRecordLength, kRecords - i + 1);
      for (std::size_t k = 0; k < count; ++k, ++i) {
        const IndexFile::Record record = recordOf(i);
        std::memcpy(room.data() + k * IndexFile::kRecordLength, record.data(), record.size());
      }
      // Called only once the records are in place, since it makes them part of the index.
      index.appended(count);
    }
    ::raise(SIGTERM);
  });
  EXPECT_EQ(status, 128 + SIGTERM);
  std::string records;
  for (int i = 1; i <= kRecords; ++i) {
    const IndexFile::Record record = recordOf(i);
    records.append(record.begin(), record.end());
  }
  // Compared inside EXPECT_TRUE because EXPECT_EQ would print both strings on a mismatch, and each
  // is 32868 records of twelve bytes, or 394416 bytes.
  EXPECT_TRUE(readText(folder.path() / "kelbra.idx") == records) << "records lost or moved";
}

// As under nohup: the signal was ignored before the program started.
TEST(SignalExit, ASignalTheCallerIgnoredStaysIgnored) {
  const pid_t child = ::fork();
  // The child leaves by _exit, so it neither runs on into the parent's tests nor flushes output it
  // inherited from the parent.
  if (child == 0) {
    ::signal(SIGHUP, SIG_IGN);
    // SIGHUP is already ignored at this point, and installing the handlers must keep it so. The
    // raise then does nothing and the child exits with 0, not with 128 + SIGHUP.
    installSignalExit();
    ::raise(SIGHUP);
    ::_exit(0);
  }
  // A status of -1 does not count as a normal exit, so the test also fails if waitpid does not
  // fill it in.
  int status = -1;
  ::waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

}  // namespace
}  // namespace kelbra
