#pragma once

#include <array>
#include <string>

#include "index/index_entry.h"

namespace kelbra {

// The marriage of the last main-line person, printed in the spouse entry after him
// or her.
struct MarriageTexts {
  std::string date;
  std::array<std::string, 3> place;  // levels 1 to 3
};

// Everything one descendant chart keeps between its steps.
struct DescendantChartState {
  double ancestorRin = 0;
  double descendantRin = 0;
  double ancestorNumber = 0;
  double descendantNumber = 0;
  double recordCount = 0;  // records of the descent index

  IndexEntry currentEntry;   // the index record read last: the person to print
  double currentNumber = 0;  // Ahnentafel number of the next person to print
  double scanPosition = 0;   // record position of the backward scan
  int generation = 1;
  int indentColumn = 8;
  int printerLineCount = 0;

  bool spouseEntry = false;  // the entry due is the spouse of the last main-line person
  double lastMainRin = 0;
  std::string ancestorName;
  char ancestorSex = 0;
  std::string lastMainName;
  MarriageTexts marriage;
};

}  // namespace kelbra
