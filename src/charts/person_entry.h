#pragma once

#include "charts/descendant_state.h"
#include "control/program_state.h"

namespace kelbra {

enum class EntryOutcome { ChartGoesOn, ChartEnded };

// Prints the person of the current index record in the descendant chart's form:
// a main-line person, or the spouse entry that follows one. Then decides who comes
// next (the spouse, or the child on the line) and whether the chart has ended.
EntryOutcome printPersonEntry(ProgramState& state, DescendantChartState& chart);

// The place of a marriage: level 3 alone is not shown, and a comma stands only
// between levels that are both there.
std::string marriagePlace(const MarriageTexts& marriage);

}  // namespace kelbra
