#include "platform/screen_rows.h"

#include <algorithm>
#include <stdexcept>

namespace kelbra {

namespace {
// Every chart line passes here: one word a cell, the character and its colour on
// black.
void fillCells(Cell* cells, std::string_view bytes, Colour colour) {
  static_assert(sizeof(Cell) == 4 && static_cast<int>(Colour::Black) == 0);
  byte_scan::widenToWords(cells, bytes, static_cast<std::uint32_t>(colour) << 8);
}

// Every line of a long chart scrolls a row off: of the new bottom row only the
// cells written since it was last blank are blanked.
void blank(ScreenRows::Row& row, std::size_t width) {
  byte_scan::fillWords(row.data(), width, kBlankCellWord);
}
}  // namespace

ScreenRows::ScreenRows() {
  clear();
}

void ScreenRows::setMode(Mode mode) {
  checkListeners(mode, rowListener_, textListener_);
  layOut();
  mode_ = mode;
}

void ScreenRows::onScrollOff(RowListener rows, TextListener texts) {
  checkListeners(mode_, rows, texts);
  rowListener_ = std::move(rows);
  textListener_ = std::move(texts);
}

// A held line that scrolls off can only be handed on as its text.
void ScreenRows::checkListeners(Mode mode, const RowListener& rows, const TextListener& texts) {
  if (mode == Mode::Held && rows && !texts) {
    throw std::logic_error("held screen rows need a listener for the texts that scroll off");
  }
}

void ScreenRows::clear() {
  heldCount_ = 0;
  heldNext_ = 0;
  for (Row& row : rows_) row.fill(Cell{});
  widths_.fill(0);
  top_ = 0;
}

const ScreenRows::Row& ScreenRows::cells(int row) const {
  layOut();
  return rows_[ringOf(std::clamp(row, 1, kRows))];
}

int ScreenRows::width(int row) const {
  layOut();
  return widths_[ringOf(std::clamp(row, 1, kRows))];
}

void ScreenRows::fill(int row, int column, std::string_view first, std::string_view second,
                      Colour colour) {
  layOut();
  const int ring = ringOf(row);
  Cell* cells = rows_[ring].data() + (column - 1);
  fillCells(cells, first, colour);
  fillCells(cells + first.size(), second, colour);
  const auto written = static_cast<std::uint8_t>(column - 1 + first.size() + second.size());
  widths_[ring] = std::max(widths_[ring], written);
}

void ScreenRows::put(int row, int column, Cell cell) {
  layOut();
  const int ring = ringOf(row);
  rows_[ring][column - 1] = cell;
  widths_[ring] = static_cast<std::uint8_t>(std::max<int>(widths_[ring], column));
}

void ScreenRows::scrollUp() {
  layOut();
  if (rowListener_) rowListener_(rows_[top_], widths_[top_]);
  turnRing();
}

void ScreenRows::turnRing() const {
  blank(rows_[top_], widths_[top_]);
  widths_[top_] = 0;
  top_ = (top_ + 1) % kRows;
}

// The row that the next held line scrolls off the top. After h held lines the
// screen shows the rows laid out before them from row h + 1 on, then the held
// lines, then the blank bottom row: from h = 24 on, row 1 is the held line 23
// before the newest, which the ring of kRows still holds.
void ScreenRows::handOnTopRow() const {
  if (heldCount_ >= kRows - 1) {
    const HeldLine& line = held_[(heldNext_ + 1) % kRows];
    textListener_(std::string_view(line.text.data(), line.length));
    return;
  }
  const int ring = (top_ + static_cast<int>(heldCount_)) % kRows;
  rowListener_(rows_[ring], widths_[ring]);
}

// Fills only the lines that are still on the screen at the end.
void ScreenRows::layOutHeldLines() const {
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
  for (; unseen > 0; --unseen) turnRing();
  for (std::uint64_t i = count > kRows ? count - kRows : 0; i < count; ++i) {
    // The newest line stands just before next in the ring.
    const HeldLine& line = held_[(next + kRows - static_cast<int>(count - i)) % kRows];
    const int bottom = ringOf(kRows);
    fillCells(rows_[bottom].data(), std::string_view(line.text.data(), line.length), line.colour);
    widths_[bottom] = line.length;
    turnRing();
  }
}

}  // namespace kelbra
