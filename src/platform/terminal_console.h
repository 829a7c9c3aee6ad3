#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/console.h"

namespace kelbra {

// Line input as the user types it, echoed into the screen model at the cursor in
// the colour in force: Backspace erases the last character (back over a wrap onto
// the row above), Esc erases the whole answer, Enter ends the line.
class LineEditor {
 public:
  explicit LineEditor(Screen& screen);
  // Takes one key; returns true when it was Enter (the line is then ended).
  bool take(const Key& key);
  const std::string& text() const { return text_; }

 private:
  void eraseLast();

  Screen& screen_;
  std::string text_;
  int startColumn_;
  std::uint64_t startRow_;  // counted with the rows scrolled off, so it survives a scroll
};

// Turns a typed character into a key: its code page 437 byte ("?" where there is
// none), with the DEL that most Backspace keys send made the DOS Backspace, 8.
Key keyOfTypedCharacter(char32_t character);

// A terminal of 80 columns and 24 rows shows 24 of the 25 screen rows: rows 1-24
// while the cursor is above row 25, rows 2-25 while it stands on row 25. Smaller
// terminals get a notice instead of the screen.
bool terminalFits(int rows, int columns);
// The screen row shown on the terminal's first row.
int firstShownRow(int terminalRows, int cursorRow);

// The console on a real terminal, through ncursesw. It shows the screen model in
// colours 7 and 15 on black, turns cursor and function keys into keys without a
// character, and repaints after a resize and at Ctrl-L, which is no key. Keys typed
// while the terminal is too small are dropped. Output reaches the terminal at input
// waits and at most once a frame while it runs, so a long chart is not held up by
// the terminal. The terminal is restored by the destructor and, after the files,
// by the signal handler that ends the program on Ctrl-C, SIGTERM, SIGHUP and SIGQUIT.
class TerminalConsole : public Console {
 public:
  // Takes over standard input and output; throws std::runtime_error when the
  // terminal cannot be driven (an unknown TERM, or one without cursor addressing).
  TerminalConsole();
  ~TerminalConsole() override;
  TerminalConsole(const TerminalConsole&) = delete;
  TerminalConsole& operator=(const TerminalConsole&) = delete;

  Key readKey() override;
  std::string readLine() override;
  void present() override;
  // On the terminal's last row, over the screen, until the work is finished.
  void showProgress(std::string_view line, bool finished) override;

 private:
  // A key press as the terminal library reports it.
  struct TypedKey {
    bool isKeyCode = false;  // a key code of the library (cursor, function keys)
    std::uint32_t code = 0;
  };
  class Session;

  TypedKey nextTypedKey();
  TypedKey afterEscape();
  bool fits() const;
  void noteResize();
  void paintIfDue();
  void paint();
  void paintSizeNotice();
  void paintCells();

  std::unique_ptr<Session> session_;
  std::uint64_t paintedVersion_ = 0;
  bool repaintAll_ = true;
  bool tooSmall_ = false;  // the size notice is up
  std::chrono::steady_clock::time_point lastPaint_{};
};

}  // namespace kelbra
