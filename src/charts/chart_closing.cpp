#include "charts/chart_closing.h"

#include <string_view>

#include "charts/chart_output.h"

namespace kelbra {

namespace {

constexpr std::string_view kCreditLine =
    "Chart printed by KELBRA.EXE, a chart printer for PAF 2 databases";
// DC2: back to 10 characters per inch (IBM Proprinter).
constexpr std::string_view kTenPerInch = "\x12";
// ESC "l" 0: left margin back to column 0 (ESC/P).
constexpr std::string_view kLeftMarginZero{"\x1bl\0", 3};

void resetPrinter(ProgramState& state) {
  if (!state.outputToPrinter) return;
  state.at(20580);
  state.print(kTenPerInch);
  state.at(20590);
  state.print(kLeftMarginZero);
  state.at(20595);
  state.endPrintout();
}

}  // namespace

Step closeChart(ProgramState& state) {
  state.at(20500);
  state.screen().endLine();
  writeToScreen(state, kCreditLine);
  state.at(20520);
  writeToDisk(state, "");
  writeToDisk(state, kCreditLine);
  state.at(20540);
  writeToPrinter(state, "");
  state.at(20550);
  writeToPrinter(state, kCreditLine);
  state.at(20560);
  writeToPrinter(state, "\f");
  resetPrinter(state);
  state.at(20600);
  state.channels.closeAll();
  return Step::EndOfRunQuestion;
}

}  // namespace kelbra
