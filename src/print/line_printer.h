#pragma once

#include <bitset>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kelbra {

// Horizontal positions are counted in 1/120 inch, so that a column is a whole
// number of units at both pitches: 12 at 10 characters per inch, 10 at 12.
inline constexpr int kUnitsPerInch = 120;
inline constexpr int kTenPitch = 12;
inline constexpr int kTwelvePitch = 10;
// The carriage reaches 8 inches: 80 columns at 10 characters per inch, 96 at 12.
inline constexpr int kPrintableWidth = 960;
inline constexpr int kLinesPerPage = 66;  // a form of 11 inches at 6 lines per inch

// Printed characters side by side on one line, each `pitch` units wide; the
// bytes are code page 437. A line wider than its margins allow is condensed, so
// its positions and pitch need not be whole units.
struct PrintedText {
  int line = 0;  // 0 is the top line of the form
  double x = 0;  // left edge of the first character, in units from column 0
  double pitch = kTenPitch;
  std::string bytes;

  bool operator==(const PrintedText&) const = default;
};

struct PrintedPage {
  std::vector<PrintedText> texts;

  bool operator==(const PrintedPage&) const = default;
};

// Which of the 256 bytes are printed, as a set.
using PrintedBytes = std::bitset<256>;

// Adds the bytes the page prints to `bytes`.
void addPrintedBytes(const PrintedPage& page, PrintedBytes& bytes);

// The dot-matrix printer the charts were written for, as far as they drive it:
// 10 or 12 characters per inch, left and right margins, CR, LF and FF, 66 lines
// to a sheet. It turns the byte stream into sheets of positioned text and hands
// each sheet to `eject` as it leaves the printer. It never wraps: a line that
// runs past the right margin is condensed to fit between the margins, every
// character kept, so that each page of the stream stays one sheet. A sheet with
// nothing printed on it is never given out.
class LinePrinter {
 public:
  using Eject = std::function<void(const PrintedPage&)>;
  explicit LinePrinter(Eject eject) : eject_(std::move(eject)) {}

  void feed(std::string_view bytes);
  // The sheet under the print head, with what is printed on it so far.
  PrintedPage currentPage() const;
  // Whether nothing is printed on that sheet yet, without laying it out.
  bool sheetBlank() const { return page_.texts.empty() && lineTexts_.empty(); }

 private:
  void take(std::uint8_t byte);
  void takeCommand(std::uint8_t byte);
  void printCharacter(std::uint8_t byte);
  void setLeftMargin(int columns);
  void setRightMargin(int columns);
  void lineFeed();
  void formFeed();
  void settleLine();
  void eject();
  void fitBetweenMargins(std::vector<PrintedText>& texts) const;

  Eject eject_;
  PrintedPage page_;
  std::vector<PrintedText> lineTexts_;  // the line under the head, as it is struck
  int pitch_ = kTenPitch;
  int leftMargin_ = 0;
  int rightMargin_ = 80 * kTenPitch;
  int head_ = 0;
  int line_ = 0;
  bool atLineStart_ = true;
  // An ESC sequence in progress: the command byte once it has come.
  bool inEscape_ = false;
  int command_ = -1;
};

}  // namespace kelbra
