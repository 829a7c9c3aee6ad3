/*
 * Plays the user from a queue of keys and lines. A test fills the queue in order through calls
 * that can be chained, and the program takes items from the front with readKey() and readLine(). A
 * read that finds the queue empty or the wrong kind of item in front fails the test and throws
 * EndOfInput, which ends the run.
 */
#include "support/scripted_console.h"

#include <gtest/gtest.h>

#include "platform/failure.h"
#include "support/screen_grid.h"

namespace kelbra::testing {

ScriptedConsole& ScriptedConsole::keys(std::string_view characters) {
  for (char c : characters) script_.emplace_back(Key::of(static_cast<unsigned char>(c)));
  return *this;
}

ScriptedConsole& ScriptedConsole::specialKey() {
  script_.emplace_back(Key::none());
  return *this;
}

ScriptedConsole& ScriptedConsole::line(std::string_view text) {
  script_.emplace_back(Line{std::string(text)});
  return *this;
}

// Does not return: the throw keeps both readers from touching the front of an empty script.
void ScriptedConsole::runOut(const char* wanted) {
  ranOut_ = true;
  ADD_FAILURE() << "the program waited for " << wanted << " with the script used up; screen:\n"
                << renderScreen(screen_);
  throw EndOfInput();
}

Key ScriptedConsole::readKey() {
  if (script_.empty()) runOut("a key");
  if (auto* line = std::get_if<Line>(&script_.front())) {
    ADD_FAILURE() << "the program waited for a key but the script has the line \"" << line->text
                  << "\"; screen:\n"
                  << renderScreen(screen_);
    throw EndOfInput();
  }
  const Key key = std::get<Key>(script_.front());
  script_.pop_front();
  return key;
}

std::string ScriptedConsole::readLine() {
  if (script_.empty()) runOut("a line");
  auto* line = std::get_if<Line>(&script_.front());
  if (!line) {
    ADD_FAILURE() << "the program waited for a line but the script has a key; screen:\n"
                  << renderScreen(screen_);
    throw EndOfInput();
  }
  std::string text = std::move(line->text);
  script_.pop_front();
  // Echoes the answer as if typed, so later screens show it.
  screen_.write(text);
  screen_.endLine();
  return text;
}

}  // namespace kelbra::testing
