#include "select/selection_form.h"

#include <cmath>
#include <string>

#include "paf/number_text.h"
#include "paf/paf_records.h"
#include "select/name_search.h"

namespace kelbra {

namespace {

enum class FormOutcome { Chosen, Restart, Quit };

struct Field {
  int row = 0;
  int column = 0;
};

struct FormFields {
  Field rin, surname, firstName;
};

Field cursorOf(const Screen& screen) {
  return {screen.row(), screen.column()};
}

void moveTo(Screen& screen, Field field) {
  screen.locate(field.row, field.column);
}

FormFields drawForm(ProgramState& state) {
  Screen& screen = state.screen();
  screen.locate(1, 30);
  screen.writeIn(state.pickLabel, Colour::Highlight);
  screen.endLine();
  FormFields fields;
  screen.locate(3, 10);
  screen.write("1> RIN if known, else [ENTER]  : ");
  fields.rin = cursorOf(screen);
  screen.endLine();
  screen.atColumn(10);
  screen.write("2> Last NAME if RIN unknown    : ");
  fields.surname = cursorOf(screen);
  screen.endLine();
  screen.atColumn(10);
  screen.write("3> First NAME                  : ");
  fields.firstName = cursorOf(screen);
  return fields;
}

// A typed RIN is carried on as the whole RIN of the record it reads (halfway going
// to the even one), so the candidate shown and the RIN handed on agree.
double typedRin(std::string_view rinText) {
  return std::nearbyint(numericValue(rinText));
}

// Reads the RIN, or else the names; a RIN that reads as 0 is erased and asked again.
void readInput(ProgramState& state, const FormFields& fields, SelectionInput& input) {
  Screen& screen = state.screen();
  for (;;) {
    state.at(10320);
    moveTo(screen, fields.rin);
    screen.setColour(Colour::Highlight);
    input.rinText = state.console.readLine();
    screen.setColour(Colour::Normal);
    if (input.rinText.empty()) break;
    if (numericValue(input.rinText) != 0) {
      state.currentRin = typedRin(input.rinText);
      return;
    }
    moveTo(screen, fields.rin);
    screen.write(std::string(10, ' '));
  }
  state.at(10340);
  screen.setColour(Colour::Highlight);
  do {
    moveTo(screen, fields.surname);
    input.surnameText = state.console.readLine();
  } while (input.surnameText.empty());
  state.at(10360);
  // The colour stays highlighted: a failed lookup reports in it.
  moveTo(screen, fields.firstName);
  input.firstNameText = state.console.readLine();
}

void openSelectionFiles(ProgramState& state, SelectionInput& input) {
  state.at(10400);
  state.channels.individuals.emplace(state.individualsName, IndividualRecord::kLength);
  state.channels.names.emplace(state.namesName, NameRecord::kLength);
  state.at(10420);
  input.highestRin = highestRinOf(*state.channels.individuals);
}

void showOutOfRange(ProgramState& state, double highestRin) {
  state.at(10440);
  Screen& screen = state.screen();
  screen.clear();
  screen.locate(4, 15);
  screen.write("***  RIN out of range, Press any key to continue  ***");
  screen.endLine();
  screen.locate(5, 24);
  screen.write(" RIN must be between ");
  screen.writeIn("1 ", Colour::Highlight);
  screen.write("and ");
  screen.writeIn(printedNumber(highestRin), Colour::Highlight);
  screen.endLine();
  state.at(10460);
  waitForAnyKey(state.console);
}

FormOutcome outcomeOf(SearchOutcome outcome) {
  switch (outcome) {
    case SearchOutcome::Chosen:
      return FormOutcome::Chosen;
    case SearchOutcome::SearchAgain:
      return FormOutcome::Restart;
    case SearchOutcome::Quit:
      break;
  }
  return FormOutcome::Quit;
}

FormOutcome confirmRin(ProgramState& state, const SelectionInput& input) {
  if (state.currentRin < 1 || state.currentRin > input.highestRin) {
    showOutOfRange(state, input.highestRin);
    return FormOutcome::Restart;
  }
  state.at(10480);
  const IndividualRecord record = readIndividual(*state.channels.individuals, state.currentRin + 1);
  return outcomeOf(confirmTypedRin(state, record));
}

FormOutcome runFormOnce(ProgramState& state) {
  state.at(10280);
  state.channels.closeAll();
  state.screen().clear();
  SelectionInput input;
  state.currentRin = 0;
  state.at(10300);
  const FormFields fields = drawForm(state);
  readInput(state, fields, input);
  openSelectionFiles(state, input);
  if (!input.rinText.empty()) return confirmRin(state, input);
  return outcomeOf(searchByName(state, input));
}

}  // namespace

Selection selectIndividual(ProgramState& state) {
  for (;;) {
    switch (runFormOnce(state)) {
      case FormOutcome::Chosen:
        return Selection::Chosen;
      case FormOutcome::Quit:
        state.at(14720);
        state.channels.closeData();
        return Selection::Quit;
      case FormOutcome::Restart:
        break;
    }
  }
}

}  // namespace kelbra
