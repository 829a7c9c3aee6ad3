#include "platform/console.h"

namespace kelbra {

Key Console::readKeyOf(std::string_view keyString) {
  for (;;) {
    const Key key = readKey();
    if (key.ch && keyString.find(static_cast<char>(*key.ch)) != std::string_view::npos) return key;
  }
}

int waitForKey(Console& console, std::string_view keyString) {
  const Key key = console.readKeyOf(keyString);
  return static_cast<int>(keyString.find(static_cast<char>(*key.ch))) + 1;
}

int waitForChoice(Console& console, std::string_view keyString) {
  return (waitForKey(console, keyString) + 1) / 2;
}

void waitForAnyKey(Console& console) {
  console.readKey();
}

}  // namespace kelbra
