#include "control/chart_entries.h"

// Stand-in until the descendant chart is built; it goes straight to the
// end-of-run question. The Ahnentafel chart is charts/ahnentafel_chart.cpp.
namespace kelbra {

Step runDescendantChart(ProgramState &) { return Step::EndOfRunQuestion; }

} // namespace kelbra
