#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "index/index_entry.h"
#include "support/golden.h"
#include "support/paf_builder.h"
#include "support/recording_printer.h"
#include "support/scenario.h"

namespace kelbra::testing::ahnentafel {

// The Smiths: RIN n stands at Ahnentafel number n for n = 1 to 7, and RIN 8 is
// the base individual's wife, who is in no index.
//   1 John William SMITH, died, married to 8
//   2 Thomas SMITH, no death data, birth place without its first level
//   3 Alice BROWN, died on a date with a second year, no death place
//   4 Henry SMITH, a death place without a date
//   5 Emma, surname "UNKNOWN"
//   6 George BROWN
//   7 Grace le_Roy{, a surname with an underscore and a brace

inline void addSmiths(PafBuilder& paf) {
  Person john = personOf("Smith", "John", "William");
  john.birth = packDate(1850, 3, 12);
  john.birthPlace = placeOf("Leeds", "Yorkshire", "England");
  john.death = packDate(1910, 0, 0, kAbout);
  john.deathPlace = placeOf("York", "", "England");
  paf.person(john);
  Person thomas = personOf("Smith", "Thomas");
  thomas.birth = packDate(1820);
  thomas.birthPlace = placeOf("", "Leeds");
  paf.person(thomas);
  Person alice = personOf("Brown", "Alice", "", 'F');
  alice.birth = packDate(1822, 0, 0, kBefore);
  alice.death = packDate(1880, 6, 3, kExact, 1);
  paf.person(alice);
  Person henry = personOf("Smith", "Henry");
  henry.birth = packDate(1795, 5);
  henry.deathPlace = placeOf("Hull");
  paf.person(henry);
  paf.person(personOf("UNKNOWN", "Emma", "", 'F'));
  Person george = personOf("Brown", "George");
  george.birth = packDate(1790);
  paf.person(george);
  Person grace = personOf("le_Roy{", "Grace", "", 'F');
  grace.birth = packDate(1799, 0, 0, kAfter);
  grace.birthPlace = placeOf("St Mary", "Hull");
  paf.person(grace);
  Person mary = personOf("Jones", "Mary", "Ann", 'F');
  mary.birth = packDate(1852);
  mary.birthPlace = placeOf("Wakefield");
  mary.death = packDate(1920, 11, 30);
  mary.deathPlace = placeOf("Wakefield");
  paf.person(mary);
  paf.marriage(1, 8, packDate(1875, 6, 1), placeOf("Leeds"));
  paf.parents(1, paf.marriage(2, 3));
  paf.parents(2, paf.marriage(4, 5));
  paf.parents(3, paf.marriage(6, 7));
}

// Index entries (n, RIN n) for each number n.
inline std::vector<IndexEntry> entriesOf(std::initializer_list<double> numbers) {
  std::vector<IndexEntry> entries;
  for (double n : numbers) entries.push_back({n, n});
  return entries;
}

// One whole run that uses the index written by the test: the path, E at the index
// question, A at the main menu, the output key; then Quit and Keep.
inline void scriptOneChart(Scenario& scenario, std::string_view outputKey) {
  scenario.console.line(scenario.dataPath()).keys("E").keys("A").keys(outputKey).keys("QK");
}

// Fills in what the flow forms before a chart, for a test that runs the chart alone.
inline void prepareForChart(Scenario& scenario) {
  scenario.writePaf();
  scenario.useDataFolder();
}

inline std::string textOf(const std::vector<std::uint8_t>& bytes) {
  return {bytes.begin(), bytes.end()};
}

// The screen the user saw at the end-of-run question, the last wait but one.
inline const Screen& screenAtEndOfRun(const Scenario& scenario) {
  return scenario.console.screenAtWait(scenario.console.waits() - 1);
}

inline void expectDiskGolden(const Scenario& scenario, std::string_view name) {
  expectGolden("ahnentafel/" + std::string(name) + ".AHNENTAF.TXT",
               textOf(scenario.fileBytes("AHNENTAF.TXT")));
}

inline void expectPrinterGolden(const Scenario& scenario, std::string_view name) {
  expectGolden("ahnentafel/" + std::string(name) + ".printer",
               spellOutPrinterBytes(scenario.printer.bytes()));
}

}  // namespace kelbra::testing::ahnentafel
