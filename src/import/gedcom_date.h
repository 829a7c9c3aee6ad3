#pragma once

#include <optional>
#include <string_view>

#include "import/import_losses.h"
#include "paf/byte_fields.h"
#include "paf/packed_date.h"

namespace kelbra::import {

// The qualifier codes of a packed date.
inline constexpr int kBefore = 0;
inline constexpr int kAbout = 1;
inline constexpr int kExact = 2;
inline constexpr int kAfter = 3;

// A GEDCOM date read for the database. `date` is empty when the text holds no
// date the database can store; `losses` says what was not kept.
struct DateReading {
  std::optional<PackedDate> date;
  Losses losses;
};

// Reads "12 MAR 1850", "MAR 1850", "1850"; ABT, EST and CAL as about, BEF as
// before, AFT as after; "BET x AND y", "FROM x TO y" and "FROM x" as after x,
// "TO y" as before y; INT and a phrase in parentheses keep the date; a dual year
// ("1710/11", "1710/1711") sets the second-year offset. Gregorian and Julian
// dates are read as written; other calendars are left out.
DateReading readGedcomDate(std::string_view text);

// The four bytes of a packed date, big-endian: year 12 bits, month 5, day 5,
// qualifier 2, second-year offset 8.
DateBytes encodePackedDate(const PackedDate& date);

}  // namespace kelbra::import
