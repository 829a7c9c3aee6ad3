#pragma once

#include <string>
#include <string_view>
#include <vector>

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

// The words of a text in lines of at most width characters, broken at blanks, the
// lines after the first beginning with indent blanks; a word longer than a line
// stands alone on its line.
std::vector<std::string> wrapWords(std::string_view text, std::size_t width, std::size_t indent);

}  // namespace kelbra
