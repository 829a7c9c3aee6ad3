#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace kelbra {

// The marriage of the last main-line person, printed in the spouse entry after him
// or her: the own marriage, or the one that joins him or her to the spouse shown.
struct MarriageTexts {
  std::string date;
  std::array<std::string, 3> place;  // levels 1 to 3
};

// The walk down the line of descent, from entry to entry.
struct DescendantChartState {
  double descendantRin = 0;  // the walk ends at this person
  double currentNumber = 0;  // Ahnentafel number of the next person to print
  int generation = 1;
  int indentColumn = 8;
  // The index record of the entry being printed; 0 when not known.
  std::uint64_t entryPosition = 0;
  // The index record of the child on the line of the last main-line person, once
  // found; 0 when not known.
  std::uint64_t childPosition = 0;

  bool spouseEntry = false;  // the entry due is the spouse of the last main-line person
  double lastMainRin = 0;
  std::string ancestorName;
  char ancestorSex = 0;
  std::string lastMainName;
  MarriageTexts marriage;
  double marriagePartnerRin = 0;  // the partner of the last main-line person in that marriage
};

}  // namespace kelbra
