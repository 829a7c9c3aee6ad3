#include "platform/screen.h"

#include <algorithm>
#include <bit>
#include <cstring>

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
// The colour is taken once: the cells are bytes, which the compiler must assume
// could overwrite it at every store. Four cells (character, colour, black) go in
// three 32-bit stores rather than eight narrow ones: every chart line passes here.
void fillCells(Cell* cells, std::string_view bytes, Colour colour) {
  static_assert(sizeof(Cell) == 3 && static_cast<int>(Colour::Black) == 0);
  static_assert(std::endian::native == std::endian::little);
  const auto fg = static_cast<std::uint32_t>(colour);
  auto* out = reinterpret_cast<unsigned char*>(cells);
  const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
  std::size_t i = 0;
  for (; i + 4 <= bytes.size(); i += 4, out += 4 * sizeof(Cell)) {
    // Each word stored on its own: gathered first, they would be read back whole.
    const std::uint32_t first = in[i] | fg << 8 | std::uint32_t{in[i + 1]} << 24;
    const std::uint32_t second = fg | std::uint32_t{in[i + 2]} << 16 | fg << 24;
    const std::uint32_t third = std::uint32_t{in[i + 3]} << 8 | fg << 16;
    std::memcpy(out, &first, 4);
    std::memcpy(out + 4, &second, 4);
    std::memcpy(out + 8, &third, 4);
  }
  for (; i < bytes.size(); ++i) {
    cells[i] = Cell{static_cast<std::uint8_t>(bytes[i]), colour, Colour::Black};
  }
}
}  // namespace

Screen::Screen() {
  clear();
}

void Screen::clear() {
  rows_.fill(blankRow());
  top_ = 0;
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
  if (column_ > column) newLine();
  column_ = column;
  wrapped_ = false;
  changed();
}

// Fills a row at a time: a long chart writes millions of characters.
void Screen::write(std::string_view bytes) {
  while (!bytes.empty()) {
    Cell* cells = rowAt(row_).data() + (column_ - 1);
    const std::size_t room = static_cast<std::size_t>(kColumns - column_ + 1);
    const std::size_t count = std::min(room, bytes.size());
    fillCells(cells, bytes.substr(0, count), colour_);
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
  if (!wrapped_) newLine();
  wrapped_ = false;
  changed();
}

void Screen::backspace(int leftmostColumn) {
  if (column_ <= leftmostColumn && !wrapped_) return;
  if (wrapped_ || column_ == 1) {
    if (row_ == 1) return;
    wrapped_ = false;
    --row_;
    column_ = kColumns;
  } else {
    --column_;
  }
  rowAt(row_)[column_ - 1] = Cell{' ', colour_, Colour::Black};
  changed();
}

const Cell& Screen::cell(int row, int column) const {
  return rowCells(row)[std::clamp(column, 1, kColumns) - 1];
}

const Screen::Row& Screen::rowCells(int row) const {
  return rows_[(top_ + std::clamp(row, 1, kRows) - 1) % kRows];
}

void Screen::changed() {
  ++version_;
  if (activityListener_ && version_ % kActivityStride == 0) activityListener_();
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
  if (scrollListener_) scrollListener_(rowAt(1));
  rows_[top_] = blankRow();
  top_ = (top_ + 1) % kRows;
  ++scrolled_;
}

}  // namespace kelbra
