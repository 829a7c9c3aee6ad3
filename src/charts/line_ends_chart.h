#pragma once

#include "charts/chart_outcome.h"
#include "charts/chart_output.h"
#include "paf/database.h"
#include "platform/session.h"

namespace kelbra {

// The ends of lines, from the main menu's L: each person of the descent index
// whose father or mother (or both) the database does not record, once, under the
// first number, in the order of the numbers; with the generation, the way to the
// person from the base individual and the parent missing. It ends with the lines
// ending in each generation. Written to ENDLINES.TXT when the disk is chosen.
ChartOutcome runLineEndsChart(Session& session, Database& database, ChartOutput& output);

}  // namespace kelbra
