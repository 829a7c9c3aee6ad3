/*
 * Turns one person's record into the texts a chart prints, and decides who counts as living.
 * readPersonInto reads the record first, since the name, place and date texts are all built from
 * it. The living test comes last: it needs the dates that keepPrivate then wipes. That test goes
 * by the person's own years and turns to the family tables when neither birth nor christening
 * gives one. The individuals and names files must be open before a person is read.
 */
#include "charts/person_reading.h"

#include <algorithm>

#include "paf/family_tables.h"
#include "paf/packed_date.h"
#include "platform/joined_text.h"

namespace kelbra {

namespace {

// Location numbers of the pieces and dates of one person.
constexpr int kSurnameStep = 5920;
constexpr int kFirstGivenStep = 5940;
constexpr int kSecondGivenStep = 5960;
constexpr int kBirthPlaceStep = 5980;
constexpr int kDeathPlaceStep = 6000;
constexpr int kBirthDateStep = 6080;
constexpr int kDeathDateStep = 6100;

// Level 1, then ", " and each later level that is present.
template <typename Level>
void buildPlace(std::string& place, const PafFile& names, Level levelNumber) {
  // With "Provo", no level 2 and "Utah", the separator before level 2 is empty too, so the place
  // reads "Provo, Utah".
  const std::string_view first = fetchPiece(names, levelNumber(1));
  const std::string_view second = fetchPiece(names, levelNumber(2));
  const std::string_view third = fetchPiece(names, levelNumber(3));
  const auto separator = [](std::string_view piece) {
    return piece.empty() ? std::string_view() : std::string_view(", ");
  };
  place.clear();
  appendJoined(place, {first, separator(second), second, separator(third), third});
}

void buildDate(std::string& text, const DateBytes& date, int lastYearShown) {
  text.clear();
  appendPafDate(text, date, lastYearShown);
}

// RIN 0 names no one (a base RIN typed as 0 or as no number): it would reach the
// header record, whose bytes are no person's. Such a person has no names and no dates.
void readIndividualInto(const Database& database, double rin, IndividualRecord& record) {
  if (rin == 0) {
    record = IndividualRecord{};
    return;
  }
  // The header is record 1, so the person of RIN 1 stands in record 2.
  database.individuals().read(rin + 1, record.bytes);
}

// An unknown year counts as not recent. With a current year of 2000 and 80 years, a birth in 1921
// passes (79) and one in 1920 does not (80).
bool bornWithin(const Database& database, int rin, int years, int currentYear) {
  if (rin <= 0) return false;
  const int born = bornYear(readIndividual(database.individuals(), rin + 1.0), currentYear);
  return born != 0 && currentYear - born < years;
}

constexpr int kLifetime = 100;
constexpr int kGeneration = 80;  // a spouse or child born since makes a person living

void keepPrivate(PersonTexts& person) {
  person.living = true;
  person.christened = false;
  person.birthDate = " living";
  person.birthPlace.clear();
  person.deathDate.clear();
  person.deathPlace.clear();
  // The positions count from 1, so position 12 clears bytes 11 to 14 of the array. Clearing the
  // texts alone would not be enough, as callers also take years straight from the record.
  for (const std::size_t position : {12u, 24u, 36u}) {
    std::fill_n(person.record.bytes.begin() + (position - 1), 4, 0);
  }
}

}  // namespace

int shownYear(const DateBytes& date, int currentYear) {
  const int year = decodePackedDate(date).year;
  return year > 0 && year <= currentYear ? year : 0;
}

// A birth date without a year, or with one after the current year, gives 0 here and so lets the
// christening stand in.
int bornYear(const IndividualRecord& person, int currentYear) {
  const int born = shownYear(person.birthDate(), currentYear);
  return born != 0 ? born : shownYear(person.secondDate(), currentYear);
}

bool isLiving(const Database& database, const IndividualRecord& person, int rin, int currentYear) {
  if (shownYear(person.deathDate(), currentYear) != 0) return false;
  // A known year decides alone, without a look at relatives: in 2000 a birth in 1901 is living
  // (99), one in 1900 is not (100).
  if (const int born = bornYear(person, currentYear); born != 0) {
    return currentYear - born < kLifetime;
  }
  // One recent spouse or child is enough. A person with no dates and no such relative is taken as
  // not living.
  const FamilyTables& families = database.familyTables(currentYear);
  for (const int marriage : families.marriagesOf(rin)) {
    const int spouse = families.spouseIn(marriage, rin);
    if (spouse != rin && bornWithin(database, spouse, kGeneration, currentYear)) return true;
    for (const int child : families.childrenOf(marriage)) {
      if (bornWithin(database, child, kGeneration, currentYear)) return true;
    }
  }
  return false;
}

bool marriageKeptPrivate(const Session& session, const Database& database,
                         const MarriageRecord& marriage) {
  if (!session.keepLivingPrivate) return false;
  for (const int rin : {marriage.husbandRin(), marriage.wifeRin()}) {
    // An empty partner place holds no RIN; reading it would reach the header record.
    if (rin <= 0) continue;
    const IndividualRecord partner = readIndividual(database.individuals(), rin + 1.0);
    if (isLiving(database, partner, rin, session.currentYear)) return true;
  }
  return false;
}

void readPersonInto(Session& session, const Database& database, double rin, PersonTexts& person) {
  readIndividualInto(database, rin, person.record);
  const IndividualRecord& record = person.record;
  const PafFile& names = database.namesFile();
  session.at(kSurnameStep);
  assignChartSurname(person.surname, fetchPiece(names, record.surname()));
  session.at(kFirstGivenStep);
  const std::string_view first = fetchPiece(names, record.firstGivenName());
  session.at(kSecondGivenStep);
  assignGivenNameFragments(person.given, first, fetchPiece(names, record.secondGivenName()));
  session.at(kBirthPlaceStep);
  buildPlace(person.birthPlace, names, [&](int level) { return record.birthPlace(level); });
  session.at(kDeathPlaceStep);
  buildPlace(person.deathPlace, names, [&](int level) { return record.deathPlace(level); });
  session.at(kBirthDateStep);
  buildDate(person.birthDate, record.birthDate(), session.currentYear);
  // Reset here because person may still hold the last one read.
  person.christened = false;
  if (person.birthDate.empty()) {
    buildDate(person.birthDate, record.secondDate(), session.currentYear);
    person.christened = !person.birthDate.empty();
  }
  session.at(kDeathDateStep);
  buildDate(person.deathDate, record.deathDate(), session.currentYear);
  person.living = false;
  // The RIN is a double, and the living test looks it up as an int. The range is tested before the
  // casts, so that they stay defined, and a RIN with a fraction is left out.
  if (session.keepLivingPrivate && rin >= 1 && rin < 65536 && rin == static_cast<int>(rin) &&
      isLiving(database, record, static_cast<int>(rin), session.currentYear)) {
    keepPrivate(person);
  }
}

PersonTexts readPerson(Session& session, const Database& database, double rin) {
  PersonTexts person;
  readPersonInto(session, database, rin, person);
  return person;
}

}  // namespace kelbra
