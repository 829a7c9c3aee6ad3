#include "charts/person_reading.h"

#include "paf/packed_date.h"
#include "platform/failure.h"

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

const PafFile& openChannel(const std::optional<PafFile>& channel) {
  if (!channel) throw Failure(kChannelNotOpen);
  return *channel;
}

// Level 1, then ", " and each later level that is present.
template <typename Level>
void buildPlace(std::string& place, const PafFile& names, Level levelNumber) {
  place.assign(pieceView(names, levelNumber(1)));
  for (int level = 2; level <= 3; ++level) {
    const std::string_view piece = pieceView(names, levelNumber(level));
    if (piece.empty()) continue;
    place += ", ";
    place += piece;
  }
}

void buildDate(std::string& text, const DateBytes& date) {
  text.clear();
  appendPafDate(text, date);
}

// RIN 0 names no one (a base RIN typed as 0 or as no number): it would reach the
// header record, whose bytes are no person's. Such a person has no names and no dates.
void readIndividualInto(const Channels& channels, double rin, IndividualRecord& record) {
  if (rin == 0) {
    record = IndividualRecord{};
    return;
  }
  openChannel(channels.individuals).read(rin + 1, record.bytes);
}

template <typename MarkStep>
void readPersonMarking(const Channels& channels, double rin, PersonTexts& person, MarkStep mark) {
  readIndividualInto(channels, rin, person.record);
  const IndividualRecord& record = person.record;
  const PafFile& names = openChannel(channels.names);
  mark(kSurnameStep);
  person.surname = chartSurname(pieceView(names, record.surname()));
  mark(kFirstGivenStep);
  const std::string_view first = pieceView(names, record.firstGivenName());
  mark(kSecondGivenStep);
  person.given = givenNameFragments(first, pieceView(names, record.secondGivenName()));
  mark(kBirthPlaceStep);
  buildPlace(person.birthPlace, names, [&](int level) { return record.birthPlace(level); });
  mark(kDeathPlaceStep);
  buildPlace(person.deathPlace, names, [&](int level) { return record.deathPlace(level); });
  mark(kBirthDateStep);
  buildDate(person.birthDate, record.birthDate());
  mark(kDeathDateStep);
  buildDate(person.deathDate, record.deathDate());
}

}  // namespace

PersonTexts readPerson(const Channels& channels, double rin) {
  PersonTexts person;
  readPersonMarking(channels, rin, person, [](int) {});
  return person;
}

PersonTexts readPerson(ProgramState& state, double rin) {
  PersonTexts person;
  readPersonInto(state, rin, person);
  return person;
}

void readPersonInto(ProgramState& state, double rin, PersonTexts& person) {
  readPersonMarking(state.channels, rin, person, [&](int location) { state.at(location); });
}

}  // namespace kelbra
