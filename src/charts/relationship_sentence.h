#pragma once

#include <string>

#include "charts/chart_outcome.h"
#include "charts/chart_output.h"
#include "charts/descendant_state.h"
#include "paf/database.h"
#include "platform/session.h"

namespace kelbra {

// "grandmother of ", " 2 ggrandfather of "; an ancestor whose sex code is neither
// "M" nor "F" gets the neutral "grandparent of " and so on.
std::string relationText(int generation, char ancestorSex);

// The closing sentence of a descendant chart on every output, then the chart
// closing.
ChartOutcome printRelationshipSentence(Session& session, Database& database, ChartOutput& output,
                                       const DescendantChartState& chart);

}  // namespace kelbra
