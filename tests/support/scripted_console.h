#pragma once

#include <deque>
#include <string>
#include <variant>

#include "platform/console.h"

namespace kelbra::testing {

// A console whose keys and lines come from a script. Running out of script throws
// EndOfInput, which the scenario harness reports as a test failure with the screen.
class ScriptedConsole : public Console {
 public:
  // Each character is one key press.
  ScriptedConsole& keys(std::string_view characters);
  // A key without a character (a cursor or function key).
  ScriptedConsole& specialKey();
  ScriptedConsole& line(std::string_view text);

  Key readKey() override;
  std::string readLine() override;

  bool ranOut() const { return ranOut_; }
  std::size_t pending() const { return script_.size(); }

 private:
  struct Line {
    std::string text;
  };
  [[noreturn]] void runOut(const char* wanted);

  std::deque<std::variant<Key, Line>> script_;
  bool ranOut_ = false;
};

}  // namespace kelbra::testing
