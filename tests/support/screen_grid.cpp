/*
 * Turns a screen into text rows and compares them with an expected grid. Both public functions
 * draw their rows with renderRow, so a rendered screen has the same form as a grid to compare
 * with. Rows are matched exactly, end mark included.
 */
#include "support/screen_grid.h"

#include <sstream>
#include <vector>

#include "platform/cp437.h"

namespace kelbra::testing {

namespace {

std::string renderRow(const Screen& screen, int row, bool showCursor) {
  std::string text;
  int lastContent = 0;  // length of text up to the last non-blank or marked cell
  bool highlighted = false;
  for (int column = 1; column <= Screen::kColumns; ++column) {
    const Cell& cell = screen.cell(row, column);
    const bool isHighlight = cell.fg == Colour::Highlight;
    if (showCursor && screen.row() == row && screen.column() == column) {
      // The cursor mark splits a highlighted run: with AB highlighted and the cursor on B, the row
      // reads {A}^{B}|.
      if (highlighted) text += '}', highlighted = false;
      text += '^';
      lastContent = static_cast<int>(text.size());
    }
    if (isHighlight != highlighted) {
      text += isHighlight ? '{' : '}';
      highlighted = isHighlight;
      lastContent = static_cast<int>(text.size());
    }
    appendUtf8(text, cp437ToUnicode(cell.ch));
    if (cell.ch != ' ' && cell.ch != 0) lastContent = static_cast<int>(text.size());
  }
  if (highlighted) {
    // Trailing highlighted blanks count as content: close the run after them.
    text += '}';
    lastContent = static_cast<int>(text.size());
  }
  // Cuts the blanks after the last content. The length is in bytes, not columns, as one cell can
  // take several bytes in UTF-8.
  text.resize(lastContent);
  return text + "|";
}

std::vector<std::string> splitLines(std::string_view text) {
  if (!text.empty() && text.front() == '\n') text.remove_prefix(1);
  if (!text.empty() && text.back() == '\n') text.remove_suffix(1);
  std::vector<std::string> lines;
  std::size_t start = 0;
  // With <= a text that is empty, or still ends in a line break, yields a last empty line.
  while (start <= text.size()) {
    const auto end = text.find('\n', start);
    lines.emplace_back(text.substr(start, end == std::string_view::npos ? end : end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return lines;
}

}  // namespace

std::string renderScreen(const Screen& screen, bool showCursor) {
  std::string grid;
  for (int row = 1; row <= Screen::kRows; ++row) grid += renderRow(screen, row, showCursor) + "\n";
  return grid;
}

::testing::AssertionResult screenMatches(const Screen& screen, std::string_view expected,
                                         bool showCursor) {
  // A blank row that the grid lists needs its own "|"; only rows after the last listed one are
  // filled in.
  std::vector<std::string> want = splitLines(expected);
  while (want.size() < Screen::kRows) want.emplace_back("|");
  // A grid with more rows than the screen fails even if every compared row matches, and the report
  // then marks none.
  bool same = want.size() == Screen::kRows;
  std::ostringstream report;
  report << "screen differs (rows marked *):\n";
  for (int row = 1; row <= Screen::kRows; ++row) {
    const std::string got = renderRow(screen, row, showCursor);
    const std::string& wanted = row <= static_cast<int>(want.size()) ? want[row - 1] : "";
    const bool rowSame = got == wanted;
    same = same && rowSame;
    report << (rowSame ? "  " : "* ") << got << "\n";
    if (!rowSame) report << "  expected: " << wanted << "\n";
  }
  if (same) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << report.str();
}

}  // namespace kelbra::testing
