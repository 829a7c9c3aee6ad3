// kelbra given a GEDCOM file: imported by the kelbra-import beside it into the
// cache, charted at once, reused while the file is unchanged.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "stream_run.h"
#include "support/temp_folder.h"
#include "tmux_session.h"

namespace kelbra {
namespace {

namespace fs = std::filesystem;
using testing::namesIn;
using testing::readText;
using testing::shellQuoted;
using testing::TempFolder;
using testing::writeText;

using Outcome = testing::StreamOutcome;

constexpr std::string_view kTree =
    "0 HEAD\n1 CHAR UTF-8\n"
    "0 @I1@ INDI\n1 NAME Ola /Olsen/\n1 SEX M\n1 BIRT\n2 DATE 1 MAY 1900\n2 PLAC Oslo\n"
    "1 FAMC @F1@\n"
    "0 @I2@ INDI\n1 NAME Per /Olsen/\n1 SEX M\n1 FAMS @F1@\n"
    "0 @F1@ FAM\n1 HUSB @I2@\n1 CHIL @I1@\n0 TRLR\n";

// The Ahnentafel chart of RIN 1 over two generations, to the disk file.
constexpr std::string_view kChartToDisk = "\n2\na\nd\nq\nk\n";

class GedcomArgument : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directory(folder_.path() / "family");
    writeText(tree(), kTree);
  }
  fs::path tree() const { return folder_.path() / "family" / "tree.ged"; }
  fs::path cache() const { return folder_.path() / "cache"; }

  // kelbra in the test's folder with the cache in it, the answers on its input.
  Outcome run(std::string_view input, const std::string& arguments) {
    return testing::runWithInput(folder_.path(), input, arguments,
                                 "XDG_CACHE_HOME=" + shellQuoted(cache().string()) + " ");
  }

  // The one database folder of the cache.
  fs::path databaseFolder() const {
    const std::vector<std::string> entries = namesIn(cache() / "kelbra");
    return entries.size() == 1 ? cache() / "kelbra" / entries[0] / "data" : fs::path();
  }

  TempFolder folder_;
};

TEST_F(GedcomArgument, AChartFromAGedcomFileInOneStepThenReusedThenImportedAgain) {
  const Outcome first = run(kChartToDisk, "family/tree.ged");
  ASSERT_EQ(first.status, 0) << first.err << first.out;
  EXPECT_NE(first.out.find("Enter drive:\\path of PAF data files ?  family/tree.ged\n"),
            std::string::npos)
      << first.out;
  EXPECT_NE(first.out.find("Wrote 2 persons"), std::string::npos) << first.out;
  EXPECT_NE(first.out.find(" 1  OLSEN, Ola (1) b: 1 May 1900 Oslo"), std::string::npos)
      << first.out;
  const fs::path data = databaseFolder();
  ASSERT_FALSE(data.empty());
  EXPECT_NE(readText(data / "AHNENTAF.TXT").find(" 2  OLSEN, Per (2)"), std::string::npos);
  const auto written = fs::last_write_time(data / "INDIV2.DAT");

  // Unchanged: the same database, not imported again; its summary is shown again.
  const Outcome second = run("\ne\na\nn\nq\nk\n", "family/tree.ged");
  ASSERT_EQ(second.status, 0) << second.err << second.out;
  EXPECT_NE(second.out.find("Using the database imported earlier from"), std::string::npos)
      << second.out;
  EXPECT_NE(second.out.find("Wrote 2 persons"), std::string::npos);
  EXPECT_EQ(fs::last_write_time(data / "INDIV2.DAT"), written);

  // Changed: imported again, typed at the path question this time; the old
  // index went with the old data, so the index is built without a question.
  std::string changed(kTree);
  changed.replace(changed.find("Per /Olsen/"), 11, "Pal /Olsen/");
  writeText(tree(), changed);
  const Outcome third = run("family/tree.ged\n\n2\na\nn\nq\nk\n", "");
  ASSERT_EQ(third.status, 0) << third.err << third.out;
  EXPECT_EQ(third.out.find("Using the database imported earlier"), std::string::npos);
  EXPECT_NE(third.out.find(" 2  OLSEN, Pal (2)"), std::string::npos) << third.out;
  EXPECT_EQ(databaseFolder(), data);

  // The user's folder was only read.
  EXPECT_EQ(namesIn(folder_.path() / "family"), std::vector<std::string>{"tree.ged"});
  EXPECT_EQ(readText(tree()), changed);
}

// A Macintosh file whose header says ANSI: read as its header says, "Bj\x9Arn" is
// "Bjšrn", and code page 437 has no "š"; read as --charset says, it is "Björn".
// A database read in one set is not reused when another is asked for.
TEST_F(GedcomArgument, ACharsetGivenIsPassedOnToTheImportAndKeysTheCache) {
  std::string macintosh(kTree);
  macintosh.replace(macintosh.find("UTF-8"), 5, "ANSI");
  macintosh.replace(macintosh.find("Ola /Olsen/"), 3, "Bj\x9Arn");
  writeText(tree(), macintosh);
  const Outcome asTheHeaderSays = run(kChartToDisk, "family/tree.ged");
  ASSERT_EQ(asTheHeaderSays.status, 0) << asTheHeaderSays.err << asTheHeaderSays.out;
  EXPECT_NE(asTheHeaderSays.out.find("OLSEN, Bjsrn (1)"), std::string::npos) << asTheHeaderSays.out;

  const Outcome asGiven = run(kChartToDisk, "--charset MACINTOSH family/tree.ged");
  ASSERT_EQ(asGiven.status, 0) << asGiven.err << asGiven.out;
  EXPECT_EQ(asGiven.out.find("Using the database imported earlier"), std::string::npos);
  EXPECT_NE(asGiven.out.find("Read as Macintosh (as --charset MACINTOSH said)."), std::string::npos)
      << asGiven.out;
  EXPECT_NE(asGiven.out.find("OLSEN, Bj\u00f6rn (1)"), std::string::npos) << asGiven.out;

  const Outcome again = run("\ne\na\nn\nq\nk\n", "--charset=MACINTOSH family/tree.ged");
  ASSERT_EQ(again.status, 0) << again.err << again.out;
  EXPECT_NE(again.out.find("Using the database imported earlier"), std::string::npos) << again.out;
  EXPECT_NE(again.out.find("OLSEN, Bj\u00f6rn (1)"), std::string::npos) << again.out;
  EXPECT_EQ(run("", "--charset").status, 2);
}

TEST_F(GedcomArgument, AFileThatIsNoGedcomFileGivesTheReasonAndTheReenterQuestion) {
  writeText(folder_.path() / "family" / "notes.ged", "shopping list\n");
  const Outcome outcome = run("q\nq\nk\n", "family/notes.ged");
  EXPECT_EQ(outcome.status, 0) << outcome.err << outcome.out;
  EXPECT_NE(outcome.out.find("Nothing was written."), std::string::npos) << outcome.out;
  EXPECT_NE(outcome.out.find("<R>e-enter"), std::string::npos) << outcome.out;
}

TEST_F(GedcomArgument, AGedcomArgumentThatCannotBeReadIsABadArgument) {
  const Outcome outcome = run("", "family/none.ged");
  EXPECT_EQ(outcome.status, 2);
  EXPECT_NE(outcome.err.find("cannot read the GEDCOM file 'family/none.ged'"), std::string::npos)
      << outcome.err;
  EXPECT_FALSE(fs::exists(cache()));
}

}  // namespace
}  // namespace kelbra
