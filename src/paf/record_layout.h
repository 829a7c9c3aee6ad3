#pragma once

#include <cstddef>

// Where each field of the three PAF records lies: 1-based byte positions, as in
// the layout tables of the database's documentation. kelbra reads the records
// through these and kelbra-import writes them through these; nothing else
// spells a position out.
namespace kelbra::layout {

// INDIV2.DAT: an individual (RIN r is record r + 1).
namespace individual {
inline constexpr std::size_t kLength = 92;
inline constexpr std::size_t kSurname = 1;           // int16 name number
inline constexpr std::size_t kFirstGivenName = 3;    // int16 name number
inline constexpr std::size_t kSecondGivenName = 5;   // int16 name number
inline constexpr std::size_t kSex = 11;              // "M" or "F"
inline constexpr std::size_t kBirthDate = 12;        // packed date
inline constexpr std::size_t kBirthPlace = 16;       // three int16 name numbers
inline constexpr std::size_t kSecondDate = 24;       // packed date, no chart shows it
inline constexpr std::size_t kDeathDate = 36;        // packed date
inline constexpr std::size_t kDeathPlace = 40;       // three int16 name numbers
inline constexpr std::size_t kOwnMarriage = 77;      // int16 MRIN, as husband or wife
inline constexpr std::size_t kParentsMarriage = 79;  // int16 MRIN, as a child
}  // namespace individual

// MARR2.DAT: a marriage (MRIN m is record m + 1).
namespace marriage {
inline constexpr std::size_t kLength = 28;
inline constexpr std::size_t kHusband = 1;  // RIN, read unsigned
inline constexpr std::size_t kWife = 3;     // RIN, read unsigned
inline constexpr std::size_t kDate = 7;     // packed date
inline constexpr std::size_t kPlace = 11;   // three int16 name numbers
}  // namespace marriage

// NAME2.DAT: a name piece and a node of the name tree (name number k is record k + 1).
namespace name {
inline constexpr std::size_t kLength = 21;
inline constexpr std::size_t kLowerLink = 1;  // int16 name number
inline constexpr std::size_t kText = 3;
inline constexpr std::size_t kTextWidth = 17;
inline constexpr std::size_t kHigherLink = 20;  // int16 name number
}  // namespace name

// A place is three name numbers in a row, the first level first.
inline constexpr std::size_t kPlaceLevels = 3;
inline constexpr std::size_t placeLevelAt(std::size_t place, int level) {
  return place + 2 * static_cast<std::size_t>(level - 1);
}

// The header records (record 1): the highest RIN or MRIN as decimal text at
// bytes 2-11; the names header's number from byte 2 to its end.
namespace header {
inline constexpr std::size_t kCount = 2;
inline constexpr std::size_t kCountWidth = 10;
inline constexpr std::size_t kNamesCountWidth = 20;
}  // namespace header

}  // namespace kelbra::layout
