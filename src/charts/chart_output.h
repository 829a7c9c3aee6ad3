#pragma once

#include <string_view>

#include "control/program_state.h"

namespace kelbra {

// A chart line to the disk file on channel 5, when the chart writes one.
void writeToDisk(ProgramState& state, std::string_view line);
// A chart line to the printer (CR LF added), when the chart prints.
void writeToPrinter(ProgramState& state, std::string_view line);

}  // namespace kelbra
