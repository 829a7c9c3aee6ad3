#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <utility>

#include "platform/screen_rows.h"

namespace kelbra {

// The 80x25 text screen every part draws on. Rows and columns count from 1.
// Writing wraps at column 80 and scrolls at row 25, as the DOS console did.
class Screen {
 public:
  static constexpr int kRows = ScreenRows::kRows;
  static constexpr int kColumns = ScreenRows::kColumns;
  using Row = ScreenRows::Row;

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
  const Row& rowCells(int row) const { return rows_.cells(row); }
  // The columns of a row that may hold other than blank cells: beyond them every
  // cell is Cell{}.
  int rowWidth(int row) const { return rows_.width(row); }
  // Counts every change, so a backend can tell whether a repaint is due.
  std::uint64_t version() const { return version_; }
  std::uint64_t scrolledRows() const { return scrolled_; }
  // Whether the chart lines that scroll up from the blank bottom row wait as text
  // (Held, the default) or are laid out into cells at once (LaidOut); see ScreenRows.
  void setLineMode(ScreenRows::Mode mode) { rows_.setMode(mode); }
  ScreenRows::Mode lineMode() const { return rows_.mode(); }
  using RowListener = ScreenRows::RowListener;
  using TextListener = ScreenRows::TextListener;
  // Rows tells of each row that scrolls off the top as its cells, texts of each
  // held chart line that does as its text; with the lines held, rows needs texts.
  void onScrollOff(RowListener rows, TextListener texts = nullptr) {
    rows_.onScrollOff(std::move(rows), std::move(texts));
  }
  // Called once every kActivityStride changes, so a backend can push a frame while
  // output runs without looking at a clock for every character.
  static constexpr std::uint64_t kActivityStride = 64;
  void onActivity(std::function<void()> listener) { activityListener_ = std::move(listener); }

 private:
  void holdWrappedLine(std::string_view first, std::string_view second);
  void newLine();
  // Inline: every chart line counts one or more.
  void changed() {
    ++version_;
    if (activityListener_ && version_ % kActivityStride == 0) activityListener_();
  }

  ScreenRows rows_;
  int row_ = 1;
  int column_ = 1;
  bool wrapped_ = false;  // the last text ended in column 80
  Colour colour_ = Colour::Normal;
  std::uint64_t version_ = 0;
  std::uint64_t scrolled_ = 0;
  std::function<void()> activityListener_;
};

}  // namespace kelbra
