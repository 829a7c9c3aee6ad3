#pragma once

#include "charts/chart_outcome.h"
#include "charts/chart_output.h"
#include "paf/database.h"
#include "platform/session.h"

namespace kelbra {

// Ends either chart: the credit line, the form feed and the printer reset, every
// file closed.
ChartOutcome closeChart(Session& session, Database& database, ChartOutput& output);

// Closes the database and the chart's disk file; a failure while flushing is
// thrown once all are closed.
void closeChartFiles(Database& database, ChartOutput& output);

}  // namespace kelbra
