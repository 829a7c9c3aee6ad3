#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <functional>
#include <string_view>

#include "platform/byte_scan.h"

namespace kelbra {

enum class Colour : std::uint8_t { Black = 0, Normal = 7, Highlight = 15 };

struct Cell {
  std::uint8_t ch = ' ';  // code page 437 byte
  Colour fg = Colour::Normal;
  Colour bg = Colour::Black;
  // Four bytes a cell: rows are filled and read a word a cell, many at a time.
  std::uint8_t unused = 0;
  bool operator==(const Cell&) const = default;
};

// A blank cell as the word that rows are filled and scanned with.
inline constexpr std::uint32_t kBlankCellWord = std::bit_cast<std::uint32_t>(Cell{});

// The rows of the 80x25 screen as cells, and the chart lines that scrolled up
// from the blank bottom row while still held as text. Rows count from 1.
//
// On a terminal most chart lines scroll off again before anyone looks at the
// cells, so in the Held mode such a line waits as its text; the last kRows of
// them are laid out into cells when a cell is next read or changed, which every
// accessor here does first. A listener to the rows that scroll off is then
// handed a held line as its text. In the LaidOut mode no line is held: every row
// is laid out as it is written and leaves as its cells (the plain twin of Held,
// held equal to it by the screen's tests).
class ScreenRows {
 public:
  static constexpr int kRows = 25;
  static constexpr int kColumns = 80;
  using Row = std::array<Cell, kColumns>;
  enum class Mode : std::uint8_t { Held, LaidOut };

  // Called with each row as it scrolls off the top, and the columns of it that may
  // hold other than blank cells (as width).
  using RowListener = std::function<void(const Row&, int width)>;
  // Called instead with the text of a held line that scrolls off.
  using TextListener = std::function<void(std::string_view text)>;

  ScreenRows();

  Mode mode() const { return mode_; }
  // In the Held mode a listener for rows needs one for texts too; a mode or
  // listeners that break this throw std::logic_error.
  void setMode(Mode mode);
  void onScrollOff(RowListener rows, TextListener texts);

  // Every row blank, nothing held.
  void clear();
  const Row& cells(int row) const;
  // The columns of a row that may hold other than blank cells: beyond them every
  // cell is Cell{}.
  int width(int row) const;
  // The two texts from the column on, which fit the row, in the colour on black.
  void fill(int row, int column, std::string_view first, std::string_view second, Colour colour);
  void put(int row, int column, Cell cell);
  // Row 1 scrolls off (to the listener), the others move up one, and row 25 is blank.
  void scrollUp();

  // Whether a chart line that fits a row is held as text when written with the
  // cursor here: in the Held mode, at the start of the blank bottom row.
  bool canHold(int row, int column) const {
    if (mode_ != Mode::Held || row != kRows || column != 1) return false;
    return heldCount_ > 0 || widths_[ringOf(kRows)] == 0;
  }
  // The two texts, which fit a row, written on the bottom row and scrolled up:
  // held as a line. Inline: a chart of a collapsed pedigree holds millions
  // (bench/ahnentafel_terminal.sh).
  [[gnu::always_inline]] void hold(std::string_view first, std::string_view second, Colour colour) {
    if (rowListener_) handOnTopRow();
    HeldLine& line = held_[heldNext_];
    heldNext_ = heldNext_ == kRows - 1 ? 0 : heldNext_ + 1;
    byte_scan::copyShort(line.text.data(), first.data(), first.size());
    byte_scan::copyShort(line.text.data() + first.size(), second.data(), second.size());
    line.length = static_cast<std::uint8_t>(first.size() + second.size());
    line.colour = colour;
    ++heldCount_;
  }

 private:
  struct HeldLine {
    std::array<char, kColumns> text;
    std::uint8_t length;
    Colour colour;
  };
  int ringOf(int row) const { return (top_ + row - 1) % kRows; }
  void handOnTopRow() const;
  // Does what writing each held line on the bottom row and scrolling would have
  // done; every accessor of the cells calls it first.
  void layOut() const {
    if (heldCount_ > 0) layOutHeldLines();
  }
  void layOutHeldLines() const;
  void turnRing() const;
  static void checkListeners(Mode mode, const RowListener& rows, const TextListener& texts);

  Mode mode_ = Mode::Held;
  RowListener rowListener_;
  TextListener textListener_;
  // Mutable: the held lines are laid out when the cells are read, and reading
  // leaves the screen as it was.
  mutable std::array<Row, kRows> rows_{};
  mutable int top_ = 0;                               // rows_ is a ring: row 1 is rows_[top_]
  mutable std::array<std::uint8_t, kRows> widths_{};  // of each row of the ring, as width
  mutable std::array<HeldLine, kRows> held_{};        // a ring of the last kRows held lines
  mutable std::uint64_t heldCount_ = 0;               // held since the last lay-out
  mutable int heldNext_ = 0;                          // the slot of held_ for the next one
};

}  // namespace kelbra
