/*
 * Lays out individual, marriage and name records, and the header record of each kind, as
 * fixed-position bytes. The record builders hand each field to a few small writers that turn a
 * position counted from 1 into an array index. Headers are filled with blanks over their full
 * length first, and then the highest number is written over them as text.
 */
#include "import/paf_record_writing.h"

#include <algorithm>
#include <span>
#include <string>

namespace kelbra::import {

namespace {

// Field writers over a record; positions are 1-based, as in the record layouts.
void putInt16(std::span<std::uint8_t> record, std::size_t position, int value) {
  // Stored low byte first: 40000 is 0x9C40 and becomes 0x40, 0x9C. The unsigned type carries
  // values up to 65535; anything larger loses its upper bits.
  const auto bits = static_cast<std::uint16_t>(value);
  record[position - 1] = static_cast<std::uint8_t>(bits & 0xFF);
  record[position] = static_cast<std::uint8_t>(bits >> 8);
}

void putDate(std::span<std::uint8_t> record, std::size_t position, const DateBytes& date) {
  std::copy(date.begin(), date.end(), record.begin() + static_cast<std::ptrdiff_t>(position - 1));
}

// The text filled up with blanks to the width.
void putText(std::span<std::uint8_t> record, std::size_t position, std::size_t width,
             std::string_view text) {
  // Text longer than the width is cut, so it cannot run into the next field.
  for (std::size_t i = 0; i < width; ++i) {
    record[position - 1 + i] = static_cast<std::uint8_t>(i < text.size() ? text[i] : ' ');
  }
}

void putPlace(std::span<std::uint8_t> record, std::size_t position,
              const std::array<int, 3>& levels) {
  // Each level takes two bytes, so a place at position 16 fills 16 to 21.
  for (std::size_t level = 0; level < 3; ++level)
    putInt16(record, position + 2 * level, levels[level]);
}

std::string rightAligned(int number, std::size_t width) {
  std::string text = std::to_string(number);
  // 1234 in a width of 10 gets six blanks in front. The test keeps the subtraction from wrapping
  // when the digits exceed the width.
  return std::string(width > text.size() ? width - text.size() : 0, ' ') + text;
}

}  // namespace

IndividualRecord individualRecordOf(const PersonFields& fields) {
  IndividualRecord record;
  putInt16(record.bytes, 1, fields.surname);
  putInt16(record.bytes, 3, fields.given1);
  putInt16(record.bytes, 5, fields.given2);
  // Indexed directly from 0, so this is position 11, just before the birth date at 12.
  record.bytes[10] = static_cast<std::uint8_t>(fields.sex);
  putDate(record.bytes, 12, fields.birth);
  putPlace(record.bytes, 16, fields.birthPlace);
  putDate(record.bytes, 24, fields.christening);
  putDate(record.bytes, 36, fields.death);
  putPlace(record.bytes, 40, fields.deathPlace);
  putInt16(record.bytes, 77, fields.ownMarriage);
  putInt16(record.bytes, 79, fields.parentsMarriage);
  return record;
}

MarriageRecord marriageRecordOf(const MarriageFields& fields) {
  MarriageRecord record;
  putInt16(record.bytes, 1, fields.husband);
  putInt16(record.bytes, 3, fields.wife);
  putDate(record.bytes, 7, fields.date);
  putPlace(record.bytes, 11, fields.place);
  return record;
}

NameRecord nameRecordOf(std::string_view piece, int lowerLink, int higherLink) {
  NameRecord record;
  putInt16(record.bytes, 1, lowerLink);
  // The 17 bytes fill positions 3 to 19, between the lower link at 1 and the higher link at 20.
  putText(record.bytes, 3, 17, piece);
  putInt16(record.bytes, 20, higherLink);
  return record;
}

IndividualRecord individualsHeader(int highestRin) {
  IndividualRecord record;
  // Covers the whole record, so it has to come before the number is written.
  putText(record.bytes, 1, IndividualRecord::kLength, "");
  putText(record.bytes, 2, 10, rightAligned(highestRin, 10));
  return record;
}

MarriageRecord marriagesHeader(int highestMrin) {
  MarriageRecord record;
  putText(record.bytes, 1, MarriageRecord::kLength, "");
  putText(record.bytes, 2, 10, rightAligned(highestMrin, 10));
  return record;
}

NameRecord namesHeader(int highestNameNumber) {
  NameRecord record;
  putText(record.bytes, 1, NameRecord::kLength, "");
  // Left-aligned, unlike the other two headers: 1234 fills bytes 2 to 5, and blanks follow up to
  // byte 21.
  putText(record.bytes, 2, 20, std::to_string(highestNameNumber));
  return record;
}

}  // namespace kelbra::import
