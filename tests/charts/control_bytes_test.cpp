// Control bytes stored in name and place pieces: the screen shows their glyphs,
// the chart files and the printer stream get "?" in their place, so that a chart
// shown with cat or sent to a printer cannot retitle a terminal or drive the
// printer. The chart's own control bytes stay as they are.
#include <gtest/gtest.h>

#include <string>

#include "charts/ahnentafel_fixture.h"
#include "charts/descendant_family.h"
#include "support/scenario.h"
#include "support/screen_grid.h"

namespace kelbra {
namespace {

using testing::personOf;
using testing::placeOf;
using testing::Scenario;

// ESC, BEL, CR, FF, NUL, DEL, and a code page 437 letter that stays.
const std::string kSurname("Sm\x1b(0;x\x07th", 10);
const std::string kGiven("Jo\rh\x0cn", 6);
const std::string kPlace("Le\0ed\x7fs\x82", 8);

void addPersonWithControlBytes(Scenario& s) {
  testing::Person person = personOf(kSurname, kGiven);
  person.birth = testing::packDate(1850);
  person.birthPlace = placeOf(kPlace);
  s.paf.person(person);
}

std::string textOf(const Scenario& s, const char* name) {
  return testing::ahnentafel::textOf(s.fileBytes(name));
}

std::string screenText(const Scenario& s) {
  std::string text;
  const Screen& screen = s.console.screen();
  for (int row = 1; row <= Screen::kRows; ++row) {
    for (int column = 1; column <= Screen::kColumns; ++column) {
      text += static_cast<char>(screen.cell(row, column).ch);
    }
    text += '\n';
  }
  return text;
}

// What no chart line of either output may hold: bytes below 32 but CR, LF and
// the form feed of a page break, and DEL.
bool holdsStrayControlBytes(std::string_view bytes) {
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if ((byte < 32 && byte != '\r' && byte != '\n' && byte != '\f') || byte == 127) return true;
  }
  return false;
}

const std::string kCleanSurname = "SM?(0;X?TH";
const std::string kCleanGiven = "Jo?h?n";
const std::string kCleanPlace = "Le?ed?s\x82";

TEST(ControlBytesInPieces, TheAhnentafelChartWritesThemAsQuestionMarks) {
  Scenario s;
  addPersonWithControlBytes(s);
  s.writePaf();
  s.writeIndex({{1, 1}});
  testing::ahnentafel::scriptOneChart(s, "B");
  EXPECT_EQ(s.run(), 0);
  const std::string line =
      " 1  " + kCleanSurname + ", " + kCleanGiven + " (1) b: 1850 " + kCleanPlace + "\r\n";
  const std::string disk = textOf(s, "AHNENTAF.TXT");
  EXPECT_NE(disk.find(line), std::string::npos) << disk;
  EXPECT_FALSE(holdsStrayControlBytes(disk));
  const std::string& printed = s.printer.bytes();
  EXPECT_NE(printed.find(line), std::string::npos) << printed;
  // Only the set-up and the reset hold control bytes besides line ends and page breaks.
  const std::size_t title = printed.find("AHNENTAFEL CHART");
  const std::size_t reset = printed.rfind('\x12');
  ASSERT_NE(title, std::string::npos);
  ASSERT_NE(reset, std::string::npos);
  EXPECT_FALSE(holdsStrayControlBytes(std::string_view(printed).substr(title, reset - title)));
  EXPECT_TRUE(printed.starts_with("\x1b:"));
}

// The same person again under later numbers, whose lines the chart builds once
// and keeps: still "?" in the file and on paper each time.
TEST(ControlBytesInPieces, AnAhnentafelLineKeptForLaterNumbersHasThemAsQuestionMarks) {
  Scenario s;
  addPersonWithControlBytes(s);
  s.writePaf();
  s.writeIndex({{1, 1}, {2, 1}, {3, 1}});
  testing::ahnentafel::scriptOneChart(s, "B");
  EXPECT_EQ(s.run(), 0);
  const std::string after =
      "  " + kCleanSurname + ", " + kCleanGiven + " (1) b: 1850 " + kCleanPlace + "\r\n";
  const std::string disk = textOf(s, "AHNENTAF.TXT");
  for (const char* number : {" 2", " 3"}) {
    EXPECT_NE(disk.find(number + after), std::string::npos) << disk;
    EXPECT_NE(s.printer.bytes().find(number + after), std::string::npos);
  }
  EXPECT_FALSE(holdsStrayControlBytes(disk));
}

TEST(ControlBytesInPieces, TheDescendantChartWritesThemAsQuestionMarks) {
  Scenario s;
  addPersonWithControlBytes(s);
  s.paf.person(personOf("Jones", "Mary", "", 'F'));
  testing::Person father = personOf("Fa\x1b(2Jther", "Old");
  s.paf.person(father);
  s.paf.person(personOf("Brown", "Ann", "", 'F'));
  s.paf.parents(1, s.paf.marriage(3, 4, testing::packDate(1820), placeOf("Yo\x1brk")));
  s.paf.marriage(1, 2, testing::packDate(1875), placeOf("Ha\x07lifax"));
  s.writePaf();
  s.writeIndex({{1, 1}, {2, 3}, {3, 4}});
  s.console.line(s.dataPath()).keys("E").keys("D");
  s.console.line("3").keys("Y").line("1").keys("Y");
  s.console.keys("B").line("").keys("x").keys("QK");
  EXPECT_EQ(s.run(), 0);
  const std::string disk = textOf(s, "DESCDAT.TXT");
  for (const std::string& piece :
       {kCleanSurname, kCleanGiven, kCleanPlace, std::string("FA?(2JTHER"), std::string("Yo?rk"),
        std::string("Ha?lifax")}) {
    EXPECT_NE(disk.find(piece), std::string::npos) << piece << " in\n" << disk;
    EXPECT_NE(s.printer.bytes().find(piece), std::string::npos) << piece;
  }
  EXPECT_FALSE(holdsStrayControlBytes(disk));
  EXPECT_EQ(s.printer.bytes().find('\x1b'), s.printer.bytes().find("\x1bl"));
}

TEST(ControlBytesInPieces, TheScreenKeepsShowingThem) {
  Scenario s;
  addPersonWithControlBytes(s);
  s.writePaf();
  s.writeIndex({{1, 1}});
  testing::ahnentafel::scriptOneChart(s, "N");
  bool shown = false;
  s.console.beforeEachWait = [&](std::size_t) {
    shown = shown || screenText(s).find("SM\x1b(0;X\x07TH, Jo\rh\x0cn (1)") != std::string::npos;
  };
  EXPECT_EQ(s.run(), 0);
  EXPECT_TRUE(shown) << screenText(s);
}

// Each control byte at every place of a line, in its first eight bytes, later
// ones and the last few, is replaced; the bytes around it and every byte that is
// not a control are written as they are.
TEST(ControlBytesInPieces, EveryOneIsFoundWhereverItStandsInTheLine) {
  Scenario s;
  s.output.open({.disk = true});
  s.output.openDiskFile(s.dataPath() + "LINES.TXT");
  const std::string plain = "abcdefghijklmnopqrstu";
  std::string expected;
  for (const unsigned char control : {0, 1, 9, 27, 31, 127}) {
    for (std::size_t at = 0; at < plain.size(); ++at) {
      std::string line = plain;
      line[at] = static_cast<char>(control);
      s.output.toDisk(line);
      line[at] = '?';
      expected += line + "\r\n";
    }
  }
  for (const unsigned char kept : {32, 126, 128, 160, 255}) {
    const std::string line = plain + static_cast<char>(kept) + plain;
    s.output.toDisk(line);
    expected += line + "\r\n";
  }
  s.output.closeDiskFile();
  EXPECT_EQ(textOf(s, "LINES.TXT"), expected);
}

}  // namespace
}  // namespace kelbra
