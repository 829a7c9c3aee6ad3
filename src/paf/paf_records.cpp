#include "paf/paf_records.h"

#include "paf/number_text.h"

namespace kelbra {

IndividualRecord readIndividual(const PafFile& file, double recordNumber) {
  IndividualRecord record;
  file.read(recordNumber, record.bytes);
  return record;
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
  return numericValue(textAt(header.bytes, 2, 10));
}

}  // namespace kelbra
