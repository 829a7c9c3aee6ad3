#pragma once

#include <string>

#include "paf/database.h"
#include "paf/paf_records.h"
#include "platform/session.h"

namespace kelbra {

// What the user typed into the selection form, kept as typed; the name search
// upper-cases the surname and the first name's first letter in place.
struct SelectionInput {
  std::string rinText;
  std::string surnameText;
  std::string firstNameText;
  double highestRin = 0;
  double rin = 0;  // the RIN typed, or the one the name search offers
};

enum class SearchOutcome {
  Chosen,       // the input's rin is the accepted RIN
  SearchAgain,  // the form starts again
  Quit,         // the program ends
};

// The candidate screen for a RIN typed into the form (its record already read);
// N leads straight to the search-again prompt.
SearchOutcome confirmTypedRin(Session& session, Database& database, const SelectionInput& input,
                              const IndividualRecord& record);

// Looks the typed names up in the name tree, then offers every individual who
// bears them, in RIN order, until one is accepted or the user gives up.
SearchOutcome searchByName(Session& session, const Database& database, SelectionInput& input);

}  // namespace kelbra
