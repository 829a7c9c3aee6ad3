#pragma once

#include <string>

#include "charts/chart_output.h"
#include "control/gedcom_cache.h"
#include "paf/database.h"
#include "platform/console.h"
#include "platform/printer.h"
#include "platform/session.h"

namespace kelbra {

// The parts of one execution that the flow hands on, each to the functions that
// use it: the session, the database and the chart output. A printer fault in a
// chart comes back here and goes to the failure handler.
class ProgramParts : private DeviceFaultHandler {
 public:
  ProgramParts(Console& console, Printer& printer, int currentYear)
      : session(console, printer, currentYear), output(session.screen(), printer, *this) {}
  ProgramParts(const ProgramParts&) = delete;
  ProgramParts& operator=(const ProgramParts&) = delete;

  Session session;
  Database database;
  ChartOutput output;
  // A GEDCOM file given as the program's argument answers the first data path
  // question; a GEDCOM file is imported through this.
  std::string gedcomArgument;
  GedcomImporting gedcomImporting;

 private:
  void printerFailed(const Failure& fault) override;
};

}  // namespace kelbra
