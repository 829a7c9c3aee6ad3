#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "print/line_printer.h"

namespace kelbra {

// The fonts cairo makes for a set of characters, as the pages written as text
// use them: cairo draws each character once on a page of its own, and the
// objects of its fonts and the code of each byte in them are read back from it.
struct EmbeddedFont {
  struct Object {
    int number = 0;
    std::string text;  // "N 0 obj ... endobj", as cairo wrote it
  };
  std::vector<Object> objects;     // the fonts and all they refer to
  std::string fonts;               // the resources' /Font dictionary
  std::vector<std::string> names;  // each font's name there, "/f-0-0"
  static constexpr std::uint8_t kNoFont = 255;
  std::array<std::uint8_t, 256> fontOf{};  // index into names; kNoFont for one not drawn
  std::array<std::string, 256> code;       // in its font, as a literal string writes it
  int firstFree = 0;                       // the first object number after cairo's
  double advance = 0.6;                    // width of a character, in em
};

// The fonts of a one-page PDF on which cairo drew the bytes of `drawn` in order;
// nullopt when it is not written as expected.
std::optional<EmbeddedFont> readEmbeddedFont(std::string_view pdf, const PrintedBytes& drawn);

}  // namespace kelbra
