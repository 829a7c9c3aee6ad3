#include "platform/screen.h"

#include <algorithm>
#include <cstring>

#include "platform/byte_scan.h"

namespace kelbra {

namespace {
const Screen::Row& blankRow() {
  static const Screen::Row blank = [] {
    Screen::Row row;
    row.fill(Cell{});
    return row;
  }();
  return blank;
}
// Every chart line passes here: one word a cell, the character and its colour on
// black.
void fillCells(Cell* cells, std::string_view bytes, Colour colour) {
  static_assert(sizeof(Cell) == 4 && static_cast<int>(Colour::Black) == 0);
  byte_scan::widenToWords(cells, bytes, static_cast<std::uint32_t>(colour) << 8);
}
// Every line of a long chart scrolls a row off: of the new bottom row only the
// cells written since it was last blank are blanked.
void blank(Screen::Row& row, std::size_t width) {
  static_assert(sizeof(Cell) == 4);
  std::uint32_t cell = 0;
  const Cell blankCell{};
  std::memcpy(&cell, &blankCell, sizeof cell);
  byte_scan::fillWords(row.data(), width, cell);
}
}  // namespace

Screen::Screen() {
  clear();
}

void Screen::clear() {
  heldCount_ = 0;
  heldNext_ = 0;
  rows_.fill(blankRow());
  widths_.fill(0);
  top_ = 0;
  row_ = 1;
  column_ = 1;
  wrapped_ = false;
  changed();
}

void Screen::locate(int row, int column) {
  layOutHeldLines();
  row_ = std::clamp(row, 1, kRows);
  column_ = std::clamp(column, 1, kColumns);
  wrapped_ = false;
  changed();
}

void Screen::atColumn(int column) {
  layOutHeldLines();
  column = std::clamp(column, 1, kColumns);
  if (column_ > column) newLine();
  column_ = column;
  wrapped_ = false;
  changed();
}

// Fills a row at a time: a long chart writes millions of characters.
void Screen::write(std::string_view bytes) {
  layOutHeldLines();
  while (!bytes.empty()) {
    const int ring = (top_ + row_ - 1) % kRows;
    Cell* cells = rows_[ring].data() + (column_ - 1);
    const std::size_t room = static_cast<std::size_t>(kColumns - column_ + 1);
    const std::size_t count = std::min(room, bytes.size());
    fillCells(cells, bytes.substr(0, count), colour_);
    const auto written = static_cast<std::uint8_t>(column_ - 1 + static_cast<int>(count));
    widths_[ring] = std::max(widths_[ring], written);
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
  if (canHoldLine()) {
    if (length >= kColumns) return holdWrappedLine(first, second);
    holdRow(first, second);
    wrapped_ = false;
    changed();
    return;
  }
  layOutHeldLines();
  if (length >= static_cast<std::size_t>(kColumns - column_ + 1)) {
    write(first);
    write(second);
    endLine();
    return;
  }
  const int ring = (top_ + row_ - 1) % kRows;
  Cell* cells = rows_[ring].data() + (column_ - 1);
  fillCells(cells, first, colour_);
  fillCells(cells + first.size(), second, colour_);
  const auto written = static_cast<std::uint8_t>(column_ - 1 + static_cast<int>(length));
  widths_[ring] = std::max(widths_[ring], written);
  newLine();
  wrapped_ = false;
  changed();
}

void Screen::writeIn(std::string_view bytes, Colour colour) {
  colour_ = colour;
  write(bytes);
  colour_ = Colour::Normal;
}

void Screen::writeMarked(std::string_view markup) {
  while (!markup.empty()) {
    const auto open = markup.find('{');
    writeIn(markup.substr(0, open), Colour::Normal);
    if (open == std::string_view::npos) return;
    const auto close = markup.find('}', open);
    writeIn(markup.substr(open + 1, close - open - 1), Colour::Highlight);
    if (close == std::string_view::npos) return;
    markup.remove_prefix(close + 1);
  }
}

void Screen::endLine() {
  layOutHeldLines();
  if (!wrapped_) newLine();
  wrapped_ = false;
  changed();
}

void Screen::backspace(int leftmostColumn) {
  layOutHeldLines();
  if (column_ <= leftmostColumn && !wrapped_) return;
  if (wrapped_ || column_ == 1) {
    if (row_ == 1) return;
    wrapped_ = false;
    --row_;
    column_ = kColumns;
  } else {
    --column_;
  }
  rowAt(row_)[column_ - 1] = Cell{' ', colour_, Colour::Black, 0};
  noteWritten(row_, column_);
  changed();
}

const Cell& Screen::cell(int row, int column) const {
  return rowCells(row)[std::clamp(column, 1, kColumns) - 1];
}

const Screen::Row& Screen::rowCells(int row) const {
  layOutHeldLines();
  return rows_[(top_ + std::clamp(row, 1, kRows) - 1) % kRows];
}

int Screen::rowWidth(int row) const {
  layOutHeldLines();
  return widths_[(top_ + std::clamp(row, 1, kRows) - 1) % kRows];
}

void Screen::noteWritten(int row, int lastColumn) {
  std::uint8_t& width = widths_[(top_ + row - 1) % kRows];
  width = static_cast<std::uint8_t>(std::max<int>(width, lastColumn));
}

Screen::Row& Screen::rowAt(int row) {
  return rows_[(top_ + row - 1) % kRows];
}

void Screen::newLine() {
  column_ = 1;
  if (row_ < kRows) {
    ++row_;
    return;
  }
  if (scrollListener_) scrollListener_(rowAt(1), widths_[top_]);
  scrollUp();
  ++scrolled_;
}

void Screen::scrollUp() const {
  blank(rows_[top_], widths_[top_]);
  widths_[top_] = 0;
  top_ = (top_ + 1) % kRows;
}

// Only where the result is plain: the cursor at the start of the blank bottom row,
// the line fitting it, and anyone who is handed the rows as they scroll off (the
// scripted transcript) taking the held lines as text too.
bool Screen::canHoldLine() const {
  if (scrollListener_ && !textScrollListener_) return false;
  if (row_ != kRows || column_ != 1) return false;
  return heldCount_ > 0 || widths_[(top_ + kRows - 1) % kRows] == 0;
}

// The row that the next held line scrolls off the top. After h held lines the
// screen shows the rows laid out before them from row h + 1 on, then the held
// lines, then the blank bottom row: from h = 24 on, row 1 is the held line 23
// before the newest, which the ring of kRows still holds.
void Screen::handOnTopRow() const {
  if (heldCount_ >= kRows - 1) {
    const HeldLine& line = held_[(heldNext_ + 1) % kRows];
    textScrollListener_(std::string_view(line.text.data(), line.length));
    return;
  }
  const int ring = (top_ + static_cast<int>(heldCount_)) % kRows;
  scrollListener_(rows_[ring], widths_[ring]);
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
    const std::size_t secondFrom =
        from + ofFirst > first.size() ? from + ofFirst - first.size() : 0;
    holdRow(first.substr(firstFrom, ofFirst), second.substr(secondFrom, count - ofFirst));
    from += count;
  } while (from < length);
  wrapped_ = false;
  for (int write = 0; write < 3; ++write) changed();
}

// The two texts, which fit a row, as a held row.
[[gnu::always_inline]] inline void Screen::holdRow(std::string_view first,
                                                   std::string_view second) {
  if (scrollListener_) handOnTopRow();
  HeldLine& line = held_[heldNext_];
  heldNext_ = heldNext_ == kRows - 1 ? 0 : heldNext_ + 1;
  byte_scan::copyShort(line.text.data(), first.data(), first.size());
  byte_scan::copyShort(line.text.data() + first.size(), second.data(), second.size());
  line.length = static_cast<std::uint8_t>(first.size() + second.size());
  line.colour = colour_;
  ++heldCount_;
  ++scrolled_;
}

// Does what writing each held line on the bottom row and scrolling would have
// done, filling only the lines that are still on the screen at the end.
void Screen::layOutHeldLines() const {
  if (heldCount_ == 0) return;
  const std::uint64_t count = heldCount_;
  const int next = heldNext_;
  heldCount_ = 0;
  heldNext_ = 0;
  std::uint64_t unseen = count > kRows ? count - kRows : 0;
  if (unseen >= kRows) {
    // As many blank rows scrolled in as there are rows: all blank, only the ring
    // turned.
    for (int ring = 0; ring < kRows; ++ring) {
      blank(rows_[ring], widths_[ring]);
      widths_[ring] = 0;
    }
    top_ = static_cast<int>((static_cast<std::uint64_t>(top_) + unseen) % kRows);
    unseen = 0;
  }
  for (; unseen > 0; --unseen) scrollUp();
  for (std::uint64_t i = count > kRows ? count - kRows : 0; i < count; ++i) {
    // The newest line stands just before next in the ring.
    const HeldLine& line = held_[(next + kRows - static_cast<int>(count - i)) % kRows];
    const int bottom = (top_ + kRows - 1) % kRows;
    fillCells(rows_[bottom].data(), std::string_view(line.text.data(), line.length), line.colour);
    widths_[bottom] = line.length;
    scrollUp();
  }
}

}  // namespace kelbra
