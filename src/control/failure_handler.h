#pragma once

#include "control/program_flow.h"
#include "control/program_parts.h"
#include "platform/failure.h"

namespace kelbra {

// The exit status after Abort at the failure prompt: the program did not finish.
constexpr int kAbortStatus = 3;

// The program ends here and now: thrown at Abort, caught where the flow ends, which
// closes every file and exits with the status.
struct ProgramEnd {
  int status = 0;
};

// Reports a failure at the location number in force. A failure of the data test
// resumes at the data-path key wait (the returned step); every other failure ends
// at the Abort/Retry prompt, whose Abort throws ProgramEnd.
Step handleFailure(ProgramParts& parts, const Failure& failure);

// Reports a printer device fault and asks Abort/Retry; returns after Retry, so the
// caller repeats what failed. Abort throws ProgramEnd.
void handleDeviceFault(ProgramParts& parts, const Failure& fault);

}  // namespace kelbra
