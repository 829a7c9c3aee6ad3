#pragma once

#include <optional>
#include <string_view>

#include "index/descent_index_build.h"
#include "paf/database.h"
#include "platform/session.h"

namespace kelbra {

// The base individual and the number of generations of a new index, asked for until
// the answers can be used: a RIN from 1 to the highest RIN, or a name, which the name
// search turns into the person picked; a whole number of generations from 1 up, or
// none for all. Empty when the user quits at the name search. Needs the individuals
// file open; opens the names file for a name.
std::optional<BuildRequest> askForBuildRequest(Session& session, Database& database);

// Whether an answer is a number rather than a name: blanks, an optional sign first,
// digits and at most one decimal point, and at least one digit.
bool isNumberAnswer(std::string_view answer);

}  // namespace kelbra
