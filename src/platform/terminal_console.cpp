#include "platform/terminal_console.h"

#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <langinfo.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "platform/cp437.h"
#include "platform/descriptor_io.h"
#include "platform/failure.h"
#include "platform/signal_exit.h"

namespace kelbra {

namespace {

constexpr auto kFrameInterval = std::chrono::milliseconds(30);
// Long enough for the bytes of a key's escape sequence to arrive, short enough
// that a lone Esc feels immediate.
constexpr int kEscapeDelayMilliseconds = 25;
constexpr unsigned char kBackspace = 8;
constexpr unsigned char kRepaint = 12;  // Ctrl-L
constexpr unsigned char kEnter = 13;
constexpr unsigned char kEscape = 27;

// What the signal handler needs to give the terminal back. A handler is handed no
// object, so this one record lives at file scope: it is filled while the terminal
// is taken over and read only by the handler, which uses async-signal-safe calls.
struct SignalRestore {
  termios shellMode{};
  volatile std::sig_atomic_t haveShellMode = 0;
  std::array<char, 512> sequence{};
  volatile std::sig_atomic_t sequenceLength = 0;
};
SignalRestore signalRestore;

// Run by the signal handler once the files are written out.
void restoreTerminalOnSignal(void*) {
  writeAllTo(STDOUT_FILENO,
             std::string_view(signalRestore.sequence.data(),
                              static_cast<std::size_t>(signalRestore.sequenceLength)));
  if (signalRestore.haveShellMode) ::tcsetattr(STDIN_FILENO, TCSANOW, &signalRestore.shellMode);
}

// The capability strings that undo what ncurses set up, joined for the handler.
void prepareSignalRestore() {
  std::string sequence;
  // sgr0: attributes and colours off; cnorm: cursor visible; rmkx: keypad back in
  // normal mode; rmcup: leave the full-screen buffer for the shell's screen.
  for (const char* capability : {"sgr0", "cnorm", "rmkx", "rmcup"}) {
    const char* text = tigetstr(capability);
    if (text != nullptr && text != reinterpret_cast<char*>(-1)) sequence += text;
  }
  const std::size_t length = std::min(sequence.size(), signalRestore.sequence.size());
  std::memcpy(signalRestore.sequence.data(), sequence.data(), length);
  signalRestore.sequenceLength = static_cast<std::sig_atomic_t>(length);
}

// ncursesw reads and writes characters in the locale's encoding. Without a
// locale (LANG unset) that is 7-bit ASCII, so take UTF-8, which terminals speak.
void useLocaleCharacters() {
  std::setlocale(LC_CTYPE, "");
  const std::string_view codeset = nl_langinfo(CODESET);
  if (codeset == "ANSI_X3.4-1968" || codeset == "ASCII") std::setlocale(LC_CTYPE, "C.UTF-8");
}

std::string terminalType() {
  const char* term = std::getenv("TERM");
  return term != nullptr ? term : "";
}

// cup: move the cursor to a row and column. Without it (dumb) the screen cannot be
// shown; the caller writes it as plain text instead.
bool canPlaceTheCursor() {
  const char* cup = tigetstr("cup");
  return cup != nullptr && cup != reinterpret_cast<char*>(-1);
}

struct Look {
  attr_t attributes = A_NORMAL;
  short pair = 0;
};

std::vector<std::string> wrapWords(std::string_view text, std::size_t width) {
  std::vector<std::string> lines(1);
  while (!text.empty()) {
    const std::size_t end = std::min(text.find(' '), text.size());
    const std::string_view word = text.substr(0, end);
    if (!lines.back().empty() && lines.back().size() + 1 + word.size() > width)
      lines.emplace_back();
    if (!lines.back().empty()) lines.back() += ' ';
    lines.back() += word;
    text.remove_prefix(std::min(end + 1, text.size()));
  }
  return lines;
}

}  // namespace

// The terminal as ncurses holds it, with the signal handlers that restore it.
class TerminalConsole::Session {
 public:
  Session() {
    useLocaleCharacters();
    signalRestore.haveShellMode = ::tcgetattr(STDIN_FILENO, &signalRestore.shellMode) == 0;
    termios outputMode{};
    const bool haveOutputMode = ::tcgetattr(STDOUT_FILENO, &outputMode) == 0;
    // Handlers first: ncurses then leaves SIGINT and SIGTERM to them.
    installSignalExit();
    screen_ = newterm(nullptr, stdout, stdin);
    if (screen_ == nullptr) {
      const std::string type = terminalType();
      throw std::runtime_error(type.empty() ? "no terminal type is set (TERM)"
                                            : "the terminal type '" + type + "' is unknown");
    }
    if (!canPlaceTheCursor()) {
      // Nothing was sent to the terminal yet; newterm has turned off its echo and
      // line-feed mapping, which the plain-text screen needs back.
      delscreen(screen_);
      if (haveOutputMode) ::tcsetattr(STDOUT_FILENO, TCSANOW, &outputMode);
      throw std::runtime_error("the terminal type '" + terminalType() +
                               "' cannot place the cursor");
    }
    set_term(screen_);
    cbreak();  // keys one by one; Ctrl-C still raises SIGINT
    noecho();
    nonl();
    keypad(stdscr, TRUE);  // cursor and function keys arrive as one key code each
    set_escdelay(kEscapeDelayMilliseconds);
    setUpColours();
    prepareSignalRestore();
  }

  ~Session() {
    endwin();
    delscreen(screen_);
    signalRestore.sequenceLength = 0;
  }

  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  const Look& lookOf(Colour colour) const {
    switch (colour) {
      case Colour::Highlight:
        return highlight_;
      case Colour::Black:
        return black_;
      case Colour::Normal:
        break;
    }
    return normal_;
  }

 private:
  void setUpColours() {
    if (!has_colors()) {
      highlight_.attributes = A_BOLD;
      black_.attributes = A_INVIS;
      return;
    }
    start_color();
    const bool sixteen = COLORS >= 16;
    init_pair(1, COLOR_WHITE, COLOR_BLACK);
    // Colour 15 is bright white: colour 8 + 7 where the terminal has 16 colours,
    // else bold white, which such terminals show bright.
    init_pair(2, sixteen ? COLOR_WHITE + 8 : COLOR_WHITE, COLOR_BLACK);
    init_pair(3, COLOR_BLACK, COLOR_BLACK);
    normal_ = {A_NORMAL, 1};
    highlight_ = {sixteen ? A_NORMAL : A_BOLD, 2};
    black_ = {A_NORMAL, 3};
  }

  SCREEN* screen_ = nullptr;
  Look normal_, highlight_, black_;
  ExitWork restoreOnSignal_{ExitStage::Terminal, restoreTerminalOnSignal, nullptr};
};

LineEditor::LineEditor(Screen& screen)
    : screen_(screen),
      startColumn_(screen.column()),
      startRow_(screen.row() + screen.scrolledRows()) {}

bool LineEditor::take(const Key& key) {
  if (!key.ch) return false;
  const unsigned char c = *key.ch;
  if (c == kEnter || c == '\n') {
    screen_.endLine();
    return true;
  }
  if (c == kBackspace) {
    eraseLast();
  } else if (c == kEscape) {
    while (!text_.empty()) eraseLast();
  } else if (c >= ' ') {
    text_ += static_cast<char>(c);
    screen_.write(std::string_view(&text_.back(), 1));
  }
  return false;
}

void LineEditor::eraseLast() {
  if (text_.empty()) return;
  text_.pop_back();
  const bool onStartRow = screen_.row() + screen_.scrolledRows() == startRow_;
  screen_.backspace(onStartRow ? startColumn_ : 0);
}

Key keyOfTypedCharacter(char32_t character) {
  if (character == 0x7F) return Key::of(kBackspace);
  if (character < 0x80) return Key::of(static_cast<unsigned char>(character));
  return Key::of(unicodeToCp437(character));
}

namespace {
Key keyOfKeyCode(std::uint32_t code) {
  if (code == KEY_BACKSPACE) return Key::of(kBackspace);
  if (code == KEY_ENTER) return Key::of(kEnter);
  return Key::none();
}
}  // namespace

bool terminalFits(int rows, int columns) {
  return rows >= Screen::kRows - 1 && columns >= Screen::kColumns;
}

int firstShownRow(int terminalRows, int cursorRow) {
  return terminalRows < Screen::kRows && cursorRow == Screen::kRows ? 2 : 1;
}

TerminalConsole::TerminalConsole() : session_(std::make_unique<Session>()) {
  screen_.onActivity([this] { paintIfDue(); });
  paint();
}

TerminalConsole::~TerminalConsole() {
  screen_.onActivity(nullptr);
}

Key TerminalConsole::readKey() {
  const TypedKey typed = nextTypedKey();
  return typed.isKeyCode ? keyOfKeyCode(typed.code) : keyOfTypedCharacter(typed.code);
}

std::string TerminalConsole::readLine() {
  LineEditor editor(screen_);
  while (!editor.take(readKey())) {
  }
  return editor.text();
}

void TerminalConsole::showProgress(std::string_view line, bool finished) {
  if (!fits()) return;
  if (finished) {
    paint();  // the screen's own last row comes back
    return;
  }
  std::string shown(line.substr(0, static_cast<std::size_t>(Screen::kColumns)));
  shown.resize(Screen::kColumns, ' ');
  attron(A_REVERSE);
  mvaddnstr(LINES - 1, 0, shown.c_str(), COLS);
  attroff(A_REVERSE);
  refresh();
}

void TerminalConsole::present() {
  if (screen_.version() != paintedVersion_ || repaintAll_) paint();
}

TerminalConsole::TypedKey TerminalConsole::nextTypedKey() {
  for (;;) {
    present();
    wint_t code = 0;
    errno = 0;
    const int result = get_wch(&code);
    TypedKey key;
    if (result == KEY_CODE_YES && code == KEY_RESIZE) {
      noteResize();
      continue;
    } else if (result == KEY_CODE_YES) {
      key = {true, static_cast<std::uint32_t>(code)};
    } else if (result == OK && code == kEscape) {
      key = afterEscape();
    } else if (result == OK) {
      key = {false, static_cast<std::uint32_t>(code)};
    } else if (errno != EINTR) {
      throw EndOfInput();  // the terminal is gone
    } else {
      continue;
    }
    // A key typed under the size notice would act on a screen the user cannot see.
    if (!fits()) continue;
    if (!key.isKeyCode && key.code == kRepaint) {
      repaintAll_ = true;
      continue;
    }
    return key;
  }
}

bool TerminalConsole::fits() const {
  return terminalFits(LINES, COLS);
}

// Keys still waiting from the time of the notice are dropped with it.
void TerminalConsole::noteResize() {
  repaintAll_ = true;
  if (tooSmall_ && fits()) flushinp();
  tooSmall_ = !fits();
}

// ncurses has already waited for the rest of every sequence it knows. What still
// follows "ESC [" or "ESC O" belongs to a key it does not know: it is swallowed
// whole, so that its letters never act as keys. Esc before anything else is Esc.
TerminalConsole::TypedKey TerminalConsole::afterEscape() {
  timeout(0);
  wint_t next = 0;
  const int result = get_wch(&next);
  const bool sequence = result == OK && (next == '[' || next == 'O');
  if (sequence) {
    const bool controlSequence = next == '[';
    // A control sequence runs up to its final byte, 0x40 to 0x7E; "ESC O" has one.
    while (get_wch(&next) == OK && controlSequence && !(next >= 0x40 && next <= 0x7E)) {
    }
  } else if (result == OK) {
    unget_wch(static_cast<wchar_t>(next));
  } else if (result == KEY_CODE_YES) {
    ungetch(static_cast<int>(next));
  }
  timeout(-1);
  return sequence ? TypedKey{true, 0} : TypedKey{false, kEscape};
}

void TerminalConsole::paintIfDue() {
  if (std::chrono::steady_clock::now() - lastPaint_ >= kFrameInterval) paint();
}

void TerminalConsole::paint() {
  lastPaint_ = std::chrono::steady_clock::now();
  paintedVersion_ = screen_.version();
  if (repaintAll_) {
    erase();
    clearok(curscr, TRUE);  // the terminal may hold anything after a resize
    repaintAll_ = false;
  }
  if (!fits()) {
    tooSmall_ = true;
    paintSizeNotice();
  } else {
    paintCells();
  }
  refresh();
}

void TerminalConsole::paintSizeNotice() {
  erase();
  curs_set(0);
  const std::string notice = "kelbra needs a terminal of 80 columns and 24 rows; this one is " +
                             std::to_string(COLS) + "x" + std::to_string(LINES) +
                             ". Please enlarge it.";
  const auto lines = wrapWords(notice, static_cast<std::size_t>(std::max(COLS, 1)));
  for (std::size_t i = 0; i < lines.size() && static_cast<int>(i) < LINES; ++i) {
    mvaddnstr(static_cast<int>(i), 0, lines[i].c_str(), COLS);
  }
  repaintAll_ = true;  // the screen comes back whole once the terminal is large enough
}

// On a terminal of 24 rows the view follows the cursor onto row 25.
void TerminalConsole::paintCells() {
  const int first = firstShownRow(LINES, screen_.row());
  const int last = std::min(Screen::kRows, first + LINES - 1);
  for (int row = first; row <= last; ++row) {
    const Screen::Row& cells = screen_.rowCells(row);
    for (int column = 1; column <= Screen::kColumns; ++column) {
      const Cell& cell = cells[column - 1];
      const Look& look = session_->lookOf(cell.fg);
      const wchar_t glyph[2] = {static_cast<wchar_t>(cp437ToUnicode(cell.ch)), L'\0'};
      cchar_t shown;
      setcchar(&shown, glyph, look.attributes, look.pair, nullptr);
      mvadd_wch(row - first, column - 1, &shown);
    }
  }
  curs_set(1);
  move(screen_.row() - first, screen_.column() - 1);
}

}  // namespace kelbra
