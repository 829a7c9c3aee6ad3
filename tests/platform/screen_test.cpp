#include "platform/screen.h"

#include <gtest/gtest.h>

#include <string>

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
  screen.onScrollOff([&](const Screen::Row& row) { left += static_cast<char>(row[0].ch); });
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

}  // namespace
}  // namespace kelbra
