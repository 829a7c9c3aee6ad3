#pragma once

#include <string>

#include "paf/byte_fields.h"

namespace kelbra {

// The qualifier of a packed date, by the code the database stores for it.
enum class DateQualifier { Before = 0, About = 1, Exact = 2, After = 3 };

// The fields of a packed date, read big-endian from its four stored bytes: year
// 12 bits, month 5, day 5, qualifier 2, second-year offset 8.
struct PackedDate {
  int year = 0;   // 0: no date
  int month = 0;  // 0: no month; 1-12
  int day = 0;    // 0: no day
  DateQualifier qualifier = DateQualifier::Exact;
  int offset = 0;  // second year = year + offset; 0: none
};

PackedDate decodePackedDate(const DateBytes& bytes);
// The four stored bytes; each field is cut to its width.
DateBytes encodePackedDate(const PackedDate& date);

// The date text: empty, or beginning with a blank (" Abt  12 Jun 1850/1851").
// Year 0 and the years after lastYearShown (the current year: later ones are no
// plausible data) give the empty text.
std::string formatPafDate(const DateBytes& bytes, int lastYearShown);
// The same text added to the end of text.
void appendPafDate(std::string& text, const DateBytes& bytes, int lastYearShown);

}  // namespace kelbra
