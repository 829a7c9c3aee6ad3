/*
 * Converts dates between four packed bytes and PackedDate, and prints them. decodePackedDate and
 * encodePackedDate use the same shifts and must change together. appendPafDate decodes, builds the
 * text in a local buffer and appends it in one step.
 */
#include "paf/packed_date.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <string_view>

namespace kelbra {

namespace {

// Each name carries its own leading blank, so a part left out leaves no gap.
constexpr std::array<std::string_view, 13> kMonths = {"",     " Jan", " Feb", " Mar", " Apr",
                                                      " May", " Jun", " Jul", " Aug", " Sep",
                                                      " Oct", " Nov", " Dec"};
// Indexed by the qualifier's stored code; an exact date adds nothing.
constexpr std::array<std::string_view, 4> kQualifiers = {" Bef ", " Abt ", "", " Aft "};

// Months 13 to 31 name no month: they are shown like month 0, without a name.
std::string_view monthText(int month) {
  return month < 13 ? kMonths[month] : "";
}

// The longest date text, " Abt 31 Dec 4095/4350", with room for the widest number
// any field could write.
constexpr std::size_t kDateRoom = 40;
// Fits a sign and the ten digits of a 32-bit int.
constexpr std::size_t kNumberRoom = 11;

char* putText(char* out, std::string_view text) {
  return std::copy(text.begin(), text.end(), out);
}

char* putSeparatedNumber(char* out, char separator, int number) {
  *out++ = separator;
  // No terminating zero is written; the returned end is the only mark of the length.
  return std::to_chars(out, out + kNumberRoom, number).ptr;
}

}  // namespace

PackedDate decodePackedDate(const DateBytes& b) {
  // Widened before shifting, so the top byte cannot reach a sign bit. Bytes 73 A3 32 01 (hex) give
  // 12 Jun 1850, exact, offset 1.
  const std::uint32_t v = (std::uint32_t{b[0]} << 24) | (std::uint32_t{b[1]} << 16) |
                          (std::uint32_t{b[2]} << 8) | std::uint32_t{b[3]};
  return PackedDate{static_cast<int>(v >> 20), static_cast<int>((v >> 15) & 0x1F),
                    static_cast<int>((v >> 10) & 0x1F), static_cast<DateQualifier>((v >> 8) & 0x3),
                    static_cast<int>(v & 0xFF)};
}

DateBytes encodePackedDate(const PackedDate& date) {
  // Masked before shifting, so an oversized value cannot spill into its neighbour: year 4096 is
  // stored as 0, no date.
  const std::uint32_t v = (static_cast<std::uint32_t>(date.year & 0xFFF) << 20) |
                          (static_cast<std::uint32_t>(date.month & 0x1F) << 15) |
                          (static_cast<std::uint32_t>(date.day & 0x1F) << 10) |
                          (static_cast<std::uint32_t>(date.qualifier) << 8) |
                          static_cast<std::uint32_t>(date.offset & 0xFF);
  return {static_cast<std::uint8_t>(v >> 24), static_cast<std::uint8_t>(v >> 16),
          static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v)};
}

// Made in place and appended at once: three dates of every person of a chart come here.
void appendPafDate(std::string& text, const DateBytes& bytes, int lastYearShown) {
  const PackedDate date = decodePackedDate(bytes);
  // The same test as in dateOrder, so a date sorted as undated also shows no text, even if it has
  // a day or month.
  if (date.year == 0 || date.year > lastYearShown) return;
  char made[kDateRoom];
  char* end = putText(made, kQualifiers[static_cast<std::size_t>(date.qualifier)]);
  if (date.day != 0) end = putSeparatedNumber(end, ' ', date.day);
  end = putText(end, monthText(date.month));
  end = putSeparatedNumber(end, ' ', date.year);
  // The second year is written in full and is not held to lastYearShown.
  if (date.offset != 0) end = putSeparatedNumber(end, '/', date.year + date.offset);
  text.append(made, end);
}

std::string formatPafDate(const DateBytes& bytes, int lastYearShown) {
  std::string text;
  appendPafDate(text, bytes, lastYearShown);
  return text;
}

}  // namespace kelbra
