/*
 * Checks how a GEDCOM file becomes a database folder kept in a cache, and when that folder is used
 * again instead of a new import. A fake runner takes the importer's place: it records each command
 * line and writes a database whose text carries the number of the run, so the folder alone tells
 * which import made it. The tests change the file, the cache root or the fake's answer between
 * calls, then compare the runs counted with the data returned. The last two tests need no cache.
 */
#include "control/gedcom_cache.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "support/temp_folder.h"

namespace kelbra {
namespace {

namespace fs = std::filesystem;
using testing::namesIn;
using testing::readText;
using testing::TempFolder;
using testing::writeText;

// kelbra-import as the cache sees it: the arguments of each run, and a database
// folder written with a summary, or a refusal.
class GedcomCache : public ::testing::Test {
 protected:
  // The cache root is named but not created here, and the family folder holds only tree.ged, so
  // listing that folder shows whether an import added anything to it.
  void SetUp() override {
    fs::create_directory(folder_.path() / "family");
    file_ = folder_.path() / "family" / "tree.ged";
    writeText(file_, "0 HEAD\n0 @I1@ INDI\n1 NAME Ola /Olsen/\n0 TRLR\n");
    importing_.cacheRoot = folder_.path() / "cache" / "kelbra";
    importing_.importer = "/opt/kelbra/kelbra-import";
    // Captures this, so refuse_ and warnings_ are read when an import runs; a test may change them
    // between two calls of gedcomData.
    importing_.run = [this](const std::vector<std::string>& argv) {
      runs_.push_back(argv);
      ChildResult result;
      result.started = true;
      result.status = refuse_ ? 1 : 0;
      if (refuse_) {
        result.err = "kelbra-import: tree.ged: no GEDCOM file\nNothing was written.\n";
        return result;
      }
      fs::create_directories(argv.back());
      writeText(fs::path(argv.back()) / "INDIV2.DAT", "database " + std::to_string(runs_.size()));
      result.out = "Wrote 1 persons.\nDeepest ancestry: RIN 1.\n";
      result.err = warnings_;
      return result;
    };
  }

  TempFolder folder_;
  fs::path file_;
  GedcomImporting importing_;
  std::vector<std::vector<std::string>> runs_;
  bool refuse_ = false;
  std::string warnings_;
};

TEST_F(GedcomCache, TheFirstUseImportsIntoTheCacheAndShowsTheSummary) {
  const GedcomData data = gedcomData(file_, importing_);
  ASSERT_EQ(runs_.size(), 1u);
  EXPECT_TRUE(data.ready);
  EXPECT_TRUE(data.imported);
  EXPECT_EQ(data.folder.parent_path().parent_path(), importing_.cacheRoot);
  EXPECT_EQ(data.folder.filename(), "data");
  EXPECT_EQ(data.folder.parent_path().filename().string().substr(0, 5), "tree-");
  // No shell: the importer's own path and each argument as it is.
  EXPECT_EQ(runs_[0], (std::vector<std::string>{"/opt/kelbra/kelbra-import", "--force", "--",
                                                file_.string(), data.folder.string()}));
  EXPECT_EQ(data.lines, (std::vector<std::string>{"Wrote 1 persons.", "Deepest ancestry: RIN 1."}));
  // The user's folder holds the user's file and nothing else.
  EXPECT_EQ(namesIn(folder_.path() / "family"), std::vector<std::string>{"tree.ged"});
}

TEST_F(GedcomCache, AnUnchangedFileIsNotImportedAgainAndAChangedOneIs) {
  gedcomData(file_, importing_);
  const GedcomData again = gedcomData(file_, importing_);
  EXPECT_EQ(runs_.size(), 1u);
  EXPECT_TRUE(again.ready);
  EXPECT_FALSE(again.imported);
  // One notice and the two lines of the first import's summary, which must have been kept, since
  // no importer ran this time.
  ASSERT_EQ(again.lines.size(), 3u);
  EXPECT_EQ(again.lines[0], "Using the database imported earlier from " + file_.string() +
                                ", which is unchanged since:");
  EXPECT_EQ(again.lines[1], "Wrote 1 persons.");
  EXPECT_EQ(readText(again.folder / "INDIV2.DAT"), "database 1");

  // The same size and the same time of change, other content: imported anew.
  const auto changed = fs::last_write_time(file_);
  // Olsen becomes Olsan, so the length stays the same, and the time of change is put back below;
  // only the content can tell the two apart.
  writeText(file_, "0 HEAD\n0 @I1@ INDI\n1 NAME Ola /Olsan/\n0 TRLR\n");
  fs::last_write_time(file_, changed);
  const GedcomData anew = gedcomData(file_, importing_);
  EXPECT_EQ(runs_.size(), 2u);
  EXPECT_TRUE(anew.imported);
  EXPECT_EQ(readText(anew.folder / "INDIV2.DAT"), "database 2");
  // The new import takes the folder of the old one: where the cache lies does not depend on the
  // file's content.
  EXPECT_EQ(anew.folder, again.folder);

  // Only its time of change: imported anew too.
  fs::last_write_time(file_, changed + std::chrono::seconds(5));
  gedcomData(file_, importing_);
  EXPECT_EQ(runs_.size(), 3u);
}

TEST_F(GedcomCache, ARefusedImportShowsTheReasonAndLeavesNothingToReuse) {
  refuse_ = true;
  const GedcomData refused = gedcomData(file_, importing_);
  EXPECT_FALSE(refused.ready);
  EXPECT_EQ(refused.lines, (std::vector<std::string>{"kelbra-import: tree.ged: no GEDCOM file",
                                                     "Nothing was written."}));
  refuse_ = false;
  // The refusal left nothing that counts as a finished import, so the same unchanged file is
  // imported now: two runs, the refused one and this one.
  EXPECT_TRUE(gedcomData(file_, importing_).imported);
  EXPECT_EQ(runs_.size(), 2u);
}

TEST_F(GedcomCache, WarningsAreKeptInTheCacheAndCounted) {
  warnings_ = "tree.ged:3: a line that is no GEDCOM line, skipped\ntree.ged:4: another\n";
  const GedcomData data = gedcomData(file_, importing_);
  const fs::path warnings = data.folder.parent_path() / "warnings.txt";
  // Two line ends in the warnings give the count of 2; the text itself stands beside the data
  // folder, not in it.
  EXPECT_EQ(data.lines.back(), "2 lines of warnings are in " + warnings.string());
  EXPECT_EQ(readText(warnings), warnings_);
}

TEST_F(GedcomCache, FilesOfTheSameNameInTwoFoldersHaveCachesOfTheirOwn) {
  fs::create_directory(folder_.path() / "other");
  const fs::path other = folder_.path() / "other" / "tree.ged";
  // Same name and same content, so only the folder the file lies in can keep the two caches apart.
  writeText(other, readText(file_));
  const GedcomData first = gedcomData(file_, importing_);
  const GedcomData second = gedcomData(other, importing_);
  EXPECT_EQ(runs_.size(), 2u);
  EXPECT_NE(first.folder, second.folder);
}

// A second kelbra given the file while the first one imports it waits for that
// import and uses it: one import, never two into the same folder at once.
TEST_F(GedcomCache, TwoKelbrasGivenTheSameFileAtOnceImportItOnce) {
  // Guards runs_ and importing, which both threads would touch if a second import were started.
  std::mutex runsGuard;
  std::atomic<bool> secondDone = false;
  std::atomic<bool> secondDoneDuringTheImport = false;
  GedcomData second;
  std::thread secondKelbra;
  bool importing = false;
  const auto firstRun = importing_.run;
  importing_.run = [&](const std::vector<std::string>& argv) {
    std::unique_lock<std::mutex> guard(runsGuard);
    if (!importing) {
      importing = true;
      // The second call starts here, inside the first import, so the two are sure to overlap.
      secondKelbra = std::thread([&] {
        second = gedcomData(file_, importing_);
        secondDone = true;
      });
      // Released during the wait, so that a second import, if one were started, could get in and
      // be counted instead of being held back by the test's own lock.
      guard.unlock();
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      // Read before the first import has written anything: true here would mean that the second
      // call returned without waiting for it.
      secondDoneDuringTheImport = secondDone.load();
      guard.lock();
    }
    return firstRun(argv);
  };
  const GedcomData first = gedcomData(file_, importing_);
  // The other thread writes second without a lock, so it may be read only after the join.
  secondKelbra.join();
  EXPECT_EQ(runs_.size(), 1u);
  EXPECT_FALSE(secondDoneDuringTheImport);
  EXPECT_TRUE(first.imported);
  EXPECT_TRUE(second.ready);
  EXPECT_FALSE(second.imported);
  EXPECT_EQ(readText(second.folder / "INDIV2.DAT"), "database 1");
}

TEST_F(GedcomCache, AMissingFileOrNoCacheFolderIsSaidWithoutARun) {
  const GedcomData missing = gedcomData(folder_.path() / "none.ged", importing_);
  EXPECT_FALSE(missing.ready);
  EXPECT_EQ(missing.lines, std::vector<std::string>{"GEDCOM file " + (folder_ / "none.ged") +
                                                    " not found or not readable"});
  importing_.cacheRoot.clear();
  const GedcomData noCache = gedcomData(file_, importing_);
  EXPECT_FALSE(noCache.ready);
  EXPECT_EQ(noCache.lines.size(), 1u);
  EXPECT_TRUE(runs_.empty());
}

TEST_F(GedcomCache, AnImporterThatCannotStartIsSaid) {
  importing_.run = [](const std::vector<std::string>&) { return ChildResult{}; };
  const GedcomData data = gedcomData(file_, importing_);
  EXPECT_FALSE(data.ready);
  EXPECT_EQ(data.lines, std::vector<std::string>{"kelbra: cannot start /opt/kelbra/kelbra-import"});
}

TEST(GedcomFileName, EndsInGedInAnyCase) {
  // The last four characters decide, in either case, and a name that is nothing but the ending
  // counts too.
  for (std::string_view name : {"tree.ged", "TREE.GED", "a\\b\\Tree.Ged", ".ged"}) {
    EXPECT_TRUE(namesGedcomFile(name)) << name;
  }
  for (std::string_view name : {"", "ged", "tree.gedcom", "tree.ged ", "treeged", "C:\\PAF\\"}) {
    EXPECT_FALSE(namesGedcomFile(name)) << name;
  }
}

// The real runner: each argument reaches the program as it is, and its standard
// output, standard error and status come back.
TEST(ChildProcess, RunsAProgramWithItsArgumentsAsGiven) {
  // The shell takes the word after the script as $0, so "$@" begins at "a b"; printf repeats its
  // format for each of the three arguments and puts a bar after each.
  const ChildResult result =
      runChild({"/bin/sh", "-c", "printf '%s|' \"$@\"; echo oops >&2; exit 3", "sh", "a b", "$HOME",
                "'; rm -rf x"});
  EXPECT_TRUE(result.started);
  EXPECT_EQ(result.status, 3);
  EXPECT_EQ(result.out, "a b|$HOME|'; rm -rf x|");
  EXPECT_EQ(result.err, "oops\n");
  EXPECT_FALSE(runChild({"/nonexistent/kelbra-import"}).started);
}

}  // namespace
}  // namespace kelbra
