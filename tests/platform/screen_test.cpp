#include "platform/screen.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "support/screen_grid.h"

namespace kelbra {
namespace {

using testing::screenMatches;

TEST(Screen, AtColumnBeginsANewLineOnlyWhenTheCursorIsBeyondIt) {
  Screen screen;
  screen.atColumn(15);
  screen.write("Enter ");
  screen.writeIn("drive:\\path", Colour::Highlight);
  screen.atColumn(30);  // the cursor stands at 32: a new line first
  screen.write("x");
  screen.atColumn(30);  // at 31 again: beyond 30 once more
  EXPECT_TRUE(screenMatches(screen, R"(
              Enter {drive:\path}|
                             x|
                             ^|
)"));
}

TEST(Screen, TextEndingInColumn80LeavesNoEmptyRowAtTheEndOfLine) {
  Screen screen;
  screen.write(std::string(80, 'a'));
  EXPECT_EQ(screen.row(), 2);
  EXPECT_EQ(screen.column(), 1);
  screen.endLine();
  screen.write("b");
  screen.endLine();
  screen.endLine();
  screen.write(std::string(81, 'c'));
  EXPECT_TRUE(screenMatches(
      screen, std::string(80, 'a') + "|\nb|\n|\n" + std::string(80, 'c') + "|\nc^|\n"));
}

TEST(Screen, WritingBelowRow25ScrollsAndReportsTheRowThatLeaves) {
  Screen screen;
  std::string left;
  screen.setLineMode(ScreenRows::Mode::LaidOut);
  screen.onScrollOff([&](const Screen::Row& row, int) { left += static_cast<char>(row[0].ch); });
  for (char c = 'A'; c < 'A' + 27; ++c) {
    screen.write(std::string(1, c));
    screen.endLine();
  }
  EXPECT_EQ(left, "ABC");
  EXPECT_EQ(screen.cell(1, 1).ch, 'D');
  EXPECT_EQ(screen.cell(24, 1).ch, '[');
  EXPECT_EQ(screen.row(), 25);
  EXPECT_EQ(screen.scrolledRows(), 3u);
}

TEST(Screen, MarkedTextHighlightsTheBracedPiecesAndEndsInNormalColour) {
  Screen screen;
  screen.setColour(Colour::Highlight);
  screen.writeMarked("Press <{R}>e-enter or <{Q}>uit");
  EXPECT_EQ(screen.colour(), Colour::Normal);
  EXPECT_TRUE(screenMatches(screen, "Press <{R}>e-enter or <{Q}>uit^|\n"));
}

TEST(Screen, BackspaceFromColumnOneGoesOnToTheRowAboveOnlyWhenAllowed) {
  Screen screen;
  screen.locate(3, 1);
  screen.write("abc");
  screen.locate(4, 1);
  screen.backspace(1);  // the start of the answer: nothing to erase
  EXPECT_EQ(screen.row(), 4);
  screen.backspace(0);
  EXPECT_EQ(screen.row(), 3);
  EXPECT_EQ(screen.column(), 80);
  screen.locate(1, 1);
  screen.backspace(0);  // nothing above row 1
  EXPECT_EQ(screen.row(), 1);
  EXPECT_EQ(screen.column(), 1);
}

TEST(Screen, TellsItsActivityListenerOnceEveryStrideOfChanges) {
  Screen screen;
  int calls = 0;
  screen.onActivity([&] { ++calls; });
  const std::uint64_t start = screen.version();
  for (int i = 0; i < 1000; ++i) screen.write("x");
  const std::uint64_t changes = screen.version() - start;
  EXPECT_EQ(changes, 1000u);
  EXPECT_NEAR(calls, static_cast<double>(changes / Screen::kActivityStride), 1);
}

// Only the cells a row has been written in are blanked when it scrolls round again
// and read as its text: every cell beyond a row's width must be blank, and a row
// new at the bottom blank throughout, whatever wrote, erased, wrapped or scrolled.
TEST(Screen, EveryCellBeyondARowsWidthIsBlank) {
  Screen screen;
  const auto expectBlankBeyondWidths = [&](const std::string& step) {
    for (int row = 1; row <= Screen::kRows; ++row) {
      for (int column = screen.rowWidth(row) + 1; column <= Screen::kColumns; ++column) {
        ASSERT_EQ(screen.cell(row, column), Cell{})
            << step << ": row " << row << " column " << column;
      }
    }
  };
  const std::string text = "abcdefghijklmnopqrstuvwxyz0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  for (int round = 0; round < 60; ++round) {
    const auto length = static_cast<std::size_t>(round * 7 % 97);
    screen.locate(1 + round * 5 % Screen::kRows, 1 + round * 11 % Screen::kColumns);
    screen.writeIn((text + text).substr(0, length), round % 2 ? Colour::Highlight : Colour::Normal);
    expectBlankBeyondWidths("write of " + std::to_string(length));
    screen.setColour(Colour::Highlight);
    for (int i = 0; i < round % 4; ++i) screen.backspace(0);
    screen.setColour(Colour::Normal);
    expectBlankBeyondWidths("backspace");
    for (int i = 0; i < round % 30; ++i) screen.endLine();
    expectBlankBeyondWidths("scroll");
    if (screen.row() == Screen::kRows && screen.column() == 1) {
      for (int column = 1; column <= Screen::kColumns; ++column) {
        ASSERT_EQ(screen.cell(Screen::kRows, column), Cell{}) << "new bottom row, round " << round;
      }
    }
    if (round % 17 == 16) {
      screen.clear();
      expectBlankBeyondWidths("clear");
    }
  }
}

// The text of a row that left, as the transcript writes it: the characters up to
// the last that is not blank.
std::string leftText(std::string text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\0')) text.pop_back();
  return text;
}

std::string leftText(const Screen::Row& row, int width) {
  std::string text;
  for (int column = 0; column < width; ++column) text += static_cast<char>(row[column].ch);
  return leftText(text);
}

// On a terminal the chart lines that scroll up from the bottom row wait as text
// until the cells are read; the screen must then be the one the transcript sees,
// which lays out every line at once. Scripted, they wait as text too and leave as
// text: the rows that leave must be the ones laid out line by line.
TEST(Screen, ChartLinesHeldUntilReadLeaveTheScreenAsLaidOutAtOnce) {
  const auto expectSame = [](const Screen& held, const Screen& direct, const std::string& step) {
    ASSERT_EQ(held.row(), direct.row()) << step;
    ASSERT_EQ(held.column(), direct.column()) << step;
    ASSERT_EQ(held.scrolledRows(), direct.scrolledRows()) << step;
    ASSERT_EQ(held.version(), direct.version()) << step;
    for (int row = 1; row <= Screen::kRows; ++row) {
      ASSERT_EQ(held.rowWidth(row), direct.rowWidth(row)) << step << ": row " << row;
      ASSERT_EQ(held.rowCells(row), direct.rowCells(row)) << step << ": row " << row;
    }
  };
  const std::string row =
      "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ!#$%&()*+,-./:;<=>?@";
  const std::string text = row + row + row;
  for (const int lines : {0, 1, 23, 24, 25, 26, 48, 49, 50, 51, 75, 1000}) {
    Screen held;
    Screen direct;
    Screen handedOn;
    std::vector<std::string> leftDirect;
    std::vector<std::string> leftHandedOn;
    // Every row laid out, and a listener for rows alone.
    direct.setLineMode(ScreenRows::Mode::LaidOut);
    direct.onScrollOff(
        [&](const Screen::Row& row, int width) { leftDirect.push_back(leftText(row, width)); });
    handedOn.onScrollOff(
        [&](const Screen::Row& row, int width) { leftHandedOn.push_back(leftText(row, width)); },
        [&](std::string_view text) { leftHandedOn.push_back(leftText(std::string(text))); });
    const auto both = [&](const auto& step) {
      step(held);
      step(direct);
      step(handedOn);
    };
    const auto expectAllSame = [&](const std::string& step) {
      expectSame(held, direct, step);
      expectSame(handedOn, direct, step + ", handed on");
      ASSERT_EQ(leftHandedOn, leftDirect) << step;
    };
    both([](Screen& s) {
      s.locate(20, 1);
      s.write("above the chart");
      s.locate(25, 1);
      s.write(std::string(30, 'w'));
      s.endLine();
      s.write("the bottom row");  // a bottom row that is not blank holds nothing
      s.locate(25, 1);
    });
    for (int line = 0; line < lines; ++line) {
      const auto first = static_cast<std::size_t>(line * 7 % 12);
      // Up to 183 in all: lines of one, two and three rows, and of exactly 80 and 160.
      const auto exact = line % 17 == 5 ? std::size_t{80} : std::size_t{160};
      const auto second = line % 17 == 5 || line % 17 == 11
                              ? exact - first
                              : static_cast<std::size_t>(line * 13 % 173);
      both([&](Screen& s) {
        s.setColour(line % 3 ? Colour::Normal : Colour::Highlight);
        s.writeLine(std::string_view(text).substr(0, first),
                    std::string_view(text).substr(first, second));
      });
      if (line % 37 == 36) expectAllSame("mid-chart, line " + std::to_string(line));
    }
    expectAllSame(std::to_string(lines) + " lines");
    both([](Screen& s) {
      s.setColour(Colour::Normal);
      s.writeLine("after", "");
      s.write("Another run?");
      s.backspace(0);
    });
    expectAllSame(std::to_string(lines) + " lines, then the question");
  }
}

// The mode is the screen's own, not read from its listeners: held lines can only
// leave as text, and laid-out rows leave as cells even to a listener for texts.
TEST(Screen, TheLineModeSaysWhetherChartLinesLeaveAsTextOrAsCells) {
  for (const auto mode : {ScreenRows::Mode::Held, ScreenRows::Mode::LaidOut}) {
    Screen screen;
    screen.setLineMode(mode);
    int rows = 0;
    int texts = 0;
    screen.onScrollOff([&](const Screen::Row&, int) { ++rows; },
                       [&](std::string_view) { ++texts; });
    screen.locate(25, 1);
    for (int line = 0; line < 30; ++line) screen.writeLine("1  SMITH, John", " b: 1820");
    const bool held = mode == ScreenRows::Mode::Held;
    // Held, the 24 rows above the first line leave as cells, the lines after them as text.
    EXPECT_EQ(rows, held ? 24 : 30);
    EXPECT_EQ(texts, held ? 6 : 0);
    EXPECT_EQ(screen.rowCells(24)[0].ch, '1');
  }
  Screen held;
  const auto rowsAlone = [](const Screen::Row&, int) {};
  EXPECT_THROW(held.onScrollOff(rowsAlone), std::logic_error);
  Screen laidOut;
  laidOut.setLineMode(ScreenRows::Mode::LaidOut);
  laidOut.onScrollOff(rowsAlone);
  EXPECT_THROW(laidOut.setLineMode(ScreenRows::Mode::Held), std::logic_error);
  EXPECT_EQ(laidOut.lineMode(), ScreenRows::Mode::LaidOut);
}

}  // namespace
}  // namespace kelbra
