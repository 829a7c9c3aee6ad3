/*
 * Runs the whole program on scripted input and compares the screens it shows, from the path
 * question through the index build to the main menu and the questions at the end. A test queues
 * the answers in the order the program will ask for them, runs it to its end, and then looks at
 * the screen saved at the n-th wait for input. A typed line takes one wait and so does each single
 * key, so the number of a wait follows from the answers queued before it. The files left in the
 * data folder are compared as well.
 */
#include "control/program_flow.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <string>
#include <vector>

#include "control/failure_handler.h"
#include "support/scenario.h"
#include "support/screen_grid.h"

namespace kelbra {
namespace {

using testing::addCompleteTree;
using testing::Scenario;
using testing::screenMatches;

// Has to be called before the run, since the program looks for an index once the path is answered.
void writeIndexFile(const Scenario& scenario, const std::vector<std::uint8_t>& bytes) {
  testing::writeFile(scenario.folder() / "kelbra.idx", bytes);
}

// An index of one record, (1, RIN 7), that no build of these fixtures writes.
const std::vector<std::uint8_t> kOldIndex = {0, 0, 0, 0, 0, 0, 0xF0, 0x3F, 0, 0, 0xE0, 0x40};

// A screen that begins as every execution does: the banner and three empty lines,
// then the rows given.
std::string afterBanner(std::string_view rows) {
  // The rows come from a raw string that begins with a line end; left in, it would add a fourth
  // empty row below the banner.
  if (rows.starts_with('\n')) rows.remove_prefix(1);
  return R"(
                                  KELBRA.EXE|
                           Version 1.8, 26 Feb 1993|
                 A descent index and chart printer for PAF 2 databases|
|
|
|
)" + std::string(rows);
}

TEST(ProgramFlow, StartsWithTheBannerAndThePathQuestionBelowIt) {
  Scenario s;
  addCompleteTree(s.paf, 2);
  // Only the first wait is compared; these answers and the q are there to bring the run to its
  // end.
  s.answersForNewIndex("", "1");
  s.console.keys("q");
  EXPECT_EQ(s.run(), 0);
  EXPECT_TRUE(screenMatches(s.console.screenAtWait(1), afterBanner(R"(
              Enter {drive:\path} of {PAF} data files ?  ^|
)")));
}

TEST(ProgramFlow, WithoutAnIndexAsksForTheBaseAndTheGenerationsThenShowsTheMainMenu) {
  Scenario s;
  addCompleteTree(s.paf, 2);
  s.answersForNewIndex("", "2");
  s.console.keys("q");
  EXPECT_EQ(s.run(), 0);
  // The waits are 1 for the path, 2 for the base, 3 for the generations and 4 for the menu, which
  // stands on a cleared screen without the banner.
  EXPECT_TRUE(screenMatches(s.console.screenAtWait(2), s.withPaths(afterBanner(R"(
              Enter {drive:\path} of {PAF} data files ?  $DATA|
|
|
              Enter base {RIN}  <ENTER> IF 1 : ^|
)"))));
  EXPECT_TRUE(screenMatches(s.console.screenAtWait(3), s.withPaths(afterBanner(R"(
              Enter {drive:\path} of {PAF} data files ?  $DATA|
|
|
              Enter base {RIN}  <ENTER> IF 1 :|
|
              Enter Number of Generations ^|
)"))));
  EXPECT_TRUE(screenMatches(s.console.screenAtWait(4), R"(
              <{D}>escendant chart or <{A}>hnentafel or <Q>uit ?|
              <{H}>ow related, <{O}>nce-each ancestor, <{L}>ine ends, <{F}>ull descent|
^|
)"));
}

TEST(ProgramFlow, ReportsMissingDataAndOffersReEnterOrQuit) {
  // A folder without the individuals file, and one whose individuals file is empty:
  // the empty file is deleted and counts as missing.
  for (const bool emptyFile : {false, true}) {
    SCOPED_TRACE(emptyFile ? "empty INDIV2.DAT" : "no INDIV2.DAT");
    Scenario s;
    s.writtenAlready = true;
    if (emptyFile) testing::writeFile(s.folder() / "INDIV2.DAT", {});
    // The first q leaves the key wait, the second quits at the end-of-run question, and k answers
    // the keep-or-erase question.
    s.console.line(s.dataPath()).keys("qqk");
    EXPECT_EQ(s.run(), 0);
    EXPECT_TRUE(screenMatches(s.console.screenAtWait(2), s.withPaths(afterBanner(R"(
              Enter {drive:\path} of {PAF} data files ?  $DATA|
|
              {PAF }data not found in {$DATA}|
|
              Press <{R}>e-enter or <{Q}>uit|
^|
)"))));
    // Empty in both cases: the file of length zero is gone, and no index was created on the way.
    EXPECT_TRUE(std::filesystem::is_empty(s.folder()));
  }
}

// kelbra-import marks the folder while it switches the database's files: until
// the mark is gone, they may be a mix of the old set and the new one.
TEST(ProgramFlow, AFolderMarkedAsBeingReplacedIsNotReadAndReEnterReadsItOnceTheMarkIsGone) {
  Scenario s;
  addCompleteTree(s.paf, 2);
  s.paf.writeTo(s.folder());
  s.writtenAlready = true;
  const auto mark = s.folder() / "kelbra-import.switch";
  testing::writeFile(mark, {'x', '\n'});
  s.console.line(s.dataPath()).keys("r");
  s.answersForNewIndex("", "1");
  s.console.keys("q");
  // The mark goes away while the program waits at the message, before it reads the r, so the
  // second look at the same folder finds it gone. Until then no index may have been built from the
  // files.
  s.console.beforeEachWait = [&](std::size_t wait) {
    if (wait == 2) {
      EXPECT_FALSE(s.hasFile("kelbra.idx"));
      std::filesystem::remove(mark);
    }
  };
  EXPECT_EQ(s.run(), 0);
  EXPECT_TRUE(s.hasFile("kelbra.idx"));
  EXPECT_TRUE(screenMatches(s.console.screenAtWait(2), s.withPaths(afterBanner(R"(
              Enter {drive:\path} of {PAF} data files ?  $DATA|
|
              {PAF }data in {$DATA} is being replaced|
              (kelbra-import was cut off: run it on the folder again)|
|
              Press <{R}>e-enter or <{Q}>uit|
^|
)"))));
}

TEST(ProgramFlow, ShowsTheTypedPathWithTheBackslashItGot) {
  Scenario s;
  s.writtenAlready = true;
  // Typed without a final separator: the question row keeps the text as typed, while the message
  // shows the path with the backslash added.
  s.console.line(s.folder().string()).keys("qqk");
  EXPECT_EQ(s.run(), 0);
  EXPECT_TRUE(screenMatches(s.console.screenAtWait(2), s.withPaths(afterBanner(R"(
              Enter {drive:\path} of {PAF} data files ?  $FOLDER|
|
              {PAF }data not found in {$FOLDER\}|
|
              Press <{R}>e-enter or <{Q}>uit|
^|
)"))));
}

TEST(ProgramFlow, APathWhoseFolderIsMissingIsReportedAt162AndRAsksAgainBelow) {
  Scenario s;
  addCompleteTree(s.paf, 2);
  s.console.line(s.dataPath() + "x/").keys("r");
  s.answersForNewIndex("", "1");
  s.console.keys("q");
  EXPECT_EQ(s.run(), 0);
  EXPECT_TRUE(screenMatches(s.console.screenAtWait(2), s.withPaths(afterBanner(R"(
              Enter {drive:\path} of {PAF} data files ?  $DATAx/|
 162|
|
              Path {$DATAx/} not found|
|
              Press <{R}>e-enter or <{Q}>uit|
^|
)"))));
  // Re-enter does not clear the screen: the question comes again right below the key prompt, with
  // the earlier report still standing.
  EXPECT_TRUE(screenMatches(s.console.screenAtWait(3), s.withPaths(afterBanner(R"(
              Enter {drive:\path} of {PAF} data files ?  $DATAx/|
 162|
|
              Path {$DATAx/} not found|
|
              Press <{R}>e-enter or <{Q}>uit|
              Enter {drive:\path} of {PAF} data files ?  ^|
)"))));
  // One generation is the base alone, so a single entry shows that the build used the second path
  // and the answer 1.
  EXPECT_EQ(s.indexEntries().size(), 1u);
}

// An individuals file that cannot be read is reported as the path is: the user
// has to point the program at a database it can use.
TEST(ProgramFlow, AnIndividualsFileThatCannotBeReadIsReportedAt162) {
  Scenario s;
  s.writePaf();
  std::filesystem::remove(s.folder() / "INDIV2.DAT");
  // A link to itself exists as a name but cannot be opened by any user, whatever the permissions
  // are.
  std::filesystem::create_symlink("INDIV2.DAT", s.folder() / "INDIV2.DAT");  // a loop
  s.console.line(s.dataPath()).keys("q").keys("q").keys("k");
  EXPECT_EQ(s.run(), 0);
  EXPECT_TRUE(screenMatches(s.console.screenAtWait(2), s.withPaths(afterBanner(R"(
              Enter {drive:\path} of {PAF} data files ?  $DATA|
 162|
|
              Path {$DATA} not found|
|
              Press <{R}>e-enter or <{Q}>uit|
^|
)"))));
}

TEST(ProgramFlow, QAtTheDataPathKeyWaitLeadsToTheEndOfRunQuestion) {
  Scenario s;
  s.writtenAlready = true;
  s.console.line(s.dataPath()).keys("q").keys("q").keys("k");
  EXPECT_EQ(s.run(), 0);
  // At wait 3 the end-of-run question stands below the earlier text, whereas the keep-or-erase
  // question at wait 4 gets a cleared screen.
  EXPECT_TRUE(screenMatches(s.console.screenAtWait(3), s.withPaths(afterBanner(R"(
              Enter {drive:\path} of {PAF} data files ?  $DATA|
|
              {PAF }data not found in {$DATA}|
|
              Press <{R}>e-enter or <{Q}>uit|
|
|
                    <{A}>nother run or <{Q}>uit ?|
^|
)"))));
  EXPECT_TRUE(screenMatches(s.console.screenAtWait(4), R"(
|
              Do you want to <{K}>eep or <{E}>rase your Index file ?|
^|
)"));
}

TEST(ProgramFlow, AnotherRunStartsOnAClearedScreenWithThePathQuestionOnRow4) {
  Scenario s;
  addCompleteTree(s.paf, 2);
  s.console.line(s.dataPath() + "x/").keys("q").keys("a");
  s.answersForNewIndex("", "2");
  s.console.keys("q");
  EXPECT_EQ(s.run(), 0);
  // Waits 1 to 3 are the path, the key and the end-of-run question, so wait 4 is the first of the
  // new run. The banner is not shown again.
  EXPECT_TRUE(screenMatches(s.console.screenAtWait(4), R"(
|
|
|
              Enter {drive:\path} of {PAF} data files ?  ^|
)"));
  // Two generations are the base and two parents, 1 + 2 = 3 entries, all built by the second run.
  EXPECT_EQ(s.indexEntries().size(), 3u);
}

TEST(ProgramFlow, OffersAnExistingIndexShowingThePathWithoutItsFinalSeparator) {
  Scenario s;
  addCompleteTree(s.paf, 2);
  s.writePaf();
  writeIndexFile(s, kOldIndex);
  // No answers for the base and the generations are queued: e leads from the index question
  // straight to the menu.
  s.console.line(s.dataPath()).keys("e").keys("q");
  EXPECT_EQ(s.run(), 0);
  EXPECT_TRUE(screenMatches(s.console.screenAtWait(2), s.withPaths(afterBanner(R"(
              Enter {drive:\path} of {PAF} data files ?  $DATA|
|
              There is an existing index file for {$FOLDER}|
|
              Use <{E}>xisting Index file or <{C}>reate new one ?^|
)"))));
  EXPECT_TRUE(screenMatches(s.console.screenAtWait(3), R"(
              <{D}>escendant chart or <{A}>hnentafel or <Q>uit ?|
              <{H}>ow related, <{O}>nce-each ancestor, <{L}>ine ends, <{F}>ull descent|
^|
)"));
  // Since no build here writes this record, finding the same bytes shows that the index was
  // neither rebuilt nor added to.
  EXPECT_EQ(s.fileBytes("kelbra.idx"), kOldIndex);
}

TEST(ProgramFlow, CreateAtTheIndexQuestionReplacesTheIndexWithANewBuild) {
  Scenario s;
  addCompleteTree(s.paf, 2);
  s.writePaf();
  writeIndexFile(s, kOldIndex);
  s.console.line(s.dataPath()).keys("c").line("").line("2").keys("q");
  EXPECT_EQ(s.run(), 0);
  EXPECT_TRUE(screenMatches(s.console.screenAtWait(3), s.withPaths(afterBanner(R"(
              Enter {drive:\path} of {PAF} data files ?  $DATA|
|
              There is an existing index file for {$FOLDER}|
|
              Use <{E}>xisting Index file or <{C}>reate new one ?|
|
              Enter base {RIN}  <ENTER> IF 1 : ^|
)"))));
  // The old record with RIN 7 is gone: the new entries took its place and were not written behind
  // it.
  const std::vector<IndexEntry> expected = {{1, 1}, {2, 2}, {3, 3}};
  EXPECT_EQ(s.indexEntries(), expected);
}

TEST(ProgramFlow, AnEmptyIndexFileCountsAsAbsentAndTheBuildStartsWithoutTheQuestion) {
  Scenario s;
  addCompleteTree(s.paf, 2);
  s.writePaf();
  writeIndexFile(s, {});
  s.answersForNewIndex("", "2");
  s.console.keys("q");
  EXPECT_EQ(s.run(), 0);
  // Wait 2 is the base question already, so the index question was not asked in between.
  EXPECT_TRUE(screenMatches(s.console.screenAtWait(2), s.withPaths(afterBanner(R"(
              Enter {drive:\path} of {PAF} data files ?  $DATA|
|
|
              Enter base {RIN}  <ENTER> IF 1 : ^|
)"))));
  EXPECT_EQ(s.indexEntries().size(), 3u);
}

TEST(ProgramFlow, QAtTheMainMenuEndsAtOnceAndLeavesTheIndex) {
  for (const char* quit : {"q", "Q"}) {
    SCOPED_TRACE(quit);
    Scenario s;
    addCompleteTree(s.paf, 2);
    s.answersForNewIndex("", "2");
    // A single key is enough here: neither the end-of-run question nor the keep-or-erase question
    // follows.
    s.console.keys(quit);
    EXPECT_EQ(s.run(), 0);
    EXPECT_EQ(s.indexEntries().size(), 3u);
    EXPECT_FALSE(s.database.isOpen(DataFile::Individuals) ||
                 s.database.isOpen(DataFile::Marriages) || s.database.isOpen(DataFile::Index));
  }
}

// The main menu, the index question, the data-path key wait, the end-of-run and
// the keep/erase questions: keys outside the key string change nothing, and both
// cases of a letter act alike.
TEST(KeyWaits, IgnoreOtherKeysAndTakeEitherCase) {
  const std::string noise = "xZ1 \x1b";
  // Five keys and one special key, so each call of addNoise uses up 6 waits.
  auto addNoise = [&](Scenario& s) { s.console.keys(noise).specialKey(); };
  for (const char* letter : {"e", "E"}) {
    SCOPED_TRACE(std::string("index question, ") + letter);
    Scenario s;
    addCompleteTree(s.paf, 2);
    s.writePaf();
    writeIndexFile(s, kOldIndex);
    // These letters are answers at other questions but not at this one, so they must be passed
    // over like the noise.
    s.console.line(s.dataPath()).keys("aqkr");
    addNoise(s);
    // After the letter the main menu is up, and e, k and c are not among its keys.
    s.console.keys(letter).keys("ekc");
    addNoise(s);
    s.console.keys("q");
    EXPECT_EQ(s.run(), 0);
    EXPECT_EQ(s.fileBytes("kelbra.idx"), kOldIndex);
    // The path line, four letters, five noise keys, the special key and the answer take 12 waits,
    // so the menu's first wait is the 13th.
    const std::size_t menu = 1 + 4 + noise.size() + 1 + 1 + 1;  // after the index question
    EXPECT_TRUE(screenMatches(s.console.screenAtWait(menu), R"(
              <{D}>escendant chart or <{A}>hnentafel or <Q>uit ?|
              <{H}>ow related, <{O}>nce-each ancestor, <{L}>ine ends, <{F}>ull descent|
^|
)"));
    // The last wait, where q is read, must show the same screen as the menu's first one, although
    // nine keys were ignored from there on.
    EXPECT_EQ(testing::renderScreen(s.console.screenAtWait(s.console.waits())),
              testing::renderScreen(s.console.screenAtWait(menu)));
  }
  for (const char* letter : {"c", "C"}) {
    SCOPED_TRACE(std::string("index question, ") + letter);
    Scenario s;
    addCompleteTree(s.paf, 2);
    s.writePaf();
    writeIndexFile(s, kOldIndex);
    s.console.line(s.dataPath());
    addNoise(s);
    s.console.keys(letter).line("").line("2").keys("q");
    EXPECT_EQ(s.run(), 0);
    EXPECT_EQ(s.indexEntries().size(), 3u);
  }
  for (const char* letter : {"r", "R"}) {
    SCOPED_TRACE(std::string("data-path key wait, ") + letter);
    Scenario s;
    s.writtenAlready = true;
    s.console.line(s.dataPath()).keys("ake");
    addNoise(s);
    // The letter brings back the path question and the same empty folder is reported again; Q, q
    // and k then answer the three questions that lead to the end.
    s.console.keys(letter).line(s.dataPath()).keys("Qqk");
    EXPECT_EQ(s.run(), 0);
  }
  for (const char* letter : {"a", "A"}) {
    SCOPED_TRACE(std::string("end-of-run question, ") + letter);
    Scenario s;
    s.writtenAlready = true;
    s.console.line(s.dataPath()).keys("q").keys("rkde");
    addNoise(s);
    s.console.keys(letter).line(s.dataPath()).keys("qQk");
    EXPECT_EQ(s.run(), 0);
    // The path line, q, four letters, five noise keys, the special key and the answer take 13
    // waits, so the new run's path question is the 14th.
    const std::size_t newRun = 1 + 1 + 4 + noise.size() + 1 + 1 + 1;
    EXPECT_TRUE(screenMatches(s.console.screenAtWait(newRun), R"(
|
|
|
              Enter {drive:\path} of {PAF} data files ?  ^|
)"));
  }
}

TEST(KeepEraseQuestion, KeepLeavesTheIndexAndEraseDeletesIt) {
  const struct {
    const char* key;
    bool kept;
  } cases[] = {{"k", true}, {"K", true}, {"e", false}, {"E", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    Scenario s;
    addCompleteTree(s.paf, 2);
    s.writePaf();
    writeIndexFile(s, kOldIndex);
    // The index name in force, as an earlier run of this execution formed it.
    s.useDataFolder();
    // The missing path leads to the keep-or-erase question without opening a database, so the
    // index name set above still holds there. The letters a, q and r and the special key are
    // ignored before the key under test.
    s.console.line(s.dataPath() + "x/").keys("q").keys("q").keys("aqr").specialKey().keys(c.key);
    EXPECT_EQ(s.run(), 0);
    EXPECT_EQ(s.hasFile("kelbra.idx"), c.kept);
    // Erase concerns the index alone; the individuals file stays whichever key was pressed.
    EXPECT_TRUE(s.hasFile("INDIV2.DAT"));
  }
}

TEST(KeepEraseQuestion, EraseBeforeAnyIndexNameWasFormedFailsAt6870AndCreatesNothing) {
  Scenario s;
  s.writtenAlready = true;
  // The e fails because there is no index name to delete by, the r at the failure prompt is a
  // failure of its own at 7010, and the a then ends the program with the abort status.
  s.console.line(s.dataPath()).keys("q").keys("q").keys("e").keys("r").keys("a");
  EXPECT_EQ(s.run(), kAbortStatus);
  // Wait 5 is the prompt of the first failure, so only 6870 is on the screen; the final screen
  // compared below holds both reports.
  EXPECT_TRUE(screenMatches(s.console.screenAtWait(5), R"(
|
              Do you want to <{K}>eep or <{E}>rase your Index file ?|
 6870|
Unknown Error Encountered.  Program Terminating.|
|
Enter <{A}>bort, or <{R}>etry|
^|
)"));
  EXPECT_SCREEN(s.console, R"(
|
              Do you want to <{K}>eep or <{E}>rase your Index file ?|
 6870|
Unknown Error Encountered.  Program Terminating.|
|
Enter <{A}>bort, or <{R}>etry|
 7010|
Unknown Error Encountered.  Program Terminating.|
|
Enter <{A}>bort, or <{R}>etry|
^|
)");
  EXPECT_TRUE(std::filesystem::is_empty(s.folder()));
}

}  // namespace
}  // namespace kelbra
