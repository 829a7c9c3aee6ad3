#include "platform/console.h"

namespace kelbra {

int waitForKey(Console& console, std::string_view keyString) {
  for (;;) {
    const Key key = console.readKey();
    if (!key.ch) continue;
    const auto position = keyString.find(static_cast<char>(*key.ch));
    if (position != std::string_view::npos) return static_cast<int>(position) + 1;
  }
}

int waitForChoice(Console& console, std::string_view keyString) {
  return (waitForKey(console, keyString) + 1) / 2;
}

void waitForAnyKey(Console& console) {
  console.readKey();
}

}  // namespace kelbra
