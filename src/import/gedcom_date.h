#pragma once

#include <optional>
#include <string_view>

#include "import/import_losses.h"
#include "paf/byte_fields.h"
#include "paf/packed_date.h"

namespace kelbra::import {

// A GEDCOM date read for the database. `date` is empty when the text holds no
// date the database can store; `losses` says what was not kept.
struct DateReading {
  std::optional<PackedDate> date;
  LossSet losses;
};

// Reads "12 MAR 1850", "MAR 1850", "1850"; ABT, EST and CAL as about, BEF as
// before, AFT as after; "BET x AND y", "FROM x TO y" and "FROM x" as after x,
// "TO y" as before y; INT and a phrase in parentheses keep the date; a dual year
// ("1710/11", "1710/1711") sets the second-year offset. Gregorian and Julian
// dates are read as written; other calendars are left out.
// Texts in the forms most files hold throughout ("12 MAR 1850", "MAR 1850",
// "1850", perhaps after a Gregorian or Julian calendar, with a dual year, after
// ABT, BEF or AFT, or as "BET date AND ...": capitals and single blanks) are read
// without taking them into words; every other text as readGedcomDateByWords reads
// it, which gives the same for those forms.
DateReading readGedcomDate(std::string_view text);

// Reads any text word by word, upper-cased: the way for every form.
DateReading readGedcomDateByWords(std::string_view text);

}  // namespace kelbra::import
