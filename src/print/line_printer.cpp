#include "print/line_printer.h"

#include <algorithm>
#include <utility>

namespace kelbra {

namespace {

constexpr std::uint8_t kLineFeed = 10;
constexpr std::uint8_t kFormFeed = 12;
constexpr std::uint8_t kCarriageReturn = 13;
constexpr std::uint8_t kDc2 = 18;  // IBM Proprinter: 10 characters per inch
constexpr std::uint8_t kEscape = 27;
constexpr std::uint8_t kDelete = 127;
constexpr std::uint8_t kBlank = ' ';

// IBM Proprinter: ESC ":" is 12 characters per inch. ESC/P: ESC "l" n and
// ESC "Q" n put the left and right margins at column n of the pitch in force.
constexpr std::uint8_t kTwelvePerInch = ':';
constexpr std::uint8_t kLeftMargin = 'l';
constexpr std::uint8_t kRightMargin = 'Q';

bool isControl(std::uint8_t byte) {
  return byte < kBlank || byte == kDelete;
}

// The text that a character at x continues: the last one on the same line and
// pitch, ending at x or a whole number of columns before it (blanks between).
PrintedText* continuedText(PrintedPage& page, int line, int x, int pitch) {
  if (page.texts.empty()) return nullptr;
  PrintedText& last = page.texts.back();
  const int end = last.x + static_cast<int>(last.bytes.size()) * pitch;
  if (last.line != line || last.pitch != pitch || x < end || (x - end) % pitch != 0) {
    return nullptr;
  }
  last.bytes.append(static_cast<std::size_t>((x - end) / pitch), ' ');
  return &last;
}

}  // namespace

void LinePrinter::feed(std::string_view bytes) {
  for (const char byte : bytes) take(static_cast<std::uint8_t>(byte));
}

void LinePrinter::take(std::uint8_t byte) {
  if (inEscape_) {
    takeCommand(byte);
    return;
  }
  switch (byte) {
    case kCarriageReturn:
      head_ = leftMargin_;
      atLineStart_ = true;
      return;
    case kLineFeed:
      lineFeed();
      return;
    case kFormFeed:
      formFeed();
      return;
    case kDc2:
      pitch_ = kTenPitch;
      return;
    case kEscape:
      inEscape_ = true;
      command_ = -1;
      return;
    default:
      if (!isControl(byte)) printCharacter(byte);
  }
}

// An ESC command this printer does not know ends with its command byte; the
// bytes after it print as they come.
void LinePrinter::takeCommand(std::uint8_t byte) {
  if (command_ < 0 && (byte == kLeftMargin || byte == kRightMargin)) {
    command_ = byte;
    return;
  }
  inEscape_ = false;
  if (command_ == kLeftMargin) {
    setLeftMargin(byte);
  } else if (command_ == kRightMargin) {
    setRightMargin(byte);
  } else if (byte == kTwelvePerInch) {
    pitch_ = kTwelvePitch;
  }
}

// As the printers do, a margin that would leave no room for a character, or a
// right margin beyond the paper, is ignored.
void LinePrinter::setLeftMargin(int columns) {
  const int margin = columns * pitch_;
  if (margin + pitch_ > rightMargin_) return;
  leftMargin_ = margin;
  if (atLineStart_) head_ = leftMargin_;
}

void LinePrinter::setRightMargin(int columns) {
  const int margin = columns * pitch_;
  if (margin > kPaperWidth || margin < leftMargin_ + pitch_) return;
  rightMargin_ = margin;
}

void LinePrinter::printCharacter(std::uint8_t byte) {
  int x = std::max(head_, leftMargin_);
  if (x + pitch_ > rightMargin_) {
    // A line longer than the margins allow goes on over the next line.
    lineFeed();
    x = leftMargin_;
  }
  head_ = x + pitch_;
  atLineStart_ = false;
  if (byte == kBlank) return;
  if (PrintedText* text = continuedText(page_, line_, x, pitch_)) {
    text->bytes += static_cast<char>(byte);
    return;
  }
  page_.texts.push_back({line_, x, pitch_, std::string(1, static_cast<char>(byte))});
}

void LinePrinter::lineFeed() {
  if (++line_ < kLinesPerPage) return;
  eject_(std::exchange(page_, {}));
  line_ = 0;
}

void LinePrinter::formFeed() {
  eject_(std::exchange(page_, {}));
  line_ = 0;
  head_ = leftMargin_;
  atLineStart_ = true;
}

}  // namespace kelbra
