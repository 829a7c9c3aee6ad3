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

// The text that a character at x continues: the last one on the line and pitch,
// ending at x or a whole number of columns before it (blanks between).
PrintedText* continuedText(std::vector<PrintedText>& texts, int x, int pitch) {
  if (texts.empty()) return nullptr;
  PrintedText& last = texts.back();
  const int end = static_cast<int>(last.x) + static_cast<int>(last.bytes.size()) * pitch;
  if (last.pitch != pitch || x < end || (x - end) % pitch != 0) return nullptr;
  last.bytes.append(static_cast<std::size_t>((x - end) / pitch), ' ');
  return &last;
}

}  // namespace

void addPrintedBytes(const PrintedPage& page, PrintedBytes& bytes) {
  for (const PrintedText& text : page.texts) {
    for (const char byte : text.bytes) bytes[static_cast<std::uint8_t>(byte)] = true;
  }
}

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
// right margin beyond the carriage, is ignored.
void LinePrinter::setLeftMargin(int columns) {
  const int margin = columns * pitch_;
  if (margin + pitch_ > rightMargin_) return;
  leftMargin_ = margin;
  if (atLineStart_) head_ = leftMargin_;
}

void LinePrinter::setRightMargin(int columns) {
  const int margin = columns * pitch_;
  if (margin > kPrintableWidth || margin < leftMargin_ + pitch_) return;
  rightMargin_ = margin;
}

void LinePrinter::printCharacter(std::uint8_t byte) {
  const int x = std::max(head_, leftMargin_);
  head_ = x + pitch_;
  atLineStart_ = false;
  if (byte == kBlank) return;
  if (PrintedText* text = continuedText(lineTexts_, x, pitch_)) {
    text->bytes += static_cast<char>(byte);
    return;
  }
  lineTexts_.push_back({line_, static_cast<double>(x), static_cast<double>(pitch_),
                        std::string(1, static_cast<char>(byte))});
}

// A line that runs past the right margin is drawn narrower, as in a printer's
// condensed mode, from where it starts to the right margin: every character
// keeps its place in the line, none goes onto the next.
void LinePrinter::fitBetweenMargins(std::vector<PrintedText>& texts) const {
  if (texts.empty()) return;
  double start = leftMargin_;
  double end = 0;
  for (const PrintedText& text : texts) {
    start = std::min(start, text.x);
    end = std::max(end, text.x + static_cast<double>(text.bytes.size()) * text.pitch);
  }
  if (end <= rightMargin_) return;
  const double squeeze = (rightMargin_ - start) / (end - start);
  for (PrintedText& text : texts) {
    text.x = start + (text.x - start) * squeeze;
    text.pitch *= squeeze;
  }
}

void LinePrinter::settleLine() {
  if (lineTexts_.empty()) return;
  fitBetweenMargins(lineTexts_);
  for (PrintedText& text : lineTexts_) page_.texts.push_back(std::move(text));
  lineTexts_.clear();
}

PrintedPage LinePrinter::currentPage() const {
  PrintedPage page = page_;
  std::vector<PrintedText> line = lineTexts_;
  fitBetweenMargins(line);
  for (PrintedText& text : line) page.texts.push_back(std::move(text));
  return page;
}

// A sheet with nothing on it stays in the printer: a form feed right after a
// full sheet, or after another form feed, gives no blank page.
void LinePrinter::eject() {
  settleLine();
  if (!page_.texts.empty()) eject_(std::exchange(page_, {}));
  line_ = 0;
}

void LinePrinter::lineFeed() {
  settleLine();
  if (++line_ < kLinesPerPage) return;
  eject();
}

void LinePrinter::formFeed() {
  eject();
  head_ = leftMargin_;
  atLineStart_ = true;
}

}  // namespace kelbra
