#pragma once

#include "platform/console.h"
#include "platform/printer.h"
#include "platform/screen.h"

namespace kelbra {

// The user's side of one execution: the console, the printer, the calendar year
// when it started (the last year a date is shown in), and the location number of
// the step under way, which a failure reports.
struct Session {
  Session(Console& console, Printer& printer, int currentYear)
      : console(console), printer(printer), currentYear(currentYear) {}

  Console& console;
  Printer& printer;
  int currentYear;
  int location = 0;
  // --private: the dates and places of living persons are not shown.
  bool keepLivingPrivate = false;

  void at(int locationNumber) { location = locationNumber; }
  Screen& screen() { return console.screen(); }
};

}  // namespace kelbra
