#pragma once

#include <array>
#include <cstdint>

#include "paf/byte_fields.h"
#include "paf/record_layout.h"
#include "platform/record_file.h"

namespace kelbra {

// An INDIV2.DAT record (RIN r is record r + 1). Fields not read are kept, not named.
struct IndividualRecord {
  static constexpr std::size_t kLength = layout::individual::kLength;
  std::array<std::uint8_t, kLength> bytes{};

  int surname() const { return int16At(bytes, layout::individual::kSurname); }
  int firstGivenName() const { return int16At(bytes, layout::individual::kFirstGivenName); }
  int secondGivenName() const { return int16At(bytes, layout::individual::kSecondGivenName); }
  char sex() const { return static_cast<char>(bytes[layout::individual::kSex - 1]); }
  DateBytes birthDate() const { return dateAt(bytes, layout::individual::kBirthDate); }
  // Place levels 1 to 3.
  int birthPlace(int level) const {
    return int16At(bytes, layout::placeLevelAt(layout::individual::kBirthPlace, level));
  }
  DateBytes secondDate() const { return dateAt(bytes, layout::individual::kSecondDate); }
  DateBytes deathDate() const { return dateAt(bytes, layout::individual::kDeathDate); }
  int deathPlace(int level) const {
    return int16At(bytes, layout::placeLevelAt(layout::individual::kDeathPlace, level));
  }
  // Only a value above 0 is a marriage.
  int ownMarriage() const { return int16At(bytes, layout::individual::kOwnMarriage); }
  // 0 means no parents recorded.
  int parentsMarriage() const { return int16At(bytes, layout::individual::kParentsMarriage); }

  // Record numbers of the name records, the addition made in 16-bit signed
  // arithmetic as the database's own tools do (32767 + 1 is -32768).
  double surnameRecord() const { return plusOne(surname()); }
  double firstGivenNameRecord() const { return plusOne(firstGivenName()); }
  double secondGivenNameRecord() const { return plusOne(secondGivenName()); }

 private:
  static double plusOne(int value) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(value + 1));
  }
};

// A MARR2.DAT record (marriage m is record m + 1).
struct MarriageRecord {
  static constexpr std::size_t kLength = layout::marriage::kLength;
  std::array<std::uint8_t, kLength> bytes{};

  // RINs made unsigned, so that RINs up to 65535 are followed; 0 means none.
  int husbandRin() const { return uint16At(bytes, layout::marriage::kHusband); }
  int wifeRin() const { return uint16At(bytes, layout::marriage::kWife); }
  DateBytes date() const { return dateAt(bytes, layout::marriage::kDate); }
  int place(int level) const {
    return int16At(bytes, layout::placeLevelAt(layout::marriage::kPlace, level));
  }
};

// A NAME2.DAT record (name number k is record k + 1); also a node of the name tree.
struct NameRecord {
  static constexpr std::size_t kLength = layout::name::kLength;
  std::array<std::uint8_t, kLength> bytes{};

  int lowerLink() const { return int16At(bytes, layout::name::kLowerLink); }
  std::string text() const { return textAt(bytes, layout::name::kText, layout::name::kTextWidth); }
  int higherLink() const { return int16At(bytes, layout::name::kHigherLink); }
};

IndividualRecord readIndividual(const PafFile& file, double recordNumber);
// The parents' marriage of an individual record, read where it lies: the index
// build reads it for every record it expands.
int parentsMarriageIn(const PafFile& individuals, double recordNumber);
// The husband's and the wife's RIN of a marriage record, read where they lie.
struct Couple {
  int husbandRin = 0;
  int wifeRin = 0;
};
Couple coupleIn(const PafFile& marriages, double recordNumber);
MarriageRecord readMarriage(const PafFile& file, double recordNumber);
NameRecord readName(const PafFile& file, double recordNumber);

// The highest RIN in use: the numeric value of bytes 2-11 of the header record.
double highestRinOf(const PafFile& individuals);

}  // namespace kelbra
