#pragma once

#include "control/program_state.h"

namespace kelbra {

enum class Selection {
  Chosen,  // currentRin holds the chosen RIN; channels 1 and 3 may be open
  Quit,    // channels 1 to 4 are closed: the program ends
};

// The selection form under the title pickLabel: a RIN, or a surname and first name
// for the name search, until one individual is confirmed or the user quits.
Selection selectIndividual(ProgramState& state);

}  // namespace kelbra
