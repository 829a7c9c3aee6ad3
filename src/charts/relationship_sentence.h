#pragma once

#include <string>

#include "charts/descendant_state.h"
#include "control/program_flow.h"
#include "control/program_state.h"

namespace kelbra {

// "grandmother of ", " 2 ggrandfather of "; an ancestor whose sex code is neither
// "M" nor "F" gets the neutral "grandparent of " and so on.
std::string relationText(int generation, char ancestorSex);

// The closing sentence of a descendant chart on every output, then the chart
// closing; returns the step the flow goes on with.
Step printRelationshipSentence(ProgramState& state, const DescendantChartState& chart);

}  // namespace kelbra
