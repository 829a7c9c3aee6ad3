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
  scenario.database.openIndividuals();
  scenario.database.openNamesFile();
  Session& session = scenario.session;
  const Database& database = scenario.database;
  // John has every text; each of the others lacks some, RIN 0 all of them.
  for (double rin : {2, 3, 4, 5, 0}) {
    PersonTexts reused = readPerson(session, database, 1);
    readPersonInto(session, database, rin, reused);
    EXPECT_EQ(textsOf(reused), textsOf(readPerson(session, database, rin))) << "RIN " << rin;
  }
}

}  // namespace
}  // namespace kelbra
