#pragma once

#include "import/gedcom_records.h"
#include "import/import_losses.h"
#include "import/name_resolution.h"
#include "import/paf_database.h"
#include "import/record_links.h"

namespace kelbra::import {

// The records as PAF records: their links, names and places as numbers, their
// kept events' dates (what a date could not keep is counted here, for the
// events kept only).
PafDatabase lowerToPaf(const GedcomRecords& records, const RecordLinks& links, ResolvedNames names,
                       Losses& losses);

}  // namespace kelbra::import
