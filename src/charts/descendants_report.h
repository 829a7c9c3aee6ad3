#pragma once

#include <string>
#include <string_view>

#include "charts/chart_outcome.h"
#include "charts/chart_output.h"
#include "paf/database.h"
#include "platform/session.h"

namespace kelbra {

// The descendants report, from the main menu's F: a person chosen on the selection
// form and a number of generations (empty: all, at most 53); then every descendant,
// each under a d'Aboville number (1, 1.2, 1.2.3), indented by generation, with his
// or her marriages and, under each, its children. A person met a second time (the
// child of two descendants) refers to the first number. It ends with the count of
// descendants in each generation. Written to DESCENDS.TXT when the disk is chosen;
// the descent index is neither read nor written.
ChartOutcome runDescendantsReport(Session& session, Database& database, ChartOutput& output);

// The d'Aboville number of the k-th child (from 1) of the person numbered parent.
std::string childNumber(std::string_view parent, int k);

}  // namespace kelbra
