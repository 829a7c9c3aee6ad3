// What a chart sees of its output: the choice it opens with, a line to every
// output chosen, the page's line count and the page break.
#include "charts/chart_output.h"

#include <gtest/gtest.h>

#include <string>

#include "support/scenario.h"
#include "support/screen_grid.h"

namespace kelbra {
namespace {

using testing::Scenario;

// The iterators copy the whole length, so NUL and other control bytes survive and the callers
// compare the file byte for byte, line ends included.
std::string fileText(const Scenario& s, const char* name) {
  const std::vector<std::uint8_t> bytes = s.fileBytes(name);
  return {bytes.begin(), bytes.end()};
}

TEST(ChartOutput, ALineGoesToTheScreenAndToEachOutputChosen) {
  struct Case {
    OutputChoice choice;
    const char* paper;
    bool written;
  };
  for (const Case& c : {Case{{}, "", false}, Case{{.printer = true}, "one\r\ntwo\r\n", false},
                        Case{{.disk = true}, "", true},
                        Case{{.printer = true, .disk = true}, "one\r\ntwo\r\n", true}}) {
    // A fresh Scenario for each case keeps paper, screen and files of one choice out of the next.
    Scenario s;
    // The path is given in every case, so the first two also show that a path alone creates no
    // file.
    s.output.open(c.choice, s.dataPath() + "CHART.TXT", {});
    s.output.line("one");
    s.output.line("two");
    // This runs before the file is looked at, and also in the cases where none was opened.
    s.output.closeDiskFile();
    const std::string label = std::string("printer ") + (c.choice.printer ? "on" : "off") +
                              ", disk " + (c.choice.disk ? "on" : "off");
    EXPECT_EQ(s.printer.bytes(), c.paper) << label;
    EXPECT_EQ(s.hasFile("CHART.TXT"), c.written) << label;
    if (c.written) {
      EXPECT_EQ(fileText(s, "CHART.TXT"), "one\r\ntwo\r\n") << label;
    }
    // The cursor stands on a third row because each line ends with a move to the next.
    EXPECT_TRUE(testing::screenMatches(s.console.screen(), R"(
one|
two|
^|
)")) << label;
  }
}

// A printer that fails on its first send: the line is on the screen and in the
// file before the fault is reported.
TEST(ChartOutput, APrinterFaultComesAfterTheLineIsShownAndWritten) {
  Scenario s;
  s.printer.failAt(1, true);
  // The key must be queued first: the fault prompt is answered inside line(), and Abort then
  // leaves it as an exception.
  s.console.keys("A");
  s.output.open({.printer = true, .disk = true}, s.dataPath() + "CHART.TXT", {});
  EXPECT_ANY_THROW(s.output.line("kept"));
  s.output.closeDiskFile();
  EXPECT_EQ(fileText(s, "CHART.TXT"), "kept\r\n");
  EXPECT_TRUE(testing::renderScreen(s.console.screen()).starts_with("kept|\n"))
      << testing::renderScreen(s.console.screen());
}

TEST(ChartOutput, ThePageCountsThePrintedLinesFromItsBreak) {
  Scenario s;
  s.output.open({.printer = true});
  EXPECT_EQ(s.output.pageLines(), 0);
  s.output.line("a");
  s.output.toPrinter("b");
  s.output.toPrinter("c", "d");
  s.output.toPrinterRaw("\x1b:");  // control bytes are not a line
  // One each for "a", "b" and the joined "cd": a call with two parts prints one line and counts
  // once.
  EXPECT_EQ(s.output.pageLines(), 3);
  s.output.toPrinterUncounted("");
  EXPECT_EQ(s.output.pageLines(), 3);
  s.output.pageBreak();
  EXPECT_EQ(s.output.pageLines(), 0);
  s.output.toPrinter("e");
  EXPECT_EQ(s.output.pageLines(), 1);
  // The raw bytes get no line end of their own; the CR LF after them is the uncounted empty line,
  // and the form feed brings its own CR LF.
  EXPECT_EQ(s.printer.bytes(), "a\r\nb\r\ncd\r\n\x1b:\r\n\f\r\ne\r\n");
  // The next chart starts on a page of its own count.
  s.output.open({.printer = true});
  // The count stood at 1 before this second open, so the zero comes from opening, without a page
  // break.
  EXPECT_EQ(s.output.pageLines(), 0);
}

TEST(ChartOutput, WithoutThePrinterNoLineIsCountedOrPrinted) {
  Scenario s;
  s.output.open({.disk = true}, s.dataPath() + "CHART.TXT", {});
  s.output.line("a");
  s.output.toPrinter("b");
  s.output.toPrinter("c", "d");
  s.output.pageBreak();
  s.output.toPrinterRaw("\x1b:");
  s.output.endPrintout();
  EXPECT_EQ(s.output.pageLines(), 0);
  EXPECT_EQ(s.printer.bytes(), "");
  // An empty send would leave the bytes unchanged, so the number of sends is checked too.
  EXPECT_EQ(s.printer.sends(), 0);
}

TEST(ChartOutput, ADiskFileThatCannotBeCreatedLeavesTheDiskUnchosen) {
  Scenario s;
  const std::string intoNoFolder = s.dataPath() + "NOFOLDER/CHART.TXT";
  // Both outputs are asked for, but only the disk one can fail here, as its folder does not exist.
  EXPECT_ANY_THROW(s.output.open({.printer = true, .disk = true}, intoNoFolder, {}));
  EXPECT_FALSE(s.output.diskFileOpen());
  EXPECT_FALSE(s.output.choice().disk);
}

// A checked text goes out as the same text unchecked would, also once it is
// built again with other bytes: the check follows each new text.
TEST(ChartOutput, ACheckedTextIsSentAsItsTextWouldBe) {
  // Texts with and without control bytes follow each other, so a result kept from the previous
  // text would show. The NUL text needs its length, or it would end after "nu"; byte 0x82 is no
  // control and stays.
  const std::string texts[] = {
      "plain",    "",          std::string("nu\0l", 4), "esc\x1b[2J", "del\x7f",
      "tab\tend", "\x82 kept", "sixteen bytes ok"};
  Scenario checked;
  Scenario plain;
  for (Scenario* s : {&checked, &plain}) {
    s->output.open({.printer = true, .disk = true}, s->dataPath() + "CHART.TXT", {});
  }
  // One object serves all 40 rebuilds, five prefixes by eight texts.
  CheckedText text;
  for (const std::string_view first : {" 12", "-3", " 1.5", " nan", ""}) {
    for (const std::string& second : texts) {
      // The builder only appends, so the text equals the new piece only if rebuild starts from an
      // empty string.
      text.rebuild([&](std::string& built) { built += second; });
      EXPECT_EQ(text.text(), second);
      // Both scenarios get the same six calls in the same order, so their whole outputs can be
      // compared.
      checked.output.toDisk(DigitText{first}, text);
      checked.output.toDisk(text);
      checked.output.toPrinter(DigitText{first}, text);
      checked.output.toPrinter(text);
      checked.output.toScreen(DigitText{first}, text);
      checked.output.toScreen(text);
      plain.output.toDisk(first, second);
      plain.output.toDisk(second);
      plain.output.toPrinter(first, second);
      plain.output.toPrinter(second);
      plain.output.toScreen(first, second);
      plain.output.toScreen(second);
    }
  }
  checked.output.closeDiskFile();
  plain.output.closeDiskFile();
  const std::string written = fileText(checked, "CHART.TXT");
  EXPECT_EQ(written, fileText(plain, "CHART.TXT"));
  // Equality alone would also hold if both sides let ESC through, so the replacement is checked by
  // itself.
  EXPECT_EQ(written.find('\x1b'), std::string::npos);
  EXPECT_NE(written.find("esc?[2J"), std::string::npos);
  EXPECT_EQ(checked.printer.bytes(), plain.printer.bytes());
  EXPECT_EQ(testing::renderScreen(checked.console.screen()),
            testing::renderScreen(plain.console.screen()));
}

}  // namespace
}  // namespace kelbra
