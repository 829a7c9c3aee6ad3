/*
 * Prints the closing account of an import and its warnings, and builds the readable names that the
 * report uses too. printSummary goes from what was written, through what happened in the folder,
 * to the deepest ancestry and the losses, leaving out lines that have nothing to tell. A name is
 * looked up piece by piece through the numbers in the person's record, joined in code page 437 and
 * converted to UTF-8 once at the end.
 */
#include "import/import_summary.h"

#include <string_view>

#include "import/deepest_ancestry.h"
#include "import/thousands.h"
#include "paf/name_pieces.h"
#include "platform/cp437.h"

namespace kelbra::import {

namespace {

// The most generations an index of kelbra's holds.
constexpr int kChartedGenerations = 53;

// Only 1 takes the singular: "0 persons", "1 person", "2 persons".
std::string counted(long number, std::string_view one, std::string_view many) {
  return withThousands(number) + " " + std::string(number == 1 ? one : many);
}

std::string_view pieceOf(const PafDatabase& database, int number) {
  // A number outside the table, such as the 0 that numberOf gives for an empty text, yields an
  // empty piece instead of a bad index.
  if (number < NamePieceTable::kFirstNumber || number > database.names.highestNumber()) return {};
  return pieceFromText(database.names.piece(number));
}

}  // namespace

// The rin counts from 1 and must belong to a person in the database, since it is not tested here.
// The result is empty when none of the three pieces has text; callers then write "without a name".
std::string personName(const PafDatabase& database, int rin) {
  const IndividualRecord& record = database.individuals[rin - 1];
  // As written in the file, not in the charts' upper case, which folds the
  // letters of code page 437's upper half into other characters.
  std::string name;
  for (const int number : {record.firstGivenName(), record.secondGivenName(), record.surname()}) {
    const std::string_view piece = pieceOf(database, number);
    // Skipped before the space is added, so a missing second given name leaves no double space.
    if (piece.empty()) continue;
    if (!name.empty()) name += ' ';
    name += piece;
  }
  return cp437ToUtf8(name);
}

void printSummary(std::ostream& out, const ImportResult& result, const std::string& folder,
                  const FolderWritten& written) {
  const PafDatabase& database = result.database;
  out << "Read as " << result.charset << ".\n";
  out << "Wrote " << counted(static_cast<long>(database.individuals.size()), "person", "persons")
      << ", " << counted(static_cast<long>(database.marriages.size()), "marriage", "marriages")
      << " and " << counted(static_cast<long>(database.names.size()), "name piece", "name pieces")
      << " to " << folder << (written.replacedDatabase ? ", replacing the database there" : "")
      << ".\n";
  if (written.undidInterrupted) {
    out << "Undid first a replacement there that was cut off, which had left the old database "
           "set aside.\n";
  }
  if (written.removedIndex) out << "Removed the descent index kelbra.idx of the old data.\n";
  // RINs start at 1, so a 0 names no person and the ancestry lines are left out.
  if (const DeepestAncestry deepest = deepestAncestry(database); deepest.rin != 0) {
    const std::string name = personName(database, deepest.rin);
    out << "Deepest ancestry: RIN " << deepest.rin << ", "
        << (name.empty() ? "without a name" : name) << ", "
        << counted(deepest.generations, "generation", "generations") << " with the person.\n";
    if (deepest.generations > kChartedGenerations) {
      out << "kelbra's charts print at most " << kChartedGenerations
          << " generations: the ancestors beyond them are in the database, not in a chart.\n";
    }
  }
  if (!result.losses.any()) {
    out << "Nothing was lost.\n";
    return;
  }
  out << "Not kept as written:\n";
  for (std::size_t kind = 0; kind < kLossKinds; ++kind) {
    const Loss loss = static_cast<Loss>(kind);
    if (const long count = result.losses.count(loss)) {
      out << "  " << withThousands(count) << " " << lossText(loss) << "\n";
    }
  }
}

void printWarnings(std::ostream& out, const std::string& file, const ImportResult& result,
                   std::size_t most) {
  const auto& warnings = result.warnings;
  for (std::size_t i = 0; i < warnings.size() && i < most; ++i) {
    out << "kelbra-import: " << file;
    if (warnings[i].lineNumber != 0) out << ":" << warnings[i].lineNumber;
    out << ": " << warnings[i].text << "\n";
  }
  // The list may itself have been cut short, so the warnings left out of it count too: 1000
  // listed, 500 left out and a `most` of 100 give 1400 more.
  const std::size_t all = warnings.size() + result.warningsLeftOut;
  if (all > most) {
    out << "kelbra-import: "
        << counted(static_cast<long>(all - most), "more warning", "more warnings")
        << " not shown\n";
  }
}

}  // namespace kelbra::import
