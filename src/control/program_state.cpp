/*
 * Sends bytes to the printer and ends its stream, passing device faults to the Abort/Retry prompt.
 */
#include "control/program_state.h"

#include "control/failure_handler.h"

namespace kelbra {

namespace {

template <typename PrinterStep>
void reportingDeviceFaults(ProgramState& state, PrinterStep step) {
  try {
    step();
  } catch (const Failure& failure) {
    // Other failures go on to the caller unchanged, since the prompt here deals with device faults
    // alone.
    if (failure.code != kDeviceFault) throw;
    handleDeviceFault(state);
  }
}

}  // namespace

void ProgramState::print(std::string_view bytes) {
  reportingDeviceFaults(*this, [&] { printer.send(bytes); });
}

void ProgramState::endPrintout() {
  reportingDeviceFaults(*this, [&] { printer.close(); });
}

void ProgramState::printLine(std::string_view line) {
  std::string bytes(line);
  bytes += "\r\n";
  print(bytes);
}

}  // namespace kelbra
