#include "charts/chart_output.h"

#include "platform/failure.h"

namespace kelbra {

void writeToDisk(ProgramState& state, std::string_view line) {
  if (!state.outputToDisk) return;
  if (!state.channels.chartFile) throw Failure(kChannelNotOpen);
  state.channels.chartFile->writeLine(line);
}

void writeToPrinter(ProgramState& state, std::string_view line) {
  if (state.outputToPrinter) state.printLine(line);
}

void writeToScreen(ProgramState& state, std::string_view line) {
  Screen& screen = state.screen();
  screen.write(line);
  screen.endLine();
}

}  // namespace kelbra
