#pragma once

#include <string>
#include <string_view>

#include "platform/channels.h"
#include "platform/console.h"
#include "platform/printer.h"

namespace kelbra {

// The values the parts of the program share, in one place.
struct ProgramState {
  ProgramState(Console& console, Printer& printer) : console(console), printer(printer) {}

  Console& console;
  Printer& printer;
  Channels channels;

  // Location number of the step under way: a failure reports it.
  int location = 0;
  void at(int locationNumber) { location = locationNumber; }

  // The data path, always ending in "\", and the file names formed from it.
  std::string dataPath;
  std::string individualsName;
  std::string indexName;  // empty until the first index question of the execution
  std::string marriagesName;
  std::string namesName;

  double currentRin = 0;
  std::string pickLabel;
  bool outputToPrinter = false;
  bool outputToDisk = false;

  Screen& screen() { return console.screen(); }
  // Sends bytes to the printer. A device fault is reported at once (Abort/Retry);
  // after Retry this returns as though the bytes had been printed.
  void print(std::string_view bytes);
  void printLine(std::string_view line);
  // Ends the printer stream after a chart, so that a printer command takes each
  // chart as a job of its own; the next chart opens it again.
  void endPrintout();
};

}  // namespace kelbra
