#include "import/gedcom_lines.h"

#include <gtest/gtest.h>

#include <string>

#include "imported_database.h"

namespace kelbra::import {
namespace {

using testing::gedcomOf;
using testing::ImportedDatabase;

TEST(GedcomLines, ReadsLevelIdTagAndValue) {
  // Mixes CR LF, LF and CR as line ends, indentation, a blank line and a last line without an end.
  const GedcomLines read = readGedcomLines(
      "0 HEAD\r\n   1 SOUR  x \r\n\r\n\t0 @I1@ INDI\n1 NAME John /Smith/\n"
      "120 _DEEP\n1 SEX\r0 TRLR");
  ASSERT_EQ(read.lines.size(), 7u);
  EXPECT_TRUE(read.malformed.empty());
  const GedcomLine& sour = read.lines[1];
  EXPECT_EQ(sour.level, 1u);
  EXPECT_EQ(sour.tag, "SOUR");
  EXPECT_EQ(sour.value, " x ");  // one blank separates; the rest is the value's
  EXPECT_EQ(sour.lineNumber, 2u);
  const GedcomLine& person = read.lines[2];
  EXPECT_EQ(person.xref, "I1");
  EXPECT_EQ(person.tag, "INDI");
  EXPECT_EQ(person.lineNumber, 4u);
  EXPECT_EQ(person.end, 6u);  // NAME, the level-120 line and SEX belong to it
  EXPECT_EQ(read.lines[4].level, 120u);
  EXPECT_EQ(read.lines[5].tag, "SEX");
  EXPECT_EQ(read.lines[5].value, "");
  EXPECT_EQ(read.lines[6].lineNumber, 8u);
}

// DOS programs ended a text file with Ctrl-Z: no line, and nothing to warn about.
TEST(GedcomLines, TheEndOfFileMarkOfDosIsNoLine) {
  for (const char* text :
       {"0 HEAD\r\n0 TRLR\r\n\x1A", "0 HEAD\n0 TRLR\n\x1A\n", "0 HEAD\n0 TRLR\x1A"}) {
    const GedcomLines read = readGedcomLines(text);
    EXPECT_TRUE(read.malformed.empty()) << text;
    ASSERT_EQ(read.lines.size(), 2u) << text;
    EXPECT_EQ(read.lines[1].tag, "TRLR") << text;
  }
}

TEST(GedcomLines, LinesThatAreNotGedcomAreSkippedWithTheirLineNumber) {
  const GedcomLines read = readGedcomLines(
      "0 HEAD\nthis line was wrapped by an editor\n1 @X\n1\n0 @I1@ INDI\n1 NAME ok\n"
      "0 @I2@INDI\n1 NAME lost with its record\n0 @I3@ INDI\n1 NA?ME x\n");
  std::vector<std::size_t> lines;
  for (const MalformedLine& line : read.malformed) lines.push_back(line.lineNumber);
  EXPECT_EQ(lines, (std::vector<std::size_t>{2, 3, 4, 7, 10}));
  EXPECT_EQ(read.malformed[0].reason, "it does not begin with a level number");
  // The broken level-0 line still ends the person before it and takes its NAME away.
  std::size_t person = 0;
  while (read.lines[person].xref != "I1") ++person;
  // The index just past the NAME: the person consists of its own line and that one.
  EXPECT_EQ(read.lines[person].end, person + 2);
}

TEST(GedcomLines, ConcAndContJoinAValue) {
  const GedcomLines read = readGedcomLines(
      "0 @I1@ INDI\n1 NAME Jo\n2 CONC hn\n2 CONT /Smi\n2 CONC th/\n2 GIVN x\n3 CONC y\n"
      "1 NOTE a@@b\n");
  // CONC joins directly and CONT with a blank: Jo + hn, blank, /Smi + th/. The level 3 CONC
  // belongs to GIVN and stays out.
  EXPECT_EQ(joinedValue(read.lines, 1), "John /Smith/");
  // GEDCOM writes an @ inside a value twice.
  EXPECT_EQ(joinedValue(read.lines, 7), "a@b");
}

// A value with nothing to join is viewed in the file; every other is joined and
// kept. Both read as the joined copy, for every line.
TEST(GedcomLines, AValueViewedWhereItLiesReadsAsItsJoinedCopy) {
  const std::string text =
      "0 @I1@ INDI\n1 NAME Jo\n2 CONC hn\n2 CONT /Smi\n2 CONC th/\n2 GIVN x\n3 CONC y\n"
      "1 NAME Ann /Lee/\n2 SURN Lee\n2 GIVN Ann\n1 NOTE a@@b\n1 EMAIL ann@lee\n1 BIRT\n"
      "2 DATE 1850\n2 PLAC Dallas\n3 MAP\n4 LATI N32\n2 PLAC\n3 CONT\n1 DEAT\n"
      "2 PLAC @@\n";
  const GedcomLines read = readGedcomLines(text);
  JoinedValues kept;
  std::size_t viewed = 0;
  for (std::size_t at = 0; at < read.lines.size(); ++at) {
    const std::string_view value = joinedValue(read.lines, at, kept);
    EXPECT_EQ(value, joinedValue(read.lines, at)) << "line " << read.lines[at].lineNumber;
    if (value.data() >= text.data() && value.data() < text.data() + text.size()) ++viewed;
  }
  // All but NAME Jo..., GIVN x, NOTE a@@b, EMAIL ann@lee, the PLAC with its CONT and PLAC @@.
  EXPECT_EQ(viewed, read.lines.size() - 6);
}

TEST(GedcomLines, ALineOfAnyLengthIsRead) {
  const std::string longName(200000, 'x');
  const GedcomLines read = readGedcomLines("0 @I1@ INDI\n1 NAME " + longName + " /Long/\n");
  ASSERT_EQ(read.lines.size(), 2u);
  // The 7 added characters are " /Long/".
  EXPECT_EQ(read.lines[1].value.size(), longName.size() + 7);
}

TEST(GedcomLines, UnknownAndCustomStructuresAreSkippedWhole) {
  const ImportedDatabase db(
      gedcomOf("0 @I1@ INDI\n"
               "1 _MILT\n2 DATE 1 JAN 1700\n2 PLAC Battlefield\n"  // a custom event: not the birth
               "1 EVEN\n2 TYPE Birth\n2 DATE 2 JAN 1700\n"
               "1 BIRT\n2 _SORTDATE 1650\n2 DATE 3 JAN 1700\n3 _CUSTOM\n4 DATE 1 JAN 1600\n"
               "1 ALIA\n2 NAME Not /Him/\n"
               "1 NAME Real /Name/\n2 _MARNM Other\n"
               "0 _PLAC Somewhere\n1 NAME x\n"
               "0 @S1@ SOUR\n1 TITL Parish records\n1 _UID 123\n"
               "0 @N1@ NOTE a note\n1 CONT that goes on\n"));
  EXPECT_EQ(db.persons(), 1);
  EXPECT_EQ(db.chartName(1), "NAME, Real");
  EXPECT_EQ(db.birthText(1), " 3 Jan 1700");
  EXPECT_EQ(db.birthPlace(1), "||");
  // _MILT, _SORTDATE, _CUSTOM, _MARNM, _PLAC and _UID. Lines below a custom tag are not counted
  // again, while _UID counts although its SOUR record is itself not imported.
  EXPECT_EQ(db.losses().count(Loss::CustomStructures), 6);
}

TEST(GedcomLines, MalformedLinesAreCountedAndWarnedAbout) {
  const ImportedDatabase db(gedcomOf("0 @I1@ INDI\n1 NAME Ann /Lee/\nwrapped text\n1 SEX F\n"));
  EXPECT_EQ(db.losses().count(Loss::MalformedLines), 1);
  ASSERT_EQ(db.result().warnings.size(), 1u);
  EXPECT_EQ(db.result().warnings[0].lineNumber, 7u);
  EXPECT_EQ(db.result().warnings[0].text,
            "not a GEDCOM line (it does not begin with a level number); skipped");
  // The SEX line after the wrapped text still belongs to the person.
  EXPECT_EQ(db.person(1).sex(), 'F');
}

}  // namespace
}  // namespace kelbra::import
