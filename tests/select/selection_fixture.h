#pragma once

#include <string_view>

#include "select/selection_form.h"
#include "support/paf_builder.h"
#include "support/scenario.h"

namespace kelbra::testing {

// The selection form run on its own, on a database in the scenario's folder.
struct SelectionFixture : PartFixture {
  // The form under the title; the RIN chosen is kept in chosenRin.
  Selection select(std::string_view title) {
    const SelectionResult result = selectIndividual(session, database, title);
    chosenRin = result.rin;
    return result.outcome;
  }

  double chosenRin = 0;
};

inline Person bornOn(Person person, DateBytes birth) {
  person.birth = birth;
  return person;
}

}  // namespace kelbra::testing
