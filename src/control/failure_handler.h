#pragma once

#include "control/program_state.h"
#include "platform/failure.h"

namespace kelbra {

enum class Step;

// Reports a failure at the location number in force. A failure of the data test
// resumes at the data-path key wait (the returned step); every other failure ends
// at the Abort/Retry prompt, whose Abort throws ProgramEnd.
Step handleFailure(ProgramState& state, const Failure& failure);

// Reports a printer device fault and asks Abort/Retry; returns after Retry, so the
// caller goes on as though the bytes were printed. Abort throws ProgramEnd.
void handleDeviceFault(ProgramState& state);

}  // namespace kelbra
