#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace kelbra {

enum class Colour : std::uint8_t { Black = 0, Normal = 7, Highlight = 15 };

struct Cell {
  std::uint8_t ch = ' ';  // code page 437 byte
  Colour fg = Colour::Normal;
  Colour bg = Colour::Black;
  // Four bytes a cell: rows are filled and read a word a cell, which the
  // compiler does many at a time.
  std::uint8_t unused = 0;
  bool operator==(const Cell&) const = default;
};

// The 80x25 text screen every part draws on. Rows and columns count from 1.
// Writing wraps at column 80 and scrolls at row 25, as the DOS console did.
class Screen {
 public:
  static constexpr int kRows = 25;
  static constexpr int kColumns = 80;
  using Row = std::array<Cell, kColumns>;

  Screen();

  void clear();
  void locate(int row, int column);
  // Text begins at column c of the current line; a new line is begun first when the
  // cursor already stands beyond c.
  void atColumn(int column);
  void write(std::string_view bytes);
  void writeIn(std::string_view bytes, Colour colour);
  // Writes normal text in which {...} marks highlighted pieces; colour ends normal.
  void writeMarked(std::string_view markup);
  // Two texts and an end of line, as write, write and endLine; the chart lines
  // that fit the rest of the row are filled at once and counted as one change.
  void writeLine(std::string_view first, std::string_view second);
  // One end of line, as an empty PRINT: after a text that ended in column 80 it
  // adds no empty row.
  void endLine();
  void setColour(Colour fg) { colour_ = fg; }
  // Erases the character before the cursor (line editing), never left of
  // leftmostColumn on the cursor's row; with 0 it goes on from column 1 to the end
  // of the row above, for an answer that wrapped.
  void backspace(int leftmostColumn);

  Colour colour() const { return colour_; }
  int row() const { return row_; }
  int column() const { return column_; }
  const Cell& cell(int row, int column) const;
  const Row& rowCells(int row) const;
  // The columns of a row that may hold other than blank cells: beyond them every
  // cell is Cell{}.
  int rowWidth(int row) const;
  // Counts every change, so a backend can tell whether a repaint is due.
  std::uint64_t version() const { return version_; }
  std::uint64_t scrolledRows() const { return scrolled_; }
  // Called with each row as it scrolls off the top, and the columns of it that may
  // hold other than blank cells (as rowWidth).
  using RowListener = std::function<void(const Row&, int width)>;
  // Called instead with the text of a chart line that leaves while it is still
  // held as text (see HeldLine). With both listeners the chart lines are held
  // while every row is handed on, so the cells of a line that only passes
  // through are never filled.
  using TextListener = std::function<void(std::string_view text)>;
  void onScrollOff(RowListener rows, TextListener texts = nullptr) {
    scrollListener_ = std::move(rows);
    textScrollListener_ = std::move(texts);
  }
  // Called once every kActivityStride changes, so a backend can push a frame while
  // output runs without looking at a clock for every character.
  static constexpr std::uint64_t kActivityStride = 64;
  void onActivity(std::function<void()> listener) { activityListener_ = std::move(listener); }

 private:
  // A row of a chart line written on the blank bottom row and scrolled up at once
  // (a line that wraps, a row at a time). On a terminal most of them scroll off
  // again before anyone looks at the cells, so they wait here as text; the last
  // kRows of them are laid out when the cells are next read or changed otherwise.
  struct HeldLine {
    std::array<char, kColumns> text;
    std::uint8_t length;
    Colour colour;
  };
  bool canHoldLine() const;
  void holdWrappedLine(std::string_view first, std::string_view second);
  void holdRow(std::string_view first, std::string_view second);
  void handOnTopRow() const;
  void layOutHeldLines() const;
  void scrollUp() const;

  Row& rowAt(int row);
  void noteWritten(int row, int lastColumn);
  void newLine();
  // Inline: every chart line counts one or more.
  void changed() {
    ++version_;
    if (activityListener_ && version_ % kActivityStride == 0) activityListener_();
  }

  // Mutable: reading the cells lays out the held lines first.
  mutable std::array<Row, kRows> rows_{};
  mutable int top_ = 0;                               // rows_ is a ring: row 1 is rows_[top_]
  mutable std::array<std::uint8_t, kRows> widths_{};  // of each row of the ring, as rowWidth
  mutable std::array<HeldLine, kRows> held_{};        // a ring of the last kRows held lines
  mutable std::uint64_t heldCount_ = 0;               // held since the last lay-out
  mutable int heldNext_ = 0;                          // the slot of held_ for the next one
  int row_ = 1;
  int column_ = 1;
  bool wrapped_ = false;  // the last text ended in column 80
  Colour colour_ = Colour::Normal;
  std::uint64_t version_ = 0;
  std::uint64_t scrolled_ = 0;
  RowListener scrollListener_;
  TextListener textScrollListener_;
  std::function<void()> activityListener_;
};

}  // namespace kelbra
