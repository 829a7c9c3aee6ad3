#pragma once

#include <string>

#include "charts/chart_output.h"
#include "charts/descendant_state.h"
#include "paf/database.h"
#include "paf/paf_records.h"
#include "platform/session.h"

namespace kelbra {

enum class EntryOutcome {
  ChartGoesOn,
  // The other parent of the line stands in the index just above the record of the
  // person printed: the scan goes back up to reach it.
  OtherParentAbove,
  ChartEnded,
};

// Prints the person of RIN rin in the descendant chart's form: a main-line person,
// or the spouse entry that follows one. Then decides who comes next (the spouse,
// or the child on the line) and whether the chart has ended. The index is read to
// find the child on the line, whose parents' marriage joins the two parents.
EntryOutcome printPersonEntry(Session& session, Database& database, ChartOutput& output,
                              DescendantChartState& chart, double rin);

// The date and the place levels of a marriage, left as they are when the marriage
// is kept private.
void holdMarriageTexts(Session& session, const Database& database, const MarriageRecord& marriage,
                       MarriageTexts& texts);

// The place of a marriage: level 3 alone is not shown, and a comma stands only
// between levels that are both there.
std::string marriagePlace(const MarriageTexts& marriage);

}  // namespace kelbra
