#pragma once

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
inline constexpr int kPaperWidth = 1020;  // 8.5 inches
inline constexpr int kLinesPerPage = 66;  // 11 inches at 6 lines per inch

// Printed characters side by side on one line, each `pitch` units wide; the
// bytes are code page 437.
struct PrintedText {
  int line = 0;  // 0 is the top line of the sheet
  int x = 0;     // left edge of the first character, in units from the paper's edge
  int pitch = kTenPitch;
  std::string bytes;

  bool operator==(const PrintedText&) const = default;
};

struct PrintedPage {
  std::vector<PrintedText> texts;

  bool operator==(const PrintedPage&) const = default;
};

// The dot-matrix printer the charts were written for, as far as they drive it:
// 10 or 12 characters per inch, left and right margins, CR, LF and FF, 66 lines
// to a sheet. It turns the byte stream into sheets of positioned text and hands
// each sheet to `eject` as it leaves the printer.
class LinePrinter {
 public:
  using Eject = std::function<void(const PrintedPage&)>;
  explicit LinePrinter(Eject eject) : eject_(std::move(eject)) {}

  void feed(std::string_view bytes);
  // The sheet under the print head, with what is printed on it so far.
  const PrintedPage& currentPage() const { return page_; }

 private:
  void take(std::uint8_t byte);
  void takeCommand(std::uint8_t byte);
  void printCharacter(std::uint8_t byte);
  void setLeftMargin(int columns);
  void setRightMargin(int columns);
  void lineFeed();
  void formFeed();

  Eject eject_;
  PrintedPage page_;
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
