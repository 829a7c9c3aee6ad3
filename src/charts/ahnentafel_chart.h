#pragma once

#include "charts/chart_outcome.h"
#include "charts/chart_output.h"
#include "paf/database.h"
#include "platform/session.h"

namespace kelbra {

// The Ahnentafel chart, from the main menu's A: the outputs asked for, then every
// record of the descent index in its order under one header per generation, the
// end line and the chart closing. It always ends printed.
ChartOutcome runAhnentafelChart(Session& session, Database& database, ChartOutput& output);

}  // namespace kelbra
