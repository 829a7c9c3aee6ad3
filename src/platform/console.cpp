#include "platform/console.h"

#include <string>

namespace kelbra {

namespace {

// Only the ASCII letters have a case here: a code page 437 letter is a key of its own.
char upperCaseLetter(unsigned char key) {
  return static_cast<char>(key >= 'a' && key <= 'z' ? key - ('a' - 'A') : key);
}

char lowerCaseLetter(char letter) {
  return letter >= 'A' && letter <= 'Z' ? static_cast<char>(letter + ('a' - 'A')) : letter;
}

}  // namespace

Key Console::readKeyOf(std::string_view keyString) {
  for (;;) {
    const Key key = readKey();
    if (key.ch && keyString.find(static_cast<char>(*key.ch)) != std::string_view::npos) return key;
  }
}

char waitForLetter(Console& console, std::string_view letters) {
  std::string keys;
  for (const char letter : letters) {
    keys += letter;
    keys += lowerCaseLetter(letter);
  }
  return upperCaseLetter(*console.readKeyOf(keys).ch);
}

void waitForAnyKey(Console& console) {
  console.readKey();
}

}  // namespace kelbra
