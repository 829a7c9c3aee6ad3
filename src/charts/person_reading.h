#pragma once

#include <string>

#include "paf/database.h"
#include "paf/name_pieces.h"
#include "paf/paf_records.h"
#include "platform/session.h"

namespace kelbra {

// What both charts print of one person, read fresh for every entry.
struct PersonTexts {
  IndividualRecord record;
  // Date texts: empty, or beginning with a blank. Without a birth date shown, the
  // birth date text is the christening's (the second date), when that is shown.
  std::string birthDate;
  bool christened = false;  // birthDate is the christening's
  std::string deathDate;
  std::string surname;  // the chart surname
  GivenNameFragments given;
  std::string birthPlace;  // level 1, then ", " and each later level that is present
  std::string deathPlace;
  bool living = false;  // kept private: the texts say "living", the record holds no dates
};

// Reads the person of RIN rin from the individuals file and the pieces from the
// names file, setting the location number of each piece and date as it is read, so
// that a failure (a negative name number) names the step. RIN 0 is no one: a person
// without names or dates. A file that is not open fails with kFileNotOpen.
PersonTexts readPerson(Session& session, const Database& database, double rin);
// The same into person, whose texts keep their buffers from one person to the next.
// With keepLivingPrivate, a living person (isLiving) has " living" as the birth
// date text, no other date or place, and no dates in the record.
void readPersonInto(Session& session, const Database& database, double rin, PersonTexts& person);

// The year of a date as the charts show it: 0 for none, and for one after the
// current year.
int shownYear(const DateBytes& date, int currentYear);
// The year of birth shown, else of christening.
int bornYear(const IndividualRecord& person, int currentYear);

// A person with no death date whose birth (or else christening) year is less than
// 100 years before the current year, or who has no such date and a spouse or child
// born (or christened) less than 80 years before. Dates after the current year are
// none. The spouses and children are those of the marriages that name the person.
bool isLiving(const Database& database, const IndividualRecord& person, int rin, int currentYear);
// With keepLivingPrivate, a marriage of which either partner is living: its date
// and place are not shown.
bool marriageKeptPrivate(const Session& session, const Database& database,
                         const MarriageRecord& marriage);

}  // namespace kelbra
