// kelbra-import over any bytes as a GEDCOM file: the import and the three files it
// writes, then kelbra's record readers over those files. Every link it writes
// must name a record that is there, every name number a piece that is there, and
// the headers must count what the files hold.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string_view>
#include <vector>

#include "import/deepest_ancestry.h"
#include "import/gedcom_import.h"
#include "paf/name_pieces.h"
#include "paf/packed_date.h"
#include "paf/paf_records.h"
#include "select/name_tree.h"

using namespace kelbra;

namespace {

constexpr int kLastYearShown = 2026;
// The persons read back through the name tree: enough to walk it, few enough to stay fast.
constexpr int kPersonsSearched = 64;

// Aborts rather than using assert, so a broken rule ends the run as a finding even in a build with
// NDEBUG.
void require(bool holds) {
  if (!holds) std::abort();
}

// Number 0 stands for no name and passes the range check, yet it is still fetched, so the reader
// has to cope with it too.
void checkName(const PafFile& names, int number, int highestName) {
  require(number == 0 || (number >= import::NamePieceTable::kFirstNumber && number <= highestName));
  const std::string_view piece = fetchPiece(names, number);
  // The text of a name record is 17 bytes long, so a longer piece would have run into the fields
  // beside it.
  require(piece.size() <= 17);
}

void checkPerson(const PafFile& individuals, const PafFile& names, int rin, int marriages,
                 int highestName) {
  // Records count from 1 and the first is the header, so RIN 1 is in record 2 and the last person,
  // RIN n, in record n + 1.
  const IndividualRecord person = readIndividual(individuals, rin + 1.0);
  for (const int number : {person.surname(), person.firstGivenName(), person.secondGivenName()}) {
    checkName(names, number, highestName);
  }
  for (int level = 1; level <= 3; ++level) {
    checkName(names, person.birthPlace(level), highestName);
    checkName(names, person.deathPlace(level), highestName);
  }
  require(person.sex() == 'M' || person.sex() == 'F' || person.sex() == ' ');
  // Marriage 0 means none; the others run from 1 to the number of families, so a higher number
  // would name a record that is not there.
  require(person.ownMarriage() >= 0 && person.ownMarriage() <= marriages);
  require(person.parentsMarriage() >= 0 && person.parentsMarriage() <= marriages);
  // The texts are dropped: what counts is that formatting ends without a crash for whatever dates
  // the importer packed.
  formatPafDate(person.birthDate(), kLastYearShown);
  formatPafDate(person.secondDate(), kLastYearShown);
  formatPafDate(person.deathDate(), kLastYearShown);
  // The search needs a surname to start from. Its result is dropped too; a tree with a bad link
  // shows up as a crash or a hang.
  if (rin <= kPersonsSearched && person.surname() != 0) {
    lookupName(names, chartSurname(fetchPiece(names, person.surname())));
  }
}

void checkMarriage(const PafFile& marriages, const PafFile& names, int mrin, int persons,
                   int highestName) {
  const MarriageRecord marriage = readMarriage(marriages, mrin + 1.0);
  // A RIN of 0, as for a family with one spouse, is within this limit.
  require(marriage.husbandRin() <= persons && marriage.wifeRin() <= persons);
  for (int level = 1; level <= 3; ++level) checkName(names, marriage.place(level), highestName);
  formatPafDate(marriage.date(), kLastYearShown);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  import::ImportResult result;
  try {
    result = import::importGedcom({reinterpret_cast<const char*>(data), size});
  } catch (const import::ImportError&) {
    // An ImportError is the importer's proper way to refuse a file, so it is no finding. Any other
    // exception leaves this function uncaught and ends the run.
    return 0;
  }
  // The checks read the bytes as files, through kelbra's own readers, and take just the expected
  // counts from the importer's structures. A mistake in writing a record thus shows up as a
  // disagreement between the two.
  const std::vector<std::uint8_t> individualsBytes = result.database.individualsFile();
  const std::vector<std::uint8_t> marriagesBytes = result.database.marriagesFile();
  const std::vector<std::uint8_t> namesBytes = result.database.namesFile();
  const PafFile individuals(individualsBytes, IndividualRecord::kLength);
  const PafFile marriages(marriagesBytes, MarriageRecord::kLength);
  const PafFile names(namesBytes, NameRecord::kLength);
  const int persons = static_cast<int>(result.database.individuals.size());
  const int families = static_cast<int>(result.database.marriages.size());
  const int highestName = result.database.names.highestNumber();
  // An import that succeeds must hold at least one person, so a file without any has to be refused
  // with ImportError. No families at all is allowed.
  require(persons >= 1 && persons <= import::kMostPersons);
  require(families <= import::kMostMarriages && highestName <= import::kMostNameNumber);
  require(static_cast<int>(highestRinOf(individuals)) == persons);
  // Each file has its header record on top of the data: 3 persons make 4 records.
  require(individuals.recordCount() == static_cast<std::uint64_t>(persons) + 1);
  require(marriages.recordCount() == static_cast<std::uint64_t>(families) + 1);
  require(names.recordCount() == static_cast<std::uint64_t>(highestName) + 1);
  for (int rin = 1; rin <= persons; ++rin) {
    checkPerson(individuals, names, rin, families, highestName);
  }
  for (int mrin = 1; mrin <= families; ++mrin) {
    checkMarriage(marriages, names, mrin, persons, highestName);
  }
  // This works on the importer's structures, not the files. A person without parents already
  // counts as one generation, hence the lower limit of 1.
  const import::DeepestAncestry deepest = import::deepestAncestry(result.database);
  require(deepest.rin >= 1 && deepest.rin <= persons && deepest.generations >= 1);
  return 0;
}
