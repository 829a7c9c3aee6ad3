/*
 * Turns printer bytes into readable text, one byte at a time except for the CR LF pair.
 */
#include "support/recording_printer.h"

#include <cstdio>

namespace kelbra::testing {

std::string spellOutPrinterBytes(std::string_view bytes) {
  std::string out;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
      out += "<CR><LF>\n";
      ++i;
    } else if (c == 27) {
      out += "<ESC>";
    } else if (c == 12) {
      out += "<FF>";
    } else if (c < 32 || c >= 127 || c == '<') {
      // A literal less-than sign is spelled as hex 3C too, so it cannot be taken for the start of
      // a spelled-out byte.
      char spelled[8];
      std::snprintf(spelled, sizeof spelled, "<%02X>", c);
      out += spelled;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

}  // namespace kelbra::testing
