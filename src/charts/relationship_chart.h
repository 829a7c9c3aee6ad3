#pragma once

#include "charts/chart_outcome.h"
#include "charts/chart_output.h"
#include "paf/database.h"
#include "platform/session.h"

namespace kelbra {

// The relationship chart, from the main menu's H: two persons chosen on the
// selection form, every way they are related by blood through their nearest
// common ancestors (or else through one marriage), each in words with the two
// lines down from the common ancestors. Reads the PAF files only, not the index.
ChartOutcome runRelationshipChart(Session& session, Database& database, ChartOutput& output);

}  // namespace kelbra
