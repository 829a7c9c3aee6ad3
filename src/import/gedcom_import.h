#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "import/import_losses.h"
#include "import/import_warning.h"
#include "import/name_resolution.h"
#include "import/paf_database.h"

namespace kelbra::import {

// The file cannot become a database; nothing is written. `lineNumber` is 0 where
// no line is to blame.
struct ImportError : std::runtime_error {
  ImportError(const std::string& reason, std::size_t line = 0)
      : std::runtime_error(reason), lineNumber(line) {}
  std::size_t lineNumber;
};

struct ImportResult {
  PafDatabase database;
  std::vector<std::string_view> personXrefs;  // RIN r is personXrefs[r - 1], as the file wrote it
  std::vector<std::string_view> familyXrefs;  // by MRIN; both point into the text below
  std::string text;                           // the file as UTF-8, kept only for a report
  std::string charset;
  Losses losses;
  std::vector<ImportWarning> warnings;  // in line order, the first WarningList::kKept
  std::size_t warningsLeftOut = 0;      // those after them
};

// The most a database can hold: RINs are followed up to 65535 unsigned; MRINs
// and name numbers are read signed, and a name number has 1 added in 16 bits.
inline constexpr int kMostPersons = 65535;
inline constexpr int kMostMarriages = 32767;
inline constexpr int kMostNameNumber = 32766;

struct ImportOptions {
  std::string charset;      // the character set to read the file in; empty: found out
  bool listLosses = false;  // keep each loss with its person or family, for a report
  Resolving resolving = Resolving::OnceEachText;  // how often a place or piece is made anew
};

// Turns the bytes of a GEDCOM file into a PAF database. Throws ImportError when
// the file is not GEDCOM, holds no person, or does not fit a PAF database, and
// when the character set given is not known.
ImportResult importGedcom(std::string_view bytes, const ImportOptions& options = {});

}  // namespace kelbra::import
