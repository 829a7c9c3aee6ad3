#pragma once

#include <vector>

#include "import/gedcom_records.h"
#include "import/import_losses.h"
#include "import/import_warning.h"

namespace kelbra::import {

// A person's links as the database keeps them: one own marriage, one parents'
// marriage (MRINs, 0 for none), and the sex, taken from the role in a family
// where the record gives none.
struct PersonLinks {
  int ownMarriage = 0;
  int parentsMarriage = 0;
  char sex = ' ';
};

// The partners of a family as RINs, 0 for none.
struct CoupleLinks {
  int husband = 0;
  int wife = 0;
};

// The cross-references of the records turned into RINs and MRINs (numbered from
// 1 in file order), with each link made from whichever side names it.
struct RecordLinks {
  std::vector<PersonLinks> persons;   // RIN r is persons[r - 1]
  std::vector<CoupleLinks> families;  // MRIN m is families[m - 1]
};

// References that name no record are counted and warned about, as are the
// further marriages and parents that the database cannot keep.
RecordLinks linkRecords(const GedcomRecords& records, Losses& losses, WarningList& warnings);

}  // namespace kelbra::import
