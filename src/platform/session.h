#pragma once

#include "platform/console.h"
#include "platform/printer.h"
#include "platform/screen.h"

namespace kelbra {

// The user's side of one execution: the console, the printer, and the location
// number of the step under way, which a failure reports.
struct Session {
  Session(Console& console, Printer& printer) : console(console), printer(printer) {}

  Console& console;
  Printer& printer;
  int location = 0;

  void at(int locationNumber) { location = locationNumber; }
  Screen& screen() { return console.screen(); }
};

}  // namespace kelbra
