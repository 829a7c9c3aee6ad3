#pragma once

#include <string>

#include "paf/name_pieces.h"
#include "paf/paf_records.h"
#include "platform/channels.h"

namespace kelbra {

// What both charts print of one person, read fresh for every entry.
struct PersonTexts {
  IndividualRecord record;
  std::string birthDate;  // date texts: empty, or beginning with a blank
  std::string deathDate;
  std::string surname;  // the chart surname
  GivenNameFragments given;
  std::string birthPlace;  // level 1, then ", " and each later level that is present
  std::string deathPlace;
};

// Reads the person of RIN rin from channel 1 and the pieces from channel 3.
PersonTexts readPerson(const Channels& channels, double rin);

}  // namespace kelbra
