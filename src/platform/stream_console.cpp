#include "platform/stream_console.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/byte_scan.h"
#include "platform/cp437.h"
#include "platform/descriptor_io.h"
#include "platform/failure.h"

namespace kelbra {

namespace {

constexpr std::uint8_t kRepaint = 12;  // Ctrl-L

// Byte 0 shows as a blank too.
bool isBlank(std::uint8_t ch) {
  return ch == ' ' || ch == 0;
}

// Where the row's text ends: most of a chart row is the blank cells of a fresh
// row, passed over many at a time.
std::size_t textEnd(const Screen::Row& row, std::size_t width) {
  std::size_t end = byte_scan::lengthBeforeTrailing(row.data(), width, kBlankCellWord);
  while (end > 0 && isBlank(row[end - 1].ch)) --end;
  return end;
}

// The most bytes a row's text takes.
constexpr std::size_t kRowTextBytes = Screen::kColumns * sizeof(Utf8Glyph::bytes);

// One code page 437 character as its UTF-8 glyph at out; returns the end.
char* writeGlyph(char* out, std::uint8_t ch) {
  if (byte_scan::plain::isPrintableAscii(ch)) {
    *out = static_cast<char>(ch);
    return out + 1;
  }
  const Utf8Glyph& glyph = cp437Utf8(ch);
  std::memcpy(out, glyph.bytes, sizeof glyph.bytes);
  return out + glyph.length;
}

// A row as text: its glyphs in UTF-8 with the blanks on the right left
// out. Every row of a long chart passes here as it scrolls off.
// Writes them at bytes, which has room for kRowTextBytes, and tells how many.
std::size_t writePlainText(char* bytes, const Screen::Row& row, std::size_t width) {
  const std::size_t end = textEnd(row, width);
  // Printable ASCII, which UTF-8 keeps as it is, goes in many cells at a time.
  static_assert(sizeof(Cell) == 4);
  std::size_t i = byte_scan::narrowPrintableAscii(bytes, row.data(), end);
  char* out = bytes + i;
  for (; i < end; ++i) out = writeGlyph(out, row[i].ch);
  return static_cast<std::size_t>(out - bytes);
}

// The same for a chart line that left the screen as its text, whose bytes are
// the characters its cells would have held.
std::size_t writePlainText(char* bytes, std::string_view text) {
  std::size_t end = text.size();
  while (end > 0 && isBlank(static_cast<std::uint8_t>(text[end - 1]))) --end;
  const std::string_view shown = text.substr(0, end);
  // Printable ASCII stays as it is: the whole line at once when it is all that.
  if (byte_scan::isPrintableAscii(shown)) {
    std::memcpy(bytes, shown.data(), shown.size());
    return shown.size();
  }
  char* out = bytes;
  for (const char c : shown) out = writeGlyph(out, static_cast<std::uint8_t>(c));
  return static_cast<std::size_t>(out - bytes);
}

void appendPlainText(std::string& text, const Screen::Row& row, std::size_t width) {
  char bytes[kRowTextBytes];
  text.append(bytes, writePlainText(bytes, row, width));
}

std::string plainText(const Screen::Row& row, std::size_t width) {
  std::string text;
  appendPlainText(text, row, width);
  return text;
}

bool waitUntilReadable(int fd) {
  pollfd watch{fd, POLLIN, 0};
  int ready = 0;
  do {
    ready = ::poll(&watch, 1, -1);
  } while (ready < 0 && errno == EINTR);
  return ready > 0;
}

}  // namespace

bool StreamConsole::ByteInput::fill() {
  while (!ended_) {
    const ssize_t n = ::read(fd_, buffer_.data(), buffer_.size());
    if (n > 0) {
      position_ = 0;
      length_ = static_cast<std::size_t>(n);
      return true;
    }
    if (n < 0 && errno == EINTR) continue;
    // A non-blocking input (inherited from the caller) is waited on, not spun on.
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && waitUntilReadable(fd_)) continue;
    ended_ = true;
  }
  return false;
}

std::optional<std::uint8_t> StreamConsole::ByteInput::peek() {
  if (position_ == length_ && !fill()) return std::nullopt;
  return buffer_[position_];
}

std::optional<std::uint8_t> StreamConsole::ByteInput::next() {
  const auto byte = peek();
  if (byte) ++position_;
  return byte;
}

void StreamConsole::Transcript::append(std::string_view text) {
  while (!broken_ && !text.empty()) {
    const std::size_t count = std::min(text.size(), flushAt_ - std::min(length_, flushAt_));
    std::memcpy(buffer_.get() + length_, text.data(), count);
    length_ += count;
    text.remove_prefix(count);
    if (length_ >= flushAt_) flush();
  }
}

void StreamConsole::Transcript::rowLeft(const Screen::Row& row, std::size_t width) {
  leave([&](char* bytes) { return writePlainText(bytes, row, width); });
}

void StreamConsole::Transcript::textLeft(std::string_view text) {
  leave([&](char* bytes) { return writePlainText(bytes, text); });
}

template <typename WriteText>
void StreamConsole::Transcript::leave(WriteText writeText) {
  scrolledSinceShown_ = true;
  if (shownLeft_ < shown_.size()) {
    // A row written with the last screen is not written again as it leaves.
    char bytes[kRowTextBytes + 1];
    const std::string_view text(bytes, writeText(bytes));
    if (shown_[shownLeft_] == text) {
      ++shownLeft_;
      return;
    }
    shownLeft_ = shown_.size();
    bytes[text.size()] = '\n';
    append(std::string_view(bytes, text.size() + 1));
    return;
  }
  if (broken_) return;
  // Straight into the buffer: a row that leaves is its chart line, millions of them
  // (bench/ahnentafel_terminal.sh, scripted).
  static_assert(kRoomBeyond >= kRowTextBytes + 1);
  length_ += writeText(buffer_.get() + length_);
  buffer_[length_++] = '\n';
  if (length_ >= flushAt_) flush();
}

void StreamConsole::Transcript::showScreen(const Screen& screen) {
  std::vector<std::string> rows;
  for (int row = 1; row <= Screen::kRows; ++row) {
    rows.push_back(plainText(screen.rowCells(row), static_cast<std::size_t>(screen.rowWidth(row))));
  }
  if (rows == shown_ && !scrolledSinceShown_) return;
  std::size_t used = rows.size();
  while (used > 0 && rows[used - 1].empty()) --used;
  std::string text;
  for (std::size_t i = 0; i < used; ++i) text += rows[i] + '\n';
  text += kSeparator;
  text += '\n';
  append(text);
  shown_ = std::move(rows);
  shownLeft_ = 0;
  scrolledSinceShown_ = false;
}

void StreamConsole::Transcript::forgetShown() {
  shown_.clear();
  shownLeft_ = 0;
}

void StreamConsole::Transcript::flush() {
  std::size_t done = 0;
  while (!broken_ && done < length_) {
    const ssize_t n = ::write(fd_, buffer_.get() + done, length_ - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd watch{fd_, POLLOUT, 0};
      ::poll(&watch, 1, -1);
      continue;
    }
    if (n <= 0) broken_ = true;  // the screen is a view: the program goes on without it
    done += n > 0 ? static_cast<std::size_t>(n) : 0;
  }
  written_ += length_;
  length_ = 0;
  if (flushAt_ < kLongOutputBlock && written_ >= kLongOutput) takeLongBuffer();
}

void StreamConsole::Transcript::takeLongBuffer() {
  buffer_ = std::make_unique_for_overwrite<char[]>(kLongOutputBlock + kRoomBeyond);
  flushAt_ = kLongOutputBlock;
}

StreamConsole::StreamConsole(int inputFd, int outputFd) : input_(inputFd), transcript_(outputFd) {
  screen_.onScrollOff(
      [this](const Screen::Row& row, int width) {
        transcript_.rowLeft(row, static_cast<std::size_t>(width));
      },
      [this](std::string_view text) { transcript_.textLeft(text); });
}

StreamConsole::~StreamConsole() {
  present();
  screen_.onScrollOff(nullptr);
}

void StreamConsole::showProgress(std::string_view line, bool finished) {
  const bool terminal = ::isatty(STDERR_FILENO) != 0;
  if (!terminal && !finished) return;
  std::string text = terminal ? "\rkelbra: " : "kelbra: ";
  text += line;
  if (terminal) text += "\x1b[K";
  if (finished) text += '\n';
  writeAllTo(STDERR_FILENO, text);
}

void StreamConsole::present() {
  transcript_.showScreen(screen_);
  transcript_.flush();
}

void StreamConsole::skipLineEndAfterKey() {
  if (!afterKey_) return;
  afterKey_ = false;
  if (input_.peek() == '\r') input_.next();
  if (input_.peek() == '\n') input_.next();
}

Key StreamConsole::readKey() {
  for (;;) {
    present();
    skipLineEndAfterKey();
    const auto byte = input_.next();
    if (!byte) throw EndOfInput();
    afterKey_ = true;
    if (*byte != kRepaint) return Key::of(*byte);
    transcript_.forgetShown();
  }
}

Key StreamConsole::readKeyOf(std::string_view keyString) {
  present();
  std::array<bool, 256> wanted{};
  for (const char c : keyString) wanted[static_cast<unsigned char>(c)] = true;
  for (;;) {
    skipLineEndAfterKey();
    const auto byte = input_.next();
    if (!byte) throw EndOfInput();
    afterKey_ = true;
    if (wanted[*byte]) return Key::of(*byte);
    if (*byte == kRepaint) {
      transcript_.forgetShown();
      present();
    }
  }
}

std::string StreamConsole::nextInputLine(bool& heldRepaint) {
  heldRepaint = false;
  std::string typed;
  bool ended = false;
  while (const auto byte = input_.next()) {
    ended = *byte == '\n';
    if (ended) break;
    if (*byte == kRepaint) {
      heldRepaint = true;
    } else {
      typed += static_cast<char>(*byte);
    }
  }
  if (!ended && typed.empty()) throw EndOfInput();
  if (!typed.empty() && typed.back() == '\r') typed.pop_back();
  return typed;
}

std::string StreamConsole::readLine() {
  present();
  skipLineEndAfterKey();
  bool repaint = false;
  std::string typed = nextInputLine(repaint);
  // A line of Ctrl-L alone asks for the screen again; it is no answer.
  while (typed.empty() && repaint) {
    transcript_.forgetShown();
    present();
    typed = nextInputLine(repaint);
  }
  std::string answer = utf8ToCp437(typed);
  screen_.write(answer);
  screen_.endLine();
  return answer;
}

}  // namespace kelbra
