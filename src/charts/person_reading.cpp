#include "charts/person_reading.h"

#include "paf/packed_date.h"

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
  place.assign(fetchPiece(names, levelNumber(1)));
  for (int level = 2; level <= 3; ++level) {
    const std::string_view piece = fetchPiece(names, levelNumber(level));
    if (piece.empty()) continue;
    place += ", ";
    place += piece;
  }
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
  database.individuals().read(rin + 1, record.bytes);
}

}  // namespace

void readPersonInto(Session& session, const Database& database, double rin, PersonTexts& person) {
  readIndividualInto(database, rin, person.record);
  const IndividualRecord& record = person.record;
  const PafFile& names = database.namesFile();
  session.at(kSurnameStep);
  person.surname = chartSurname(fetchPiece(names, record.surname()));
  session.at(kFirstGivenStep);
  const std::string_view first = fetchPiece(names, record.firstGivenName());
  session.at(kSecondGivenStep);
  person.given = givenNameFragments(first, fetchPiece(names, record.secondGivenName()));
  session.at(kBirthPlaceStep);
  buildPlace(person.birthPlace, names, [&](int level) { return record.birthPlace(level); });
  session.at(kDeathPlaceStep);
  buildPlace(person.deathPlace, names, [&](int level) { return record.deathPlace(level); });
  session.at(kBirthDateStep);
  buildDate(person.birthDate, record.birthDate(), session.currentYear);
  person.christened = false;
  if (person.birthDate.empty()) {
    buildDate(person.birthDate, record.secondDate(), session.currentYear);
    person.christened = !person.birthDate.empty();
  }
  session.at(kDeathDateStep);
  buildDate(person.deathDate, record.deathDate(), session.currentYear);
}

PersonTexts readPerson(Session& session, const Database& database, double rin) {
  PersonTexts person;
  readPersonInto(session, database, rin, person);
  return person;
}

}  // namespace kelbra
