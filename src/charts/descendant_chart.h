#pragma once

#include "control/program_flow.h"
#include "control/program_state.h"

namespace kelbra {

// The descendant chart, from the main menu's D: the ancestor and the descendant
// chosen on the selection form, their line checked in the descent index, the
// outputs and the title asked for, then one entry per generation down the line.
// Returns where the flow goes next.
Step runDescendantChart(ProgramState& state);

}  // namespace kelbra
