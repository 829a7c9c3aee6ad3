#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "import/gedcom_records.h"
#include "import/import_losses.h"
#include "import/name_piece_table.h"
#include "import/resolved_texts.h"
#include "paf/record_layout.h"

namespace kelbra::import {

using PlaceNumbers = std::array<int, layout::kPlaceLevels>;

// A person's names and places as name numbers, 0 for none.
struct PersonNames {
  int surname = 0, given1 = 0, given2 = 0;
  PlaceNumbers birthPlace{}, deathPlace{};
};

// Every name and place of the records as name numbers of one piece table.
struct ResolvedNames {
  std::vector<PersonNames> persons;        // RIN r is persons[r - 1]
  std::vector<PlaceNumbers> familyPlaces;  // MRIN m is familyPlaces[m - 1]
  NamePieceTable pieces;
};

// The pieces are numbered in the order they are first used: each person's names
// and places in file order, then the families' places. What the database cannot
// keep as written (cut, respelled, left out) is counted.
ResolvedNames resolveNames(const GedcomRecords& records, Losses& losses,
                           Resolving resolving = Resolving::OnceEachText);

}  // namespace kelbra::import
