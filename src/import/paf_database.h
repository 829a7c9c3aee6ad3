#pragma once

#include <cstdint>
#include <vector>

#include "import/name_piece_table.h"
#include "paf/paf_records.h"

namespace kelbra::import {

// The three files of a PAF database, held in memory until they are written.
struct PafDatabase {
  std::vector<IndividualRecord> individuals;  // RIN r is individuals[r - 1]
  std::vector<MarriageRecord> marriages;      // MRIN m is marriages[m - 1]
  NamePieceTable names;

  std::vector<std::uint8_t> individualsFile() const;
  std::vector<std::uint8_t> marriagesFile() const;
  std::vector<std::uint8_t> namesFile() const { return names.namesFile(); }
};

}  // namespace kelbra::import
