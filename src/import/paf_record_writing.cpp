/*
 * Lays out individuals, marriages, names and header records as bytes at the positions given by the
 * record layout. The record functions put each field at its own place, so the order of their calls
 * does not matter, while a header is blanked first and then given its count. Positions count from
 * 1 throughout.
 */
#include "import/paf_record_writing.h"

#include <span>
#include <string>

namespace kelbra::import {

namespace {

// Levels count from 1 in the layout but from 0 in the array. All are written, so a level without a
// name is stored as 0.
void putPlace(std::span<std::uint8_t> record, std::size_t position,
              const std::array<int, layout::kPlaceLevels>& levels) {
  for (int level = 1; level <= static_cast<int>(levels.size()); ++level) {
    putInt16At(record, layout::placeLevelAt(position, level), levels[level - 1]);
  }
}

// For 42 in a width of 10, eight blanks come first. A number longer than the width is returned
// whole; the test keeps the unsigned subtraction from wrapping around.
std::string rightAligned(int number, std::size_t width) {
  std::string text = std::to_string(number);
  return std::string(width > text.size() ? width - text.size() : 0, ' ') + text;
}

// A header is blank but for its count.
template <typename Record>
Record headerWith(std::string_view count, std::size_t width) {
  Record record;
  // Blanks the whole record, so it must come before the count, which it would otherwise erase.
  putTextAt(record.bytes, 1, Record::kLength, "");
  putTextAt(record.bytes, layout::header::kCount, width, count);
  return record;
}

}  // namespace

IndividualRecord individualRecordOf(const PersonFields& fields) {
  namespace at = layout::individual;
  IndividualRecord record;
  putInt16At(record.bytes, at::kSurname, fields.surname);
  putInt16At(record.bytes, at::kFirstGivenName, fields.given1);
  putInt16At(record.bytes, at::kSecondGivenName, fields.given2);
  // Stored directly as one character, hence the step from a position counted from 1 to an index
  // from 0.
  record.bytes[at::kSex - 1] = static_cast<std::uint8_t>(fields.sex);
  putDateAt(record.bytes, at::kBirthDate, fields.birth);
  putPlace(record.bytes, at::kBirthPlace, fields.birthPlace);
  putDateAt(record.bytes, at::kSecondDate, fields.christening);
  putDateAt(record.bytes, at::kDeathDate, fields.death);
  putPlace(record.bytes, at::kDeathPlace, fields.deathPlace);
  putInt16At(record.bytes, at::kOwnMarriage, fields.ownMarriage);
  putInt16At(record.bytes, at::kParentsMarriage, fields.parentsMarriage);
  return record;
}

MarriageRecord marriageRecordOf(const MarriageFields& fields) {
  namespace at = layout::marriage;
  MarriageRecord record;
  putInt16At(record.bytes, at::kHusband, fields.husband);
  putInt16At(record.bytes, at::kWife, fields.wife);
  putDateAt(record.bytes, at::kDate, fields.date);
  putPlace(record.bytes, at::kPlace, fields.place);
  return record;
}

// The piece should fit in kTextWidth bytes; the name resolver cuts its pieces to that width before
// they enter the table.
NameRecord nameRecordOf(std::string_view piece, int lowerLink, int higherLink) {
  namespace at = layout::name;
  NameRecord record;
  putInt16At(record.bytes, at::kLowerLink, lowerLink);
  putTextAt(record.bytes, at::kText, at::kTextWidth, piece);
  putInt16At(record.bytes, at::kHigherLink, higherLink);
  return record;
}

// The count is padded to its full width here, so its last digit falls on the field's last byte.
IndividualRecord individualsHeader(int highestRin) {
  return headerWith<IndividualRecord>(rightAligned(highestRin, layout::header::kCountWidth),
                                      layout::header::kCountWidth);
}

MarriageRecord marriagesHeader(int highestMrin) {
  return headerWith<MarriageRecord>(rightAligned(highestMrin, layout::header::kCountWidth),
                                    layout::header::kCountWidth);
}

// Unlike the other two headers, the count is not right-aligned: its first digit stands at the
// start of the field. Numbers start at 2, so three pieces give 4 and an empty table gives 1, the
// root.
NameRecord namesHeader(int highestNameNumber) {
  return headerWith<NameRecord>(std::to_string(highestNameNumber),
                                layout::header::kNamesCountWidth);
}

}  // namespace kelbra::import
