#pragma once

#include <string>

#include "control/program_state.h"
#include "paf/paf_records.h"

namespace kelbra {

// What the user typed into the selection form, kept as typed; the name search
// upper-cases the surname and the first name's first letter in place.
struct SelectionInput {
  std::string rinText;
  std::string surnameText;
  std::string firstNameText;
  double highestRin = 0;
};

enum class SearchOutcome {
  Chosen,       // currentRin holds the accepted RIN
  SearchAgain,  // the form starts again
  Quit,         // the program ends
};

// The candidate screen for a RIN typed into the form (its record already read);
// N leads straight to the search-again prompt.
SearchOutcome confirmTypedRin(ProgramState& state, const IndividualRecord& record);

// Looks the typed names up in the name tree, then offers every individual who
// bears them, in RIN order, until one is accepted or the user gives up.
SearchOutcome searchByName(ProgramState& state, SelectionInput& input);

}  // namespace kelbra
