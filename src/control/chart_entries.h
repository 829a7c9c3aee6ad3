#pragma once

#include "control/program_flow.h"
#include "control/program_state.h"

namespace kelbra {

// The charts the main menu starts. Each returns the step the flow goes on with
// (EndOfRunQuestion, MainMenu or ProgramEnd).
Step runDescendantChart(ProgramState& state);
Step runAhnentafelChart(ProgramState& state);

}  // namespace kelbra
