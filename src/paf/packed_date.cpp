#include "paf/packed_date.h"

#include <array>
#include <charconv>
#include <string_view>

namespace kelbra {

namespace {

constexpr std::array<std::string_view, 13> kMonths = {"",     " Jan", " Feb", " Mar", " Apr",
                                                      " May", " Jun", " Jul", " Aug", " Sep",
                                                      " Oct", " Nov", " Dec"};
constexpr std::array<std::string_view, 4> kQualifiers = {" Bef ", " Abt ", "", " Aft "};

// Months 13 to 31 name no month: they are shown like month 0, without a name.
std::string_view monthText(int month) {
  return month < 13 ? kMonths[month] : "";
}

void appendSeparatedNumber(std::string& text, char separator, int number) {
  char digits[16];
  const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
  text += separator;
  text.append(digits, end);
}

}  // namespace

PackedDate decodePackedDate(const DateBytes& b) {
  const std::uint32_t v = (std::uint32_t{b[0]} << 24) | (std::uint32_t{b[1]} << 16) |
                          (std::uint32_t{b[2]} << 8) | std::uint32_t{b[3]};
  return PackedDate{static_cast<int>(v >> 20), static_cast<int>((v >> 15) & 0x1F),
                    static_cast<int>((v >> 10) & 0x1F), static_cast<DateQualifier>((v >> 8) & 0x3),
                    static_cast<int>(v & 0xFF)};
}

DateBytes encodePackedDate(const PackedDate& date) {
  const std::uint32_t v = (static_cast<std::uint32_t>(date.year & 0xFFF) << 20) |
                          (static_cast<std::uint32_t>(date.month & 0x1F) << 15) |
                          (static_cast<std::uint32_t>(date.day & 0x1F) << 10) |
                          (static_cast<std::uint32_t>(date.qualifier) << 8) |
                          static_cast<std::uint32_t>(date.offset & 0xFF);
  return {static_cast<std::uint8_t>(v >> 24), static_cast<std::uint8_t>(v >> 16),
          static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v)};
}

void appendPafDate(std::string& text, const DateBytes& bytes, int lastYearShown) {
  const PackedDate date = decodePackedDate(bytes);
  if (date.year == 0 || date.year > lastYearShown) return;
  text += kQualifiers[static_cast<std::size_t>(date.qualifier)];
  if (date.day != 0) appendSeparatedNumber(text, ' ', date.day);
  text += monthText(date.month);
  appendSeparatedNumber(text, ' ', date.year);
  if (date.offset != 0) appendSeparatedNumber(text, '/', date.year + date.offset);
}

std::string formatPafDate(const DateBytes& bytes, int lastYearShown) {
  std::string text;
  appendPafDate(text, bytes, lastYearShown);
  return text;
}

}  // namespace kelbra
