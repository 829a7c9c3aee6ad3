#pragma once

#include "control/program_state.h"

namespace kelbra {

// Opens what a build works on: the individuals file on channel 1, the marriages
// file on channel 2 and a new, empty index file on channel 4.
void openBuildFiles(ProgramState& state);

// Asks for the base RIN and the number of generations and builds the descent index
// on channel 4: the base individual as record 1, then pass by pass the parents of
// every record the previous pass wrote. The file itself is the queue, so memory
// stays flat whatever the size of the index. Closes channel 4; 1 and 2 stay open.
void buildDescentIndex(ProgramState& state);

}  // namespace kelbra
