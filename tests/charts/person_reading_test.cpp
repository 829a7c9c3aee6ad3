#include "charts/person_reading.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "charts/ahnentafel_fixture.h"

namespace kelbra {
namespace {

namespace fixture = testing::ahnentafel;

std::vector<std::string> textsOf(const PersonTexts& person) {
  return {std::string(person.record.bytes.begin(), person.record.bytes.end()),
          person.birthDate,
          person.deathDate,
          person.surname,
          person.given.first,
          person.given.second,
          person.birthPlace,
          person.deathPlace};
}

// The charts read a million persons into one PersonTexts: each must replace every
// text of the one before, the longer ones included.
TEST(ReadPersonInto, LeavesNothingOfThePersonReadBefore) {
  testing::Scenario scenario;
  fixture::addSmiths(scenario.paf);
  fixture::prepareForChart(scenario);
  ProgramState& state = scenario.state;
  state.channels.individuals.emplace(state.individualsName, IndividualRecord::kLength);
  state.channels.names.emplace(state.namesName, NameRecord::kLength);
  // John has every text; each of the others lacks some, RIN 0 all of them.
  for (double rin : {2, 3, 4, 5, 0}) {
    PersonTexts reused = readPerson(state, 1);
    readPersonInto(state, rin, reused);
    EXPECT_EQ(textsOf(reused), textsOf(readPerson(state, rin))) << "RIN " << rin;
  }
}

}  // namespace
}  // namespace kelbra
