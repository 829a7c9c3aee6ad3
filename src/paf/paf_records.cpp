/*
 * Fetches PAF records by number, either copied whole into a record object or, for single fields,
 * read where they lie.
 */
#include "paf/paf_records.h"

#include "paf/number_text.h"

namespace kelbra {

IndividualRecord readIndividual(const PafFile& file, double recordNumber) {
  IndividualRecord record;
  file.read(recordNumber, record.bytes);
  return record;
}

int parentsMarriageIn(const PafFile& individuals, double recordNumber) {
  const std::span<const std::uint8_t> bytes = individuals.record(recordNumber);
  // The length is checked before the field is touched; a shorter view goes through the copying
  // reader instead.
  if (bytes.size() < IndividualRecord::kLength) {
    return readIndividual(individuals, recordNumber).parentsMarriage();
  }
  return int16At(bytes, layout::individual::kParentsMarriage);
}

Couple coupleIn(const PafFile& marriages, double recordNumber) {
  const std::span<const std::uint8_t> bytes = marriages.record(recordNumber);
  // Both ways must give the same pair, husband first.
  if (bytes.size() < MarriageRecord::kLength) {
    const MarriageRecord marriage = readMarriage(marriages, recordNumber);
    return {marriage.husbandRin(), marriage.wifeRin()};
  }
  return {uint16At(bytes, layout::marriage::kHusband), uint16At(bytes, layout::marriage::kWife)};
}

MarriageRecord readMarriage(const PafFile& file, double recordNumber) {
  MarriageRecord record;
  file.read(recordNumber, record.bytes);
  return record;
}

NameRecord readName(const PafFile& file, double recordNumber) {
  NameRecord record;
  file.read(recordNumber, record.bytes);
  return record;
}

double highestRinOf(const PafFile& individuals) {
  const IndividualRecord header = readIndividual(individuals, 1);
  // The header holds the count as text; numericValue skips blanks and gives 0 where no number
  // stands.
  return numericValue(textAt(header.bytes, layout::header::kCount, layout::header::kCountWidth));
}

}  // namespace kelbra
