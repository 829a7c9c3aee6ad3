#pragma once

namespace kelbra {

// How a chart run from the main menu ended.
enum class ChartOutcome {
  Printed,     // the chart is complete and its files are closed
  ReEnter,     // R at the re-enter question: the main menu again
  Quit,        // Q at the re-enter question
  EndProgram,  // Q at a selection form
};

}  // namespace kelbra
