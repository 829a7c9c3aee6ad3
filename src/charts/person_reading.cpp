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

template <typename Level>
std::string placeText(const PafFile& names, Level levelNumber) {
  std::string place = fetchPiece(names, levelNumber(1));
  for (int level = 2; level <= 3; ++level) {
    const std::string piece = fetchPiece(names, levelNumber(level));
    if (piece.empty()) continue;
    place += ", ";
    place += piece;
  }
  return place;
}

// RIN 0 names no one (a base RIN typed as 0 or as no number): it would reach the
// header record, whose bytes are no person's. Such a person has no names and no dates.
IndividualRecord readIndividualOf(const Channels& channels, double rin) {
  if (rin == 0) return IndividualRecord{};
  return readIndividual(openChannel(channels.individuals), rin + 1);
}

template <typename MarkStep>
PersonTexts readPersonMarking(const Channels& channels, double rin, MarkStep mark) {
  PersonTexts person;
  person.record = readIndividualOf(channels, rin);
  const IndividualRecord& record = person.record;
  const PafFile& names = openChannel(channels.names);
  mark(kSurnameStep);
  person.surname = chartSurname(fetchPiece(names, record.surname()));
  mark(kFirstGivenStep);
  const std::string first = fetchPiece(names, record.firstGivenName());
  mark(kSecondGivenStep);
  person.given = givenNameFragments(first, fetchPiece(names, record.secondGivenName()));
  mark(kBirthPlaceStep);
  person.birthPlace = placeText(names, [&](int level) { return record.birthPlace(level); });
  mark(kDeathPlaceStep);
  person.deathPlace = placeText(names, [&](int level) { return record.deathPlace(level); });
  mark(kBirthDateStep);
  person.birthDate = formatPafDate(record.birthDate());
  mark(kDeathDateStep);
  person.deathDate = formatPafDate(record.deathDate());
  return person;
}

}  // namespace

PersonTexts readPerson(const Channels& channels, double rin) {
  return readPersonMarking(channels, rin, [](int) {});
}

PersonTexts readPerson(ProgramState& state, double rin) {
  return readPersonMarking(state.channels, rin, [&](int location) { state.at(location); });
}

}  // namespace kelbra
