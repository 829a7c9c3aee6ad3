// Packed dates: every four bytes decode and format under any last year shown,
// the text empty or beginning with a blank, appended the same as formatted.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "paf/packed_date.h"

using namespace kelbra;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 5) return 0;
  // The last year shown, from the fifth byte: years around the data's own.
  const int lastYearShown = 1900 + data[4];
  const DateBytes bytes{data[0], data[1], data[2], data[3]};
  const PackedDate date = decodePackedDate(bytes);
  if (date.month < 0 || date.month > 31 || date.day < 0 || date.day > 31) std::abort();
  const std::string text = formatPafDate(bytes, lastYearShown);
  if (!text.empty() && text.front() != ' ') std::abort();
  std::string appended = "x";
  appendPafDate(appended, bytes, lastYearShown);
  if (appended != "x" + text) std::abort();
  return 0;
}
