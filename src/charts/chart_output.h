#pragma once

#include <string_view>

#include "control/program_state.h"

namespace kelbra {

// A chart line to the disk file on channel 5, when the chart writes one. With
// outputToDisk set and no file open it fails, rather than lose the line unseen.
void writeToDisk(ProgramState& state, std::string_view line);
// A chart line to the printer (CR LF added), when the chart prints.
void writeToPrinter(ProgramState& state, std::string_view line);
// A chart line to the screen, which always shows it: the text and an end of line.
void writeToScreen(ProgramState& state, std::string_view line);

}  // namespace kelbra
