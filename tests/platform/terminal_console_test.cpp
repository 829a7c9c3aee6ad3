/*
 * Types keys into a line editor over an in-memory screen, then compares the collected answer and
 * the drawn grid, cursor and colour included. The editor echoes from where the screen's cursor
 * stands, so the tests place the cursor before making one. The remaining tests check plain
 * functions that fit the screen to a terminal and turn typed characters into keys.
 */
#include "platform/terminal_console.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/screen_grid.h"

namespace kelbra {
namespace {

using testing::screenMatches;

constexpr char kBackspace = 8;
constexpr char kEscape = 27;

// A grid for screenMatches with the given rows and every other row empty.
std::string gridWith(std::initializer_list<std::pair<int, std::string>> rows) {
  // The bar marks where a row's text ends; row numbers count from 1, hence the shift below.
  std::vector<std::string> lines(Screen::kRows, "|");
  for (const auto& [row, text] : rows) lines[row - 1] = text + "|";
  std::string grid;
  for (const auto& line : lines) grid += line + "\n";
  return grid;
}

// Feeds the editor one key per character; '\r' is Enter.
bool typeInto(LineEditor& editor, std::string_view keys) {
  for (char c : keys) {
    if (editor.take(Key::of(static_cast<unsigned char>(c)))) return true;
  }
  return false;
}

TEST(LineEditor, EchoesInTheColourInForceAndEndsTheLineAtEnter) {
  Screen screen;
  screen.locate(7, 15);
  screen.write("Path ?  ");
  screen.setColour(Colour::Highlight);
  LineEditor editor(screen);
  EXPECT_FALSE(editor.take(Key::none()));
  EXPECT_TRUE(typeInto(editor, "C:\\PAX\bF\\\r"));
  EXPECT_EQ(editor.text(), "C:\\PAF\\");
  EXPECT_TRUE(
      screenMatches(screen, gridWith({{7, "              Path ?  {C:\\PAF\\}"}, {8, "^"}})));
}

TEST(LineEditor, BackspaceStopsAtTheStartOfTheAnswerAndEscErasesItWhole) {
  Screen screen;
  screen.locate(2, 10);
  screen.write("? ");
  LineEditor editor(screen);
  // Two backspaces empty the answer; the third must not eat into the prompt.
  typeInto(editor, std::string("ab") + kBackspace + kBackspace + kBackspace + "cd" + kEscape);
  EXPECT_EQ(editor.text(), "");
  EXPECT_TRUE(screenMatches(screen, gridWith({{2, "         ? ^"}})));
  typeInto(editor, "\tz\x01");  // control keys are not typed into the answer
  EXPECT_EQ(editor.text(), "z");
}

TEST(LineEditor, BackspaceGoesBackOverAWrapOntoTheRowAbove) {
  Screen screen;
  // Columns 75 to 80 take six characters, so 012345 fills the row and 6789 wraps.
  screen.locate(25, 75);
  LineEditor editor(screen);
  typeInto(editor, "0123456789");  // wraps at column 80 and scrolls the screen
  const std::string indent(74, ' ');
  EXPECT_TRUE(screenMatches(screen, gridWith({{24, indent + "012345"}, {25, "6789^"}})));
  // Four of the seven erase 6789, and the other three go back over the wrap and erase 345.
  typeInto(editor, std::string(7, kBackspace));
  EXPECT_EQ(editor.text(), "012");
  EXPECT_TRUE(screenMatches(screen, gridWith({{24, indent + "012^"}})));
  // Only three characters are left, so the last two backspaces find nothing to erase.
  typeInto(editor, std::string(5, kBackspace) + "x\r");
  EXPECT_EQ(editor.text(), "x");
}

TEST(TerminalView, TwentyFourRowsFollowTheCursorOntoRow25) {
  const struct {
    int terminalRows, cursorRow, firstRow;
  } cases[] = {
      {24, 1, 1}, {24, 24, 1}, {24, 25, 2}, {25, 25, 1}, {25, 1, 1}, {50, 25, 1},
  };
  // With 24 terminal rows and the cursor on row 25, rows 2 to 25 are shown.
  for (const auto& [terminalRows, cursorRow, firstRow] : cases) {
    EXPECT_EQ(firstShownRow(terminalRows, cursorRow), firstRow)
        << terminalRows << " rows, cursor on row " << cursorRow;
  }
}

TEST(TerminalView, EightyColumnsAndTwentyFourRowsAreEnough) {
  EXPECT_TRUE(terminalFits(24, 80));
  EXPECT_TRUE(terminalFits(25, 80));
  EXPECT_TRUE(terminalFits(60, 200));
  EXPECT_FALSE(terminalFits(23, 80));
  EXPECT_FALSE(terminalFits(25, 79));
}

TEST(TerminalKeys, TypedCharactersBecomeCodePage437Keys) {
  const struct {
    char32_t typed;
    unsigned char key;
  } cases[] = {
      {U'D', 'D'}, {U'q', 'q'},       {U'\r', 13},       {U'\x1b', 27},    {U'\x7f', 8},
      {U'\b', 8},  {U'\u00FC', 0x81}, {U'\u00E9', 0x82}, {U'\u20AC', '?'}, {U'\u263A', '?'},
  };
  // Code page 437 draws U+263A at code 1, a control code, yet typing it must give a question mark,
  // as the euro sign does, which the page lacks.
  for (const auto& [typed, key] : cases) {
    const Key got = keyOfTypedCharacter(typed);
    ASSERT_TRUE(got.ch.has_value());
    EXPECT_EQ(*got.ch, key) << std::hex << unsigned(typed);
  }
}

}  // namespace
}  // namespace kelbra
