#pragma once

#include "control/program_flow.h"
#include "control/program_state.h"

namespace kelbra {

// Ends either chart: the credit line, the form feed and the printer reset, every
// channel closed. Returns the step the flow goes on with: the end-of-run question.
Step closeChart(ProgramState& state);

}  // namespace kelbra
