// The record layouts: any bytes as an individuals, marriages and names file, every
// field read and formatted, numbers far beyond the ends included.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "fuzz_input.h"
#include "paf/name_pieces.h"
#include "paf/number_text.h"
#include "paf/packed_date.h"
#include "paf/paf_records.h"
#include "platform/failure.h"

using namespace kelbra;

namespace {

constexpr int kLastYearShown = 2026;

// RIN n is read from record n + 1, so RIN 0 reads record 1. Failures are left to readFamily to
// catch.
void readPerson(const PafFile& individuals, const PafFile& names, double rin) {
  const IndividualRecord person = readIndividual(individuals, rin + 1);
  const std::string_view surname = fetchPiece(names, person.surname());
  const GivenNameFragments given = givenNameFragments(fetchPiece(names, person.firstGivenName()),
                                                      fetchPiece(names, person.secondGivenName()));
  invertedName(chartSurname(surname), given);
  naturalName(chartSurname(surname), given);
  for (int level = 1; level <= 3; ++level) {
    fetchPiece(names, person.birthPlace(level));
    fetchPiece(names, person.deathPlace(level));
  }
  formatPafDate(person.birthDate(), kLastYearShown);
  formatPafDate(person.deathDate(), kLastYearShown);
  // These fields are record numbers already, so nothing is added to them.
  readName(names, person.surnameRecord());
  readName(names, person.firstGivenNameRecord());
}

// A bad record number is an expected end and drops the rest of this family; a failure with any
// other code is a finding.
void readFamily(const PafFile& individuals, const PafFile& marriages, const PafFile& names,
                double rin) {
  try {
    readPerson(individuals, names, rin);
    const IndividualRecord person = readIndividual(individuals, rin + 1);
    const MarriageRecord marriage = readMarriage(marriages, person.parentsMarriage() + 1.0);
    // Both RINs come from the input's own bytes, so they may point past the end of the individuals
    // or back to the same person.
    readPerson(individuals, names, marriage.husbandRin());
    readPerson(individuals, names, marriage.wifeRin());
    formatPafDate(marriage.date(), kLastYearShown);
    for (int level = 1; level <= 3; ++level) fetchPiece(names, marriage.place(level));
  } catch (const Failure& failure) {
    if (failure.code != kBadRecordNumber) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Two parts have lengths and the names file is whatever remains, the order in which
  // make_fuzz_seeds joins them.
  const auto files = fuzz::splitInput({data, size}, 2);
  const PafFile individuals(files[0], IndividualRecord::kLength);
  const PafFile marriages(files[1], MarriageRecord::kLength);
  const PafFile names(files[2], NameRecord::kLength);
  const double highest = highestRinOf(individuals);
  numberText(highest);
  // Both sides of the highest RIN are tried, then the largest 16-bit number and one too large for
  // a 32-bit int. Each has its own try block inside readFamily, so a failure on one does not stop
  // those after it.
  for (double rin : {0.0, 1.0, 2.0, 3.0, highest, highest + 1, 65535.0, 1e12}) {
    readFamily(individuals, marriages, names, rin);
  }
  return 0;
}
