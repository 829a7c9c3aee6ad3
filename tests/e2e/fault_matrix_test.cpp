// Every file the program writes, under every fault a disk can show: full (a file
// size limit), permission denied, the folder gone, read-only media. The failure is
// reported the way the failure handler's rules say, at the step that failed;
// what was written before the fault is still there; the PAF files are byte for
// byte what they were.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "charts/descendant_family.h"
#include "control/failure_handler.h"
#include "import/replace_world.h"
#include "kelbra_child.h"
#include "platform/record_file.h"
#include "support/paf_builder.h"
#include "support/temp_folder.h"

namespace kelbra {
namespace {

namespace fs = std::filesystem;
using testing::ChildOutcome;
using testing::ChildRun;
using testing::readText;
using testing::TempFolder;

enum class Written { Index, DescendantFile, AhnentafelFile, PrinterFile, Printout };
enum class Fault { DiskFull, PermissionDenied, FolderGone, ReadOnlyMedia };

const char* nameOf(Written file) {
  switch (file) {
    case Written::Index:
      return "kelbra.idx";
    case Written::DescendantFile:
      return "DESCDAT.TXT";
    case Written::AhnentafelFile:
      return "AHNENTAF.TXT";
    case Written::PrinterFile:
      return "printer.prn";
    case Written::Printout:
      return "printout.pdf";
  }
  return "";
}

const char* nameOf(Fault fault) {
  switch (fault) {
    case Fault::DiskFull:
      return "disk full";
    case Fault::PermissionDenied:
      return "permission denied";
    case Fault::FolderGone:
      return "folder gone";
    case Fault::ReadOnlyMedia:
      return "read-only media";
  }
  return "";
}

const char* const kPafNames[] = {"INDIV2.DAT", "MARR2.DAT", "NAME2.DAT"};

// A data folder with a father line of four generations (the man of generation 4
// is RIN 7) and, for the charts, its index; a printer folder beside it.
class FaultWorld {
 public:
  explicit FaultWorld(Written file) : file_(file) {
    fs::permissions(root_.path(), fs::perms::owner_all | fs::perms::group_read |
                                      fs::perms::group_exec | fs::perms::others_read |
                                      fs::perms::others_exec);
    fs::create_directory(data());
    fs::create_directory(printer());
    fs::create_directory(run());
    fs::permissions(run(), fs::perms::all);
    testing::PafBuilder paf;
    const testing::FatherLine line = testing::buildFatherLine(paf, 4);
    paf.writeTo(data());
    if (file != Written::Index) writeIndex(line.index);
    for (const char* name : kPafNames) pafBefore_[name] = readText(data() / name);
  }

  fs::path data() const { return root_.path() / "data"; }
  fs::path printer() const { return root_.path() / "printer"; }
  fs::path run() const { return root_.path() / "run"; }
  // The folder the file is written into.
  fs::path target() const { return writesToPrinter() ? printer() : data(); }
  fs::path written() const { return target() / nameOf(file_); }
  bool writesToPrinter() const {
    return file_ == Written::PrinterFile || file_ == Written::Printout;
  }

  ChildRun runOf(std::function<bool()> setUp) const {
    ChildRun child;
    child.folder = run();
    if (writesToPrinter()) child.arguments = {"--printer", written().string()};
    child.answers = data().string() + "/\n" + answersBefore() + answersAfter();
    child.setUp = std::move(setUp);
    return child;
  }

  // What is typed up to the prompt at which the folder goes.
  std::string answersBefore() const {
    switch (file_) {
      case Written::Index:
        return "\n";
      case Written::DescendantFile:
        return "ED7\nY1\nYD";
      default:
        return "EA";
    }
  }
  // The rest: the last answer before the failure, then Abort at its prompt.
  std::string answersAfter() const {
    switch (file_) {
      case Written::Index:
        return "4\na";
      case Written::DescendantFile:
        return "Fault\na";
      case Written::AhnentafelFile:
        return "Da";
      default:
        return "Pa";
    }
  }
  std::string markerOfFolderGone() const {
    switch (file_) {
      case Written::Index:
        return "Enter Number of Generations";
      case Written::DescendantFile:
        return "Enter Title of Chart";
      case Written::AhnentafelFile:
        return "Output to <P>rinter";
      default:
        return "Output to <P>rinter";
    }
  }

  bool pafUnchanged() const {
    for (const char* name : kPafNames) {
      if (readText(data() / name) != pafBefore_.at(name)) return false;
    }
    return true;
  }

 private:
  void writeIndex(const std::vector<IndexEntry>& entries) const {
    IndexFile index((data() / "kelbra.idx").string());
    double position = 1;
    for (const IndexEntry& entry : entries) index.write(position++, encodeIndexEntry(entry));
    index.close();
  }

  Written file_;
  TempFolder root_;
  std::map<std::string, std::string> pafBefore_;
};

struct Observed {
  ChildOutcome outcome;
  std::optional<std::string> file;  // the written file afterwards, when there is one
  bool pafUnchanged = true;
};

Observed runUnder(Written file, std::optional<Fault> fault, std::uint64_t limit = 0) {
  FaultWorld world(file);
  ChildRun child = world.runOf({});
  if (fault == Fault::DiskFull) {
    child.setUp = [limit] { return testing::limitFileSize(limit); };
  } else if (fault == Fault::PermissionDenied) {
    fs::permissions(world.target(),
                    fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    child.program = testing::programCopyIn(world.data().parent_path());
    const std::vector<fs::path> reached = {world.data(), world.printer(), world.run()};
    child.setUp = [program = child.program, reached] {
      return testing::withoutRootsRightsReaching(program, reached);
    };
  } else if (fault == Fault::ReadOnlyMedia) {
    const fs::path target = world.target();
    child.setUp = [target] { return testing::mountedReadOnly(target); };
  } else if (fault == Fault::FolderGone) {
    child.answers = world.data().string() + "/\n" + world.answersBefore();
    const fs::path target = world.target();
    child.second = testing::SecondPart{world.markerOfFolderGone(),
                                       [target] { fs::remove_all(target); }, world.answersAfter()};
  }
  Observed observed;
  observed.outcome = testing::runKelbraChild(child);
  std::error_code ignored;
  fs::permissions(world.target(), fs::perms::owner_all, fs::perm_options::add, ignored);
  if (fs::exists(world.written())) observed.file = readText(world.written());
  if (fault != Fault::FolderGone || world.writesToPrinter()) {
    observed.pafUnchanged = world.pafUnchanged();
  }
  return observed;
}

struct Expected {
  Written file;
  const char* location;
  bool printerFault;  // the device fault's message, else the general one
};

std::string reportOf(const Expected& expected) {
  return std::string("\n ") + expected.location + "\n" +
         (expected.printerFault ? "Device I/O error.  Printer not on line or out of paper."
                                : "Unknown Error Encountered.  Program Terminating.");
}

// The run ended by itself at the Abort the script typed, after the report of the
// step that failed, with the database untouched. False when the fault could not
// be made on this machine.
bool expectReportedAndAborted(const Expected& expected, const Observed& observed) {
  if (observed.outcome.status == testing::kCannotSetUp) return false;
  EXPECT_TRUE(observed.outcome.ended) << "no end within the time limit\n" << observed.outcome.out;
  EXPECT_EQ(observed.outcome.status, kAbortStatus) << observed.outcome.err;
  EXPECT_NE(observed.outcome.out.find(reportOf(expected)), std::string::npos)
      << observed.outcome.out;
  EXPECT_TRUE(observed.pafUnchanged);
  return true;
}

// The disk is full for a file once it has half the bytes it holds after a run
// without faults: what the disk took stays, cut back to whole lines or records.
TEST(FaultMatrix, ADiskFullKeepsWhatItTookAndReportsTheStepThatWrote) {
  const Expected cases[] = {
      {Written::Index, "1280", false},           {Written::DescendantFile, "4300", false},
      {Written::AhnentafelFile, "20280", false}, {Written::PrinterFile, "20270", true},
      {Written::Printout, "20595", true},
  };
  for (const Expected& c : cases) {
    SCOPED_TRACE(nameOf(c.file));
    const Observed whole = runUnder(c.file, std::nullopt);
    ASSERT_TRUE(whole.outcome.ended && whole.file) << whole.outcome.out;
    const std::uint64_t limit = whole.file->size() / 2 + 3;
    const Observed full = runUnder(c.file, Fault::DiskFull, limit);
    if (!expectReportedAndAborted(c, full)) {
      GTEST_SKIP() << nameOf(Fault::DiskFull) << " cannot be made on this machine";
    }
    if (c.file == Written::Printout) {
      EXPECT_FALSE(full.file) << "a part of a printout";  // a printout is whole or absent
      continue;
    }
    ASSERT_TRUE(full.file);
    EXPECT_FALSE(full.file->empty());
    EXPECT_LE(full.file->size(), limit);
    EXPECT_TRUE(whole.file->starts_with(*full.file));
    if (c.file == Written::Index) {
      EXPECT_EQ(full.file->size() % IndexFile::kRecordLength, 0u);
    }
    if (c.file == Written::DescendantFile || c.file == Written::AhnentafelFile) {
      EXPECT_TRUE(full.file->ends_with("\r\n"));
    }
  }
}

// A fault that refuses a file's creation: each file fails at the step that
// creates it, and none is left behind.
void expectEachFileFailsWhereItIsCreated(Fault fault) {
  const Expected cases[] = {
      {Written::Index, "400", false},
      {Written::DescendantFile, "3040", false},
      {Written::AhnentafelFile, "20100", false},
      {Written::PrinterFile, "20140", true},
      {Written::Printout, "20595", true},
  };
  for (const Expected& c : cases) {
    SCOPED_TRACE(nameOf(c.file));
    const Observed refused = runUnder(c.file, fault);
    if (!expectReportedAndAborted(c, refused)) {
      GTEST_SKIP() << nameOf(fault) << " cannot be made on this machine"
                   << (fault == Fault::PermissionDenied
                           ? " (user 65534 cannot reach the temporary folder)"
                           : "");
    }
    EXPECT_FALSE(refused.file);
  }
}

// A folder that may not be written, for a user to whom permissions apply.
TEST(FaultMatrix, PermissionDeniedFailsAtTheStepThatCreatesTheFile) {
  expectEachFileFailsWhereItIsCreated(Fault::PermissionDenied);
}

// The folder goes while the program waits at a prompt: a file open in it fails
// when it is closed (its lines went nowhere), a file still to be opened fails at
// its opening.
TEST(FaultMatrix, AFolderGoneFailsAtTheStepThatFindsItGone) {
  const Expected cases[] = {
      {Written::Index, "1280", false},            // the build's close after its last write
      {Written::DescendantFile, "20600", false},  // the chart closing
      {Written::AhnentafelFile, "20040", false},  // the individuals file opened again
      {Written::PrinterFile, "20140", true},      // the printer's first byte
      {Written::Printout, "20595", true},         // the printout written at the end
  };
  for (const Expected& c : cases) {
    SCOPED_TRACE(nameOf(c.file));
    const Observed gone = runUnder(c.file, Fault::FolderGone);
    expectReportedAndAborted(c, gone);
    EXPECT_FALSE(gone.file);
  }
}

// The folder on media mounted read-only: the charts still read the index.
TEST(FaultMatrix, ReadOnlyMediaFailsAtTheStepThatCreatesTheFile) {
  expectEachFileFailsWhereItIsCreated(Fault::ReadOnlyMedia);
}

// The printer stream never goes into a PAF file, named or linked: that is a
// printer that cannot be opened.
TEST(UntouchableFiles, APrinterFileThatIsAPafFileIsAPrinterThatCannotBeOpened) {
  for (const char* destination : {"data/INDIV2.DAT", "printer/link.prn"}) {
    SCOPED_TRACE(destination);
    FaultWorld world(Written::PrinterFile);
    fs::create_symlink(world.data() / "NAME2.DAT", world.printer() / "link.prn");
    ChildRun child = world.runOf({});
    child.arguments = {"--printer", (world.data().parent_path() / destination).string()};
    Observed observed;
    observed.outcome = testing::runKelbraChild(child);
    observed.pafUnchanged = world.pafUnchanged();
    expectReportedAndAborted({Written::PrinterFile, "20140", true}, observed);
  }
}

// kelbra-import replacing a database, stopped at each of its renames by strace's
// fault injection (the n-th rename gets a signal, or fails): kelbra finds the
// whole old database or the whole new one, or the mark under which it reads none.
class ImporterReplace : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::system("strace -f -o /dev/null true >/dev/null 2>&1") != 0) {
      GTEST_SKIP() << "strace cannot trace a child on this machine";
    }
  }

  // kelbra-import --force under strace with `inject` at its renames; its status.
  // `limit` is run first in the subshell of kelbra-import alone: its standard
  // error goes through a pipe, which a file size limit does not stop.
  static int replaceUnder(const import::testing::ReplaceWorld& world, const std::string& inject,
                          const std::string& limit = "") {
    testing::writeText(world.root() / "family.ged", import::testing::kReplacingGedcom);
    testing::writeText(world.root() / "replace.sh",
                       "cd '" + world.root().string() + "'\n(" + limit +
                           // The leak check cannot run in a traced process.
                           "ASAN_OPTIONS=detect_leaks=0 exec strace -f -o /dev/null "
                           "-e trace=rename,renameat,renameat2 "
                           "-e inject=rename,renameat,renameat2:" +
                           inject + " '" + KELBRA_IMPORT_BINARY +
                           "' --force family.ged db 2>&1 >out) | cat >err\n"
                           "exit ${PIPESTATUS[0]}\n");
    const int status =
        std::system(("bash '" + (world.root() / "replace.sh").string() + "'").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  static constexpr int kRenames = 7;  // four old files aside, three new ones in place
};

TEST_F(ImporterReplace, ASignalAtEachRenameLeavesTheNewDatabaseWhole) {
  for (int rename = 1; rename <= kRenames; ++rename) {
    SCOPED_TRACE("SIGTERM at rename " + std::to_string(rename));
    import::testing::ReplaceWorld world;
    EXPECT_EQ(replaceUnder(world, "signal=TERM:when=" + std::to_string(rename)), 128 + SIGTERM);
    EXPECT_EQ(world.holds(), import::testing::ReplaceWorld::Holds::NewDatabase) << world.listing();
    EXPECT_TRUE(world.strayFiles().empty()) << world.listing();
  }
}

TEST_F(ImporterReplace, AKillAtEachRenameLeavesTheMarkThatKelbraHonoursAndTheNextRunUndoes) {
  for (int rename = 1; rename <= kRenames; ++rename) {
    SCOPED_TRACE("SIGKILL at rename " + std::to_string(rename));
    import::testing::ReplaceWorld world;
    replaceUnder(world, "signal=KILL:when=" + std::to_string(rename));
    ASSERT_EQ(world.holds(), import::testing::ReplaceWorld::Holds::Marked) << world.listing();
    ChildRun child;
    child.folder = world.root();
    child.answers = world.folder().string() + "/\nq";
    const ChildOutcome kelbra = testing::runKelbraChild(child);
    EXPECT_NE(kelbra.out.find("is being replaced"), std::string::npos) << kelbra.out;
    EXPECT_EQ(replaceUnder(world, "error=EPERM:when=999"), 0);
    EXPECT_NE(
        readText(world.root() / "out").find("Undid first a replacement there that was cut off"),
        std::string::npos)
        << readText(world.root() / "out");
    EXPECT_EQ(world.holds(), import::testing::ReplaceWorld::Holds::NewDatabase) << world.listing();
    EXPECT_TRUE(world.strayFiles().empty()) << world.listing();
  }
}

TEST_F(ImporterReplace, ARenameThatFailsKeepsTheOldDatabaseAndSaysSo) {
  for (int rename = 1; rename <= kRenames; ++rename) {
    SCOPED_TRACE("EPERM at rename " + std::to_string(rename));
    import::testing::ReplaceWorld world;
    EXPECT_EQ(replaceUnder(world, "error=EPERM:when=" + std::to_string(rename)), 1);
    EXPECT_NE(readText(world.root() / "err")
                  .find(": Operation not permitted; the old database is kept as it was, and no "
                        "new file was kept\nNothing was written.\n"),
              std::string::npos)
        << readText(world.root() / "err");
    EXPECT_EQ(world.holds(), import::testing::ReplaceWorld::Holds::OldDatabase) << world.listing();
    EXPECT_TRUE(world.strayFiles().empty()) << world.listing();
  }
}

TEST_F(ImporterReplace, AFullDiskKeepsTheOldDatabase) {
  import::testing::ReplaceWorld world;
  // No file may grow: the first one written fails.
  EXPECT_EQ(replaceUnder(world, "error=EPERM:when=999", "ulimit -f 0; "), 1);
  EXPECT_NE(readText(world.root() / "err").find("the disk is full\nNothing was written.\n"),
            std::string::npos)
      << readText(world.root() / "err");
  EXPECT_EQ(world.holds(), import::testing::ReplaceWorld::Holds::OldDatabase) << world.listing();
  EXPECT_TRUE(world.strayFiles().empty()) << world.listing();
}

}  // namespace
}  // namespace kelbra
