#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "paf/byte_fields.h"
#include "paf/paf_records.h"
#include "paf/record_layout.h"

namespace kelbra::import {

// The fields of an individuals record that the importer fills; name numbers,
// MRINs, and packed dates as stored.
struct PersonFields {
  int surname = 0, given1 = 0, given2 = 0;
  char sex = ' ';
  DateBytes birth{}, christening{}, death{};
  std::array<int, layout::kPlaceLevels> birthPlace{}, deathPlace{};
  int ownMarriage = 0;
  int parentsMarriage = 0;
};

struct MarriageFields {
  int husband = 0, wife = 0;  // RINs, up to 65535
  DateBytes date{};
  std::array<int, layout::kPlaceLevels> place{};
};

// Records laid out at the byte positions kelbra reads them from; the bytes that
// it does not read are 0.
IndividualRecord individualRecordOf(const PersonFields& fields);
MarriageRecord marriageRecordOf(const MarriageFields& fields);
NameRecord nameRecordOf(std::string_view piece, int lowerLink, int higherLink);

// Header records: the highest RIN (or MRIN) as decimal text in bytes 2-11; the
// highest name number as text from byte 2 of the names header.
IndividualRecord individualsHeader(int highestRin);
MarriageRecord marriagesHeader(int highestMrin);
NameRecord namesHeader(int highestNameNumber);

template <typename Record>
void appendRecord(std::vector<std::uint8_t>& file, const Record& record) {
  file.insert(file.end(), record.bytes.begin(), record.bytes.end());
}

}  // namespace kelbra::import
