#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/long_output.h"

namespace kelbra {

// The console when standard input is not a terminal (a file, a pipe, a script).
// Keys and lines are read from input bytes: a key is one byte, a line runs up to
// "\n" with a "\r" before it dropped, and one line end right after a key is
// skipped, so an answer file may hold one answer per line. A line that decodes
// as UTF-8 is turned into code page 437; other bytes are taken as they are. At
// the end of input every wait throws EndOfInput.
//
// What the screen shows is written to the output as plain UTF-8 text without any
// escape sequence: a row that scrolls off the top is written as it leaves, and at
// every input wait and at the end the current screen is written (rows trimmed on
// the right, empty rows at the bottom left out) followed by kSeparator, whenever
// it changed since it was last written. Ctrl-L (byte 12) is no key: a key wait
// or a line of it alone writes the screen again; inside a line it is dropped.
class StreamConsole : public Console {
 public:
  static constexpr std::string_view kSeparator =
      "~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~";

  // Reads from inputFd and writes to outputFd; neither is closed here.
  StreamConsole(int inputFd, int outputFd);
  ~StreamConsole() override;
  StreamConsole(const StreamConsole&) = delete;
  StreamConsole& operator=(const StreamConsole&) = delete;

  Key readKey() override;
  // The screen is written once for the whole wait, not once for every ignored key.
  Key readKeyOf(std::string_view keyString) override;
  std::string readLine() override;
  // Writes the current screen when it changed and pushes all output out.
  void present() override;
  // On standard error: rewritten in place on a terminal, else its last state once.
  void showProgress(std::string_view line, bool finished) override;

 private:
  // Input bytes through a buffer, one read call per buffer full.
  class ByteInput {
   public:
    explicit ByteInput(int fd) : fd_(fd) {}
    std::optional<std::uint8_t> peek();
    std::optional<std::uint8_t> next();

   private:
    bool fill();
    int fd_;
    std::array<std::uint8_t, 64 * 1024> buffer_;  // not cleared: read only as far as filled
    std::size_t position_ = 0;
    std::size_t length_ = 0;
    bool ended_ = false;
  };

  // The plain text record of the screen.
  class Transcript {
   public:
    explicit Transcript(int fd) : fd_(fd) {}
    // width: the row's cells beyond which all are blank (Screen::rowWidth).
    void rowLeft(const Screen::Row& row, std::size_t width);
    // A chart line that left as text (Screen::onScrollOff).
    void textLeft(std::string_view text);
    void showScreen(const Screen& screen);
    // The next showScreen writes the screen whole, changed or not.
    void forgetShown();
    void flush();

   private:
    void append(std::string_view text);
    // writeText(bytes) writes the leaving row's text at bytes and tells its length.
    template <typename WriteText>
    void leave(WriteText writeText);
    int fd_;
    void takeLongBuffer();
    // Written out once flushAt_ bytes are held, with room for a row beyond: a first
    // block, then a long one once the transcript is long (platform/long_output.h).
    static constexpr std::size_t kRoomBeyond = 8 * 1024;
    std::size_t flushAt_ = kFirstOutputBlock;
    std::unique_ptr<char[]> buffer_ =
        std::make_unique_for_overwrite<char[]>(kFirstOutputBlock + kRoomBeyond);
    std::size_t length_ = 0;          // bytes held
    std::uint64_t written_ = 0;       // bytes written out
    bool broken_ = false;             // the reader has gone: output is dropped
    std::vector<std::string> shown_;  // the rows of the screen last written
    std::size_t shownLeft_ = 0;       // how many of them have since scrolled off
    bool scrolledSinceShown_ = false;
  };

  void skipLineEndAfterKey();
  // The next input line without its line end and without any Ctrl-L, which it
  // tells of in heldRepaint.
  std::string nextInputLine(bool& heldRepaint);

  ByteInput input_;
  Transcript transcript_;
  bool afterKey_ = false;
};

}  // namespace kelbra
