#pragma once

#include <string_view>

#include "paf/database.h"
#include "platform/session.h"

namespace kelbra {

enum class Selection {
  Chosen,  // the individuals file and the names file may stay open
  Quit,    // the database is closed: the program ends
};

struct SelectionResult {
  Selection outcome = Selection::Quit;
  double rin = 0;  // the RIN chosen
};

// The selection form under its title (the role of the person asked for): a RIN, or
// a surname and first name for the name search, until one individual is confirmed
// or the user quits.
SelectionResult selectIndividual(Session& session, Database& database, std::string_view title);

}  // namespace kelbra
