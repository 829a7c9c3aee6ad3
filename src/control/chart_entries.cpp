#include "control/chart_entries.h"

// Stand-ins until the charts are built; they go straight to the end-of-run
// question.
namespace kelbra {

Step runDescendantChart(ProgramState &) { return Step::EndOfRunQuestion; }
Step runAhnentafelChart(ProgramState &) { return Step::EndOfRunQuestion; }

} // namespace kelbra
