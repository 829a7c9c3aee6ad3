#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/screen.h"

namespace kelbra {

// One key press. Cursor, function and other keys without a character carry none.
struct Key {
  std::optional<unsigned char> ch;  // code page 437 byte; Esc alone is 27
  static Key of(unsigned char c) { return Key{c}; }
  static Key none() { return Key{}; }
  bool is(char c) const { return ch && *ch == static_cast<unsigned char>(c); }
};

// The keyboard and the screen. Everything the program shows is drawn on screen();
// a backend shows the model to the user.
class Console {
 public:
  virtual ~Console() = default;

  Screen& screen() { return screen_; }
  const Screen& screen() const { return screen_; }

  // Reads one key without echo. Throws EndOfInput when input has run out.
  virtual Key readKey() = 0;
  // Reads keys until one whose character occurs in keyString and returns it; the
  // keys before it are ignored. A backend may pass over ignored input in blocks.
  virtual Key readKeyOf(std::string_view keyString);
  // Reads one line up to Enter, echoed at the cursor in the colour in force; the
  // cursor then stands at the start of the next line. Throws EndOfInput.
  virtual std::string readLine() = 0;
  // Shows pending output now (before a long pause, at program end).
  virtual void present() {}
  // A line that tells how a long piece of work goes, shown over the screen and
  // rewritten in place; `finished` takes it away (or leaves its last state where
  // it cannot be rewritten). The screen model is not touched.
  virtual void showProgress(std::string_view /*line*/, bool /*finished*/) {}

 protected:
  Screen screen_;
};

// Waits until one of the letters (upper case: "DAQ") is pressed in either case and
// returns the letter pressed, upper case; every other key is ignored.
char waitForLetter(Console& console, std::string_view letters);
// Waits for any key at all, keys without a character included.
void waitForAnyKey(Console& console);

}  // namespace kelbra
