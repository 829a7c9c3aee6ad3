/*
 * Prints the credit that ends a chart, then lets go of its printer and files. The credit goes to
 * the screen, the disk file and the printer before the page break and the printer reset. The files
 * close last, because the credit must still find the disk file open.
 */
#include "charts/chart_closing.h"

#include <exception>
#include <string_view>

namespace kelbra {

namespace {

constexpr std::string_view kCreditLine =
    "Chart printed by KELBRA.EXE, a chart printer for PAF 2 databases";
// DC2: back to 10 characters per inch (IBM Proprinter).
constexpr std::string_view kTenPerInch = "\x12";
// ESC "l" 0: left margin back to column 0 (ESC/P).
constexpr std::string_view kLeftMarginZero{"\x1bl\0", 3};

void resetPrinter(Session& session, ChartOutput& output) {
  if (!output.printing()) return;
  session.at(20580);
  output.toPrinterRaw(kTenPerInch);
  session.at(20590);
  output.toPrinterRaw(kLeftMarginZero);
  session.at(20595);
  // Comes after the reset bytes, so that they go out in the same printout as the chart.
  output.endPrintout();
}

}  // namespace

void closeChartFiles(Database& database, ChartOutput& output) {
  // Keeps the first failure, so that a throw from closeAll cannot skip closing the disk file.
  std::exception_ptr failure;
  try {
    database.closeAll();
  } catch (...) {
    failure = std::current_exception();
  }
  try {
    output.closeDiskFile();
  } catch (...) {
    // When both steps fail, the database's failure is rethrown and this one is dropped.
    if (!failure) failure = std::current_exception();
  }
  if (failure) std::rethrow_exception(failure);
}

ChartOutcome closeChart(Session& session, Database& database, ChartOutput& output) {
  session.at(20500);
  session.screen().endLine();
  output.toScreen(kCreditLine);
  session.at(20520);
  output.toDisk("");
  output.toDisk(kCreditLine);
  session.at(20540);
  output.toPrinter("");
  session.at(20550);
  output.toPrinter(kCreditLine);
  session.at(20560);
  output.pageBreak();
  resetPrinter(session, output);
  session.at(20600);
  closeChartFiles(database, output);
  return ChartOutcome::Printed;
}

}  // namespace kelbra
