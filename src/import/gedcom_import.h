#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "import/import_losses.h"
#include "import/name_piece_table.h"
#include "paf/paf_records.h"

namespace kelbra::import {

// The file cannot become a database; nothing is written. `lineNumber` is 0 where
// no line is to blame.
struct ImportError : std::runtime_error {
  ImportError(const std::string& reason, std::size_t line = 0)
      : std::runtime_error(reason), lineNumber(line) {}
  std::size_t lineNumber;
};

struct ImportWarning {
  std::size_t lineNumber = 0;
  std::string text;
};

// The three files of a PAF database, held in memory until they are written.
struct PafDatabase {
  std::vector<IndividualRecord> individuals;  // RIN r is individuals[r - 1]
  std::vector<MarriageRecord> marriages;      // MRIN m is marriages[m - 1]
  NamePieceTable names;

  std::vector<std::uint8_t> individualsFile() const;
  std::vector<std::uint8_t> marriagesFile() const;
  std::vector<std::uint8_t> namesFile() const { return names.namesFile(); }
};

// The person with the most generations of ancestors, the person counted as one.
struct DeepestAncestry {
  int rin = 0;
  int generations = 0;
};

struct ImportResult {
  PafDatabase database;
  std::string charset;
  Losses losses;
  std::vector<ImportWarning> warnings;
  DeepestAncestry deepest;
};

// The most a database can hold: RINs are followed up to 65535 unsigned; MRINs
// and name numbers are read signed, and a name number has 1 added in 16 bits.
inline constexpr int kMostPersons = 65535;
inline constexpr int kMostMarriages = 32767;
inline constexpr int kMostNameNumber = 32766;

// Turns the bytes of a GEDCOM file into a PAF database. Throws ImportError when
// the file is not GEDCOM, holds no person, or does not fit a PAF database.
ImportResult importGedcom(std::string_view bytes);

// Generations of ancestors of each person through the parents' marriages (the
// person counted as one); a person who is his or her own ancestor ends the line
// there. The deepest, the lowest RIN among equals.
DeepestAncestry deepestAncestry(const PafDatabase& database);

}  // namespace kelbra::import
