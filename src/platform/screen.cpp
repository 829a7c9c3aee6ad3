/*
 * Keeps the cursor, colour and change counts of the screen, while rows_ holds the cells. Text goes
 * through write, which fills the rest of a row and lets newLine step down or scroll. writeLine
 * saves steps for short lines and hands those begun on the blank bottom row to rows_ as held text.
 * The calls share wrapped_: a text that fills its row has already moved the cursor down, so the
 * next endLine must not do so again.
 */
#include "platform/screen.h"

#include <algorithm>

namespace kelbra {

Screen::Screen() {
  clear();
}

void Screen::clear() {
  // colour_ and scrolled_ keep their values.
  rows_.clear();
  row_ = 1;
  column_ = 1;
  wrapped_ = false;
  changed();
}

void Screen::locate(int row, int column) {
  row_ = std::clamp(row, 1, kRows);
  column_ = std::clamp(column, 1, kColumns);
  wrapped_ = false;
  changed();
}

void Screen::atColumn(int column) {
  column = std::clamp(column, 1, kColumns);
  // Standing exactly at the column begins no new line.
  if (column_ > column) newLine();
  column_ = column;
  wrapped_ = false;
  changed();
}

// Fills a row at a time: a long chart writes millions of characters
// (bench/ahnentafel_chart_bench, AhnentafelChart/screen_only).
void Screen::write(std::string_view bytes) {
  while (!bytes.empty()) {
    // At least 1, as column_ stays within 1 to 80, so the loop always advances. From column 71 the
    // room is 10: nine bytes leave the cursor in column 80, ten take it to the next row.
    const std::size_t room = static_cast<std::size_t>(kColumns - column_ + 1);
    const std::size_t count = std::min(room, bytes.size());
    rows_.fill(row_, column_, bytes.substr(0, count), {}, colour_);
    bytes.remove_prefix(count);
    wrapped_ = false;
    if (count < room) {
      column_ += static_cast<int>(count);
    } else {
      newLine();
      wrapped_ = true;
    }
  }
  changed();
}

void Screen::writeLine(std::string_view first, std::string_view second) {
  const std::size_t length = first.size() + second.size();
  if (rows_.canHold(row_, column_)) {
    if (length >= kColumns) return holdWrappedLine(first, second);
    rows_.hold(first, second, colour_);
    // The cursor stays in column 1 of row 25, since the held line counts as scrolled up already.
    ++scrolled_;
    wrapped_ = false;
    changed();
    return;
  }
  if (length >= static_cast<std::size_t>(kColumns - column_ + 1)) {
    write(first);
    write(second);
    endLine();
    return;
  }
  rows_.fill(row_, column_, first, second, colour_);
  newLine();
  wrapped_ = false;
  changed();
}

void Screen::writeIn(std::string_view bytes, Colour colour) {
  colour_ = colour;
  write(bytes);
  // Normal even if setColour had chosen another colour before.
  colour_ = Colour::Normal;
}

void Screen::writeMarked(std::string_view markup) {
  while (!markup.empty()) {
    const auto open = markup.find('{');
    writeIn(markup.substr(0, open), Colour::Normal);
    if (open == std::string_view::npos) return;
    const auto close = markup.find('}', open);
    // Without a closing brace the count runs past the end and substr cuts it, so the rest is
    // highlighted.
    writeIn(markup.substr(open + 1, close - open - 1), Colour::Highlight);
    if (close == std::string_view::npos) return;
    markup.remove_prefix(close + 1);
  }
}

void Screen::endLine() {
  if (!wrapped_) newLine();
  wrapped_ = false;
  changed();
}

void Screen::backspace(int leftmostColumn) {
  if (column_ <= leftmostColumn && !wrapped_) return;
  // After a wrap the last character stands in column 80 of the row above, whatever leftmostColumn
  // is.
  if (wrapped_ || column_ == 1) {
    if (row_ == 1) return;
    wrapped_ = false;
    --row_;
    column_ = kColumns;
  } else {
    --column_;
  }
  rows_.put(row_, column_, Cell{' ', colour_, Colour::Black, 0});
  changed();
}

const Cell& Screen::cell(int row, int column) const {
  return rowCells(row)[std::clamp(column, 1, kColumns) - 1];
}

// Leaves wrapped_ and the change count to its callers.
void Screen::newLine() {
  column_ = 1;
  if (row_ < kRows) {
    ++row_;
    return;
  }
  rows_.scrollUp();
  ++scrolled_;
}

// A line of a row or more leaves the bottom row a row at a time, as writing it
// wraps; one that ends at the end of a row adds no empty row after it. It counts
// the changes of the two writes and the end of line that write it.
void Screen::holdWrappedLine(std::string_view first, std::string_view second) {
  const std::size_t length = first.size() + second.size();
  std::size_t from = 0;
  do {
    const std::size_t count = std::min<std::size_t>(length - from, kColumns);
    const std::size_t firstFrom = std::min(from, first.size());
    const std::size_t ofFirst = std::min(count, first.size() - firstFrom);
    // With texts of 50 and 110 bytes, the first row takes 50 and 30; the second starts at byte 30
    // of the second text and takes 80.
    const std::size_t secondFrom =
        from + ofFirst > first.size() ? from + ofFirst - first.size() : 0;
    rows_.hold(first.substr(firstFrom, ofFirst), second.substr(secondFrom, count - ofFirst),
               colour_);
    ++scrolled_;
    from += count;
  } while (from < length);
  wrapped_ = false;
  for (int write = 0; write < 3; ++write) changed();
}

}  // namespace kelbra
