#include "control/program_state.h"

#include "control/failure_handler.h"

namespace kelbra {

void ProgramState::print(std::string_view bytes) {
  try {
    printer.send(bytes);
  } catch (const Failure& failure) {
    if (failure.code != kDeviceFault) throw;
    handleDeviceFault(*this);
  }
}

void ProgramState::printLine(std::string_view line) {
  std::string bytes(line);
  bytes += "\r\n";
  print(bytes);
}

}  // namespace kelbra
