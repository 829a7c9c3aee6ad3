// The real kelbra-import binary: its options, what it says, what it leaves in the
// folder, and the chart kelbra then prints from the result.
#include <sys/stat.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/generated_gedcom.h"
#include "support/shell_quoted.h"
#include "support/temp_folder.h"

namespace kelbra::import {
namespace {

namespace fs = std::filesystem;
using kelbra::testing::namesIn;
using kelbra::testing::readText;
using kelbra::testing::shellQuoted;
using kelbra::testing::TempFolder;
using kelbra::testing::writeText;

// A status of -1 is no exit code a program can give, so it stands for a command that did not end
// by a normal exit. A run that overstays its time limit shows up as 124, the code timeout itself
// returns.
struct Outcome {
  int status = -1;
  std::string out, err;
};

// Lines end in a bare CR, and ANSEL puts the diaeresis (0xE8) before its letter, so "\xE8u" is ü.
// Two things are there to be lost: Karl's second FAMC names a family that has no record, and _UID
// is a custom tag. Tests rely on the line count and on 3 persons, 1 marriage and 8 name pieces, so
// a change here changes the figures they expect.
constexpr std::string_view kFamily =
    "0 HEAD\r1 CHAR ANSEL\r"
    "0 @I1@ INDI\r1 NAME Johann /M\xE8uller/\r1 SEX M\r1 BIRT\r2 DATE 12 MAR 1850\r"
    "2 PLAC Kelbra, Th\xE8uringen, Germany\r1 FAMS @F1@\r"
    "0 @I2@ INDI\r1 NAME Anna /Schmidt/\r1 FAMS @F1@\r1 DEAT\r2 DATE ABT 1900\r"
    "0 @I3@ INDI\r1 NAME Karl /M\xE8uller/\r1 FAMC @F1@\r1 FAMC @F9@\r1 _UID 77\r"
    "0 @F1@ FAM\r1 HUSB @I1@\r1 WIFE @I2@\r1 CHIL @I3@\r1 MARR\r2 DATE 1875\r"
    "0 TRLR\r";

class KelbraImport : public ::testing::Test {
 protected:
  // Runs `command` in the test's folder under a time limit; `command` begins with
  // the program to run, kelbra-import by default.
  Outcome run(const std::string& arguments, const std::string& program = KELBRA_IMPORT_BINARY,
              const std::string& before = "") {
    // The arguments go in unquoted, so the shell splits them into words and a caller can pass a
    // redirection such as "< answers". What `before` sets in the shell, a ulimit for example, is
    // inherited by timeout and the program. The && after cd keeps the program from running in a
    // wrong folder.
    const std::string command = "cd " + shellQuoted(folder_.path().string()) + " && " + before +
                                "timeout 20 " + shellQuoted(program) + " " + arguments +
                                " > out 2> err";
    // std::system hands its text to sh, which strips one level of quotes, hence the second quoting
    // of the whole command. bash is named because its ulimit -f counts in units of 1024 bytes, on
    // which the full-disk test's 16 KiB rests.
    const int status = std::system(("bash -c " + shellQuoted(command)).c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, readText(folder_.path() / "out"),
            readText(folder_.path() / "err")};
  }

  // Gives the test process the path of a file that the command, running inside the folder, calls
  // by its bare relative name.
  fs::path at(std::string_view name) const { return folder_.path() / name; }

  // The files out and err of each run land here too, so tests list a subfolder such as db, not
  // this folder, when they check which files exist.
  TempFolder folder_;
};

TEST_F(KelbraImport, HelpVersionAndBadUsage) {
  const struct {
    std::string arguments;
    int status;
    // These are prefixes, and an empty one matches whatever was printed: the table checks only the
    // stream whose text it gives.
    std::string outStart, errStart;
  } cases[] = {
      {"--help", 0,
       "Usage: kelbra-import [--force] [--charset NAME] [--report FILE] FILE.ged FOLDER\n", ""},
      {"--charset", 2, "", "kelbra-import: --charset needs a value\n"},
      {"--report= a.ged b", 2, "", "kelbra-import: --report needs a value\n"},
      {"--version", 0, "kelbra-import " KELBRA_VERSION "\n", ""},
      {"", 2, "", "kelbra-import: give a GEDCOM file and a folder\nTry 'kelbra-import --help'."},
      {"a.ged", 2, "", "kelbra-import: give a GEDCOM file and a folder\n"},
      {"a.ged b c", 2, "", "kelbra-import: give only a GEDCOM file and a folder\n"},
      {"--bogus a.ged b", 2, "", "kelbra-import: unknown option '--bogus'\n"},
  };
  // No a.ged exists in the folder, yet the usage cases expect status 2 and a message about the
  // arguments: the command line is judged before a file is opened. Status 1 is kept for an import
  // that fails.
  for (const auto& [arguments, status, outStart, errStart] : cases) {
    const Outcome outcome = run(arguments);
    EXPECT_EQ(outcome.status, status) << arguments;
    EXPECT_TRUE(outcome.out.starts_with(outStart)) << arguments << ": " << outcome.out;
    EXPECT_TRUE(outcome.err.starts_with(errStart)) << arguments << ": " << outcome.err;
  }
  // Compared whole, because the prefix check in the table would let further lines pass.
  EXPECT_EQ(run("--version").out, "kelbra-import " KELBRA_VERSION "\n");
}

// Neither new nor new/db exists beforehand, so the import has to create the parent folder as well.
TEST_F(KelbraImport, WritesTheDatabaseIntoANewFolderAndTellsWhatItWroteAndLost) {
  writeText(at("family.ged"), kFamily);
  const Outcome outcome = run("family.ged new/db");
  ASSERT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_EQ(namesIn(at("new/db")),
            (std::vector<std::string>{"INDIV2.DAT", "MARR2.DAT", "NAME2.DAT"}));
  // Each file begins with a header record: 3 persons make 4 records of 92 bytes, 368 in all, and
  // below 1 marriage makes 2 records of 28 bytes, 56 in all.
  EXPECT_EQ(fs::file_size(at("new/db/INDIV2.DAT")), 4u * 92);
  EXPECT_EQ(fs::file_size(at("new/db/MARR2.DAT")), 2u * 28);
  EXPECT_EQ(outcome.err, "kelbra-import: family.ged:18: FAMC @F9@ names no family; left out\n");
  // The 8 name pieces are Johann, Müller, Anna, Schmidt, Karl, Kelbra, Thüringen and Germany;
  // Müller is borne by two persons but stored once. Karl and his parents make the 2 generations.
  EXPECT_EQ(outcome.out,
            "Read as ANSEL.\n"
            "Wrote 3 persons, 1 marriage and 8 name pieces to new/db.\n"
            "Deepest ancestry: RIN 3, Karl Müller, 2 generations with the person.\n"
            "Not kept as written:\n"
            "  1 custom (_TAG) structures, skipped\n"
            "  1 references to a record that does not exist, left out\n");
}

// Follows one letter through both programs: ANSEL's two bytes for ü in the GEDCOM file must come
// out of kelbra's chart as the single byte of code page 437.
TEST_F(KelbraImport, KelbraChartsTheImportedDatabase) {
  writeText(at("family.ged"), kFamily);
  // Persons get their RINs in file order, so Karl, the third INDI, is the RIN 3 typed as base
  // person in the answers.
  ASSERT_EQ(run("family.ged db").status, 0);
  // Data path, base RIN 3, five generations; the Ahnentafel chart to disk; quit, keep.
  writeText(at("answers"), "db\n3\n5\nADQK");
  const Outcome chart = run("< answers", KELBRA_BINARY);
  ASSERT_EQ(chart.status, 0) << chart.err;
  const std::string disk = readText(at("db/AHNENTAF.TXT"));
  // The chart's surname takes the capital of the u with diaeresis (code page 437: 129, 154).
  EXPECT_NE(disk.find(" 1  M\x9A"
                      "LLER, Karl (3) b: \r\n"),
            std::string::npos)
      << disk;
  EXPECT_NE(disk.find(" 2  M\x9A"
                      "LLER, Johann (1) b: 12 Mar 1850 Kelbra, Th\x81ringen, Germany\r\n"),
            std::string::npos)
      << disk;
  // Anna is the mother, number 3 in the Ahnentafel. She has only a death date in the file, so
  // nothing follows "b: ".
  EXPECT_NE(disk.find(" 3  SCHMIDT, Anna (2) b: \r\n"), std::string::npos) << disk;
}

// A man married twice keeps his first family as his own marriage; his daughter of
// the second is charted with her mother and the second wedding, not the first.
TEST_F(KelbraImport, TheDescendantChartShowsTheRemarriedFathersSecondWedding) {
  // Adam lists F1 before F2, which makes F1 his own marriage, while Dora's FAMC points to F2. Only
  // F1 has the place Bonn, so that word in a chart betrays the wrong wedding.
  writeText(at("remarry.ged"),
            "0 HEAD\n1 CHAR ASCII\n"
            "0 @I1@ INDI\n1 NAME Adam /Alpha/\n1 SEX M\n1 FAMS @F1@\n1 FAMS @F2@\n"
            "0 @I2@ INDI\n1 NAME Berta /Beta/\n1 SEX F\n1 FAMS @F1@\n"
            "0 @I3@ INDI\n1 NAME Clara /Gamma/\n1 SEX F\n1 FAMS @F2@\n"
            "0 @I4@ INDI\n1 NAME Dora /Alpha/\n1 SEX F\n1 FAMC @F2@\n"
            "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 MARR\n2 DATE 1900\n2 PLAC Bonn\n"
            "0 @F2@ FAM\n1 HUSB @I1@\n1 WIFE @I3@\n1 CHIL @I4@\n1 MARR\n2 DATE 1910\n"
            "2 PLAC Kelbra\n"
            "0 TRLR\n");
  ASSERT_EQ(run("remarry.ged db").status, 0);
  // Base RIN 4, three generations; the descendant chart from Adam to Dora to disk.
  writeText(at("answers"), "db\n4\n3\nD1\nY4\nYDT\nQK");
  const Outcome chart = run("< answers", KELBRA_BINARY);
  ASSERT_EQ(chart.status, 0) << chart.err;
  const std::string disk = readText(at("db/DESCDAT.TXT"));
  // The whole block is matched so that spouse and wedding are tied together: Clara, RIN 3, with
  // 1910 and Kelbra. Either could be right alone while the other came from the first family.
  EXPECT_NE(disk.find("           Spouse:  Clara  GAMMA  (3)\r\n"
                      "             Born:                    \r\n"
                      "             Died:                    \r\n"
                      "             Marr: 1910               Kelbra\r\n"),
            std::string::npos)
      << disk;
  EXPECT_EQ(disk.find("Bonn"), std::string::npos) << disk;
}

TEST_F(KelbraImport, AnExistingDatabaseIsReplacedOnlyWithForce) {
  writeText(at("family.ged"), kFamily);
  fs::create_directory(at("db"));
  // The lower-case name needs a file system that tells letter case apart. NAME2.DAT is left out on
  // purpose of the old set: part of a database is already enough for a refusal.
  writeText(at("db/indiv2.dat"), "old individuals");
  writeText(at("db/MARR2.DAT"), "old marriages");
  writeText(at("db/kelbra.idx"), "old index");

  const Outcome refused = run("family.ged db");
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.out, "");
  EXPECT_EQ(refused.err,
            "kelbra-import: family.ged: db holds a PAF database already (MARR2.DAT); --force "
            "replaces it\nNothing was written.\n");
  // A refusal must leave the folder as it was, with no new file, no renamed one and the index
  // still there.
  EXPECT_EQ(namesIn(at("db")), (std::vector<std::string>{"MARR2.DAT", "indiv2.dat", "kelbra.idx"}));
  EXPECT_EQ(readText(at("db/indiv2.dat")), "old individuals");

  const Outcome forced = run("--force family.ged db");
  ASSERT_EQ(forced.status, 0) << forced.err;
  // The descent index was built from the old records and would not match the new ones, so it has
  // to go with them, and the user is told.
  EXPECT_NE(forced.out.find("to db, replacing the database there.\n"
                            "Removed the descent index kelbra.idx of the old data.\n"),
            std::string::npos)
      << forced.out;
  // The other spelling would be found by kelbra beside the new file: it goes too.
  EXPECT_EQ(namesIn(at("db")), (std::vector<std::string>{"INDIV2.DAT", "MARR2.DAT", "NAME2.DAT"}));
  // The size tells new from old: 368 bytes for a header and 3 persons, against the 15 bytes of
  // "old individuals".
  EXPECT_EQ(fs::file_size(at("db/INDIV2.DAT")), 4u * 92);
}

// The cases fail at different stages, from opening the input and recognising it as GEDCOM to
// finding a person and using the target folder. Each must end with status 1, nothing on standard
// output and no db folder.
TEST_F(KelbraImport, WhatCannotBeImportedLeavesNothingWritten) {
  writeText(at("empty.ged"), "");
  writeText(at("words.ged"), "Dear family,\nhere is our tree.\n");
  // This file has a HEAD, so it passes as GEDCOM and fails only for want of an INDI record;
  // empty.ged has neither and gets the other message.
  writeText(at("nobody.ged"), "0 HEAD\n1 CHAR UTF-8\n0 @F1@ FAM\n0 TRLR\n");
  writeText(at("file"), "not a folder");
  writeText(at("family.ged"), kFamily);
  fs::create_directory(at("folder.ged"));
  // Opening a pipe for reading blocks until a writer comes, and none does here. An import that
  // tried would be stopped by the time limit, with 124 in place of the expected 1.
  ASSERT_EQ(::mkfifo(at("pipe.ged").c_str(), 0600), 0);
  const struct {
    std::string arguments, err;
  } cases[] = {
      {"empty.ged db",
       "kelbra-import: empty.ged: this is not a GEDCOM file: it has no HEAD and "
       "no INDI record\n"},
      {"words.ged db",
       "kelbra-import: words.ged:1: this is not a GEDCOM file: it does not "
       "begin with a level number\n"},
      {"nobody.ged db", "kelbra-import: nobody.ged: the file holds no person (no INDI record)\n"},
      {"missing.ged db", "kelbra-import: missing.ged: cannot read missing.ged: no such file\n"},
      {"folder.ged db", "kelbra-import: folder.ged: folder.ged is a folder\n"},
      // Read whole, a pipe or a device would hang the import or never end.
      {"pipe.ged db", "kelbra-import: pipe.ged: cannot read pipe.ged: it is not a regular file\n"},
      {"/dev/zero db",
       "kelbra-import: /dev/zero: cannot read /dev/zero: it is not a regular file\n"},
      {"family.ged file", "kelbra-import: family.ged: file is not a folder\n"},
  };
  for (const auto& [arguments, err] : cases) {
    const Outcome outcome = run(arguments);
    EXPECT_EQ(outcome.status, 1) << arguments;
    EXPECT_EQ(outcome.out, "") << arguments;
    // Compared whole, so a further warning or a second message fails the case as well.
    EXPECT_EQ(outcome.err, err + "Nothing was written.\n") << arguments;
    EXPECT_FALSE(fs::exists(at("db"))) << arguments;
  }
  EXPECT_EQ(readText(at("file")), "not a folder");
}

TEST_F(KelbraImport, AFullDiskLeavesTheOldDatabaseWholeAndNoPartFilesBehind) {
  const testing::GeneratedGedcom gedcom({.generations = 4, .personsPerGeneration = 100});
  writeText(at("big.ged"), gedcom.text());
  fs::create_directory(at("db"));
  // With an INDIV2.DAT already there the import would refuse before it wrote at all; --force takes
  // it as far as the write that must fail.
  writeText(at("db/INDIV2.DAT"), "old individuals");
  // Files may grow to 16 KiB: MARR2.DAT and NAME2.DAT fit, INDIV2.DAT does not.
  const Outcome outcome = run("--force big.ged db", KELBRA_IMPORT_BINARY, "ulimit -f 16 && ");
  // At 92 bytes a record, 16 KiB holds 178 records of INDIV2.DAT. Going over the limit raises
  // SIGXFSZ, which by default kills the process, so status 1 with a message shows that the import
  // outlives the signal and reports a failed write.
  EXPECT_EQ(outcome.status, 1);
  EXPECT_NE(
      outcome.err.find("cannot write db/INDIV2.DAT: the disk is full\nNothing was written.\n"),
      std::string::npos)
      << outcome.err;
  EXPECT_NE(outcome.err.find(": the disk is full\nNothing was written.\n"), std::string::npos)
      << outcome.err;
  // MARR2.DAT and NAME2.DAT would fit, yet they must not appear either: the three files replace
  // the old ones together or not at all.
  EXPECT_EQ(namesIn(at("db")), (std::vector<std::string>{"INDIV2.DAT"}));
  EXPECT_EQ(readText(at("db/INDIV2.DAT")), "old individuals");
}

// The German file's case: its header says Macintosh, its bytes are Windows-1252.
constexpr std::string_view kMacintoshHeaderOverWindows1252 =
    "0 HEAD\n1 CHAR MACINTOSH\n0 @I1@ INDI\n1 NAME Anna /Pl\xFCmacher/\n1 BIRT\n"
    "2 PLAC M\xFClheim an der Ruhr\n0 TRLR\n";

TEST_F(KelbraImport, AHeaderThatNamesTheWrongSetIsOverruledUnlessACharsetIsGiven) {
  writeText(at("german.ged"), kMacintoshHeaderOverWindows1252);
  // Byte 0xFC is ü in Windows-1252 and a cedilla in Macintosh. Inside "Plmacher" only the letter
  // makes sense, so the bytes outweigh the header.
  const Outcome chosen = run("german.ged db");
  ASSERT_EQ(chosen.status, 0) << chosen.err;
  EXPECT_TRUE(chosen.out.starts_with(
      "Read as Windows-1252 (the header's CHAR MACINTOSH does not fit the bytes).\n"))
      << chosen.out;
  EXPECT_NE(chosen.out.find("Anna Pl\u00FCmacher"), std::string::npos) << chosen.out;
  // The first run left a database in db, so --force is needed here and below; without it the
  // refusal would hide what the charset option does.
  const Outcome given = run("--force --charset MACINTOSH german.ged db");
  ASSERT_EQ(given.status, 0) << given.err;
  EXPECT_TRUE(given.out.starts_with("Read as Macintosh (as --charset MACINTOSH said).\n"))
      << given.out;
  // Macintosh's 0xFC is a cedilla, which code page 437 has not: a "?".
  EXPECT_NE(given.out.find("Anna Pl?macher"), std::string::npos) << given.out;
  const Outcome unknown = run("--force --charset KLINGON german.ged db");
  EXPECT_EQ(unknown.status, 1);
  EXPECT_NE(unknown.err.find("the character set KLINGON is not known"), std::string::npos)
      << unknown.err;
}

TEST_F(KelbraImport, TheReportListsEachPersonsLosses) {
  writeText(at("family.ged"), kFamily);
  const Outcome outcome = run("--report losses.txt family.ged db");
  ASSERT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_NE(outcome.out.find("The report is in losses.txt.\n"), std::string::npos);
  // The report is UTF-8 whatever the input's set was. It has an entry for Karl alone, since Johann
  // and Anna lost nothing; Anna's "ABT 1900" does not count as a loss.
  EXPECT_EQ(readText(at("losses.txt")),
            "What the database could not keep of family.ged as written\n"
            "Read as ANSEL.\n"
            "\n"
            "RIN 3, @I3@, Karl M\u00FCller:\n"
            "  custom (_TAG) structures, skipped: 1\n"
            "  references to a record that does not exist, left out: 1\n");
}

// A report is never written over the GEDCOM file, and one opened for an import
// that fails goes again.
TEST_F(KelbraImport, TheReportNeitherReplacesTheGedcomFileNorOutlivesAFailure) {
  writeText(at("family.ged"), kFamily);
  // The "./" makes the two names differ as text though they mean one file, so comparing the
  // strings would not be enough.
  const Outcome itself = run("--report ./family.ged family.ged db");
  EXPECT_EQ(itself.status, 1);
  EXPECT_NE(itself.err.find("the report would replace the GEDCOM file itself"), std::string::npos)
      << itself.err;
  // Opening the report for writing would already have emptied the file, so the check has to come
  // before that.
  EXPECT_EQ(readText(at("family.ged")), kFamily);
  EXPECT_FALSE(fs::exists(at("db")));
  writeText(at("empty.ged"), "0 HEAD\n0 TRLR\n");
  const Outcome failed = run("--report losses.txt empty.ged db");
  EXPECT_EQ(failed.status, 1);
  EXPECT_FALSE(fs::exists(at("losses.txt")));
}

}  // namespace
}  // namespace kelbra::import
