#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "import/gedcom_lines.h"
#include "import/import_losses.h"
#include "import/xref_ids.h"
#include "paf/byte_fields.h"

namespace kelbra::import {

// A pointer to another record, as written, with the line it stands on.
struct Reference {
  std::string_view xref;
  int id = 0;  // the xref's number; 0 when there is none
  std::size_t lineNumber = 0;
};

struct GedcomEvent {
  bool present = false;
  DateBytes date{};           // packed as the database stores it; read once, CONC and CONT joined
  LossSet dateLosses;         // what the date could not keep
  std::string_view dateText;  // as written, CONC and CONT joined: for the report
  std::string_view place;     // UTF-8, CONC and CONT joined
};

struct GedcomPerson {
  std::string_view xref;
  int id = 0;  // the xref's number, 0 for none
  std::size_t lineNumber = 0;
  std::string_view name, surn, givn, npfx;  // the first NAME and its SURN, GIVN and NPFX
  char sex = ' ';                           // 'M', 'F', or ' ' for neither
  GedcomEvent birth, death;
  GedcomEvent christening;                // the first CHR; where there is none, the first BAPM
  std::vector<Reference> parentFamilies;  // FAMC
  std::vector<Reference> ownFamilies;     // FAMS
};

struct GedcomFamily {
  std::string_view xref;
  int id = 0;
  std::size_t lineNumber = 0;
  Reference husband, wife;
  int furtherPartners = 0;  // a second HUSB or WIFE, which a marriage record cannot hold
  std::vector<Reference> children;
  GedcomEvent marriage;
};

// The lineage-linked records of a GEDCOM file: every INDI and FAM in file order.
// Views point into the file's text, which must outlive them, or into the values
// joined here.
struct GedcomRecords {
  std::vector<GedcomPerson> persons;
  std::vector<GedcomFamily> families;
  XrefIds xrefs;  // of the records and of the references alike
  JoinedValues joined;
};

// Takes one structure of the top, as the line stream hands it out, into the
// records when it is an INDI or a FAM. Records of other kinds, and substructures
// that the database has no place for (custom _TAG ones among them), are passed
// over whole; those of persons and families are counted, each as the loss of its
// person or family.
void addGedcomRecord(const std::vector<GedcomLine>& structure, GedcomRecords& records,
                     Losses& losses);

}  // namespace kelbra::import
