#pragma once

#include "control/program_flow.h"
#include "control/program_state.h"

namespace kelbra {

// The Ahnentafel chart, from the main menu's A: the outputs asked for, then every
// record of the descent index in its order under one header per generation, the
// end line and the chart closing. Returns the end-of-run question.
Step runAhnentafelChart(ProgramState& state);

}  // namespace kelbra
