#pragma once

#include "charts/chart_outcome.h"
#include "charts/chart_output.h"
#include "paf/database.h"
#include "platform/session.h"

namespace kelbra {

// The descendant chart, from the main menu's D: the ancestor and the descendant
// chosen on the selection form, their line checked in the descent index, the
// outputs and the title asked for, then one entry per generation down the line.
ChartOutcome runDescendantChart(Session& session, Database& database, ChartOutput& output);

}  // namespace kelbra
