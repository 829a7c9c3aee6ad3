/*
 * Runs the form that picks one individual, round after round, until a candidate is accepted or the
 * user quits. A round closes the database, draws the form, reads a RIN or else the names, and
 * opens the files only once the typing is done. Typed RIN text leads to a range check and a single
 * record, empty text to the name search. Both paths work on one SelectionInput, whose rin is the
 * result once a candidate is accepted.
 */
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

FormFields drawForm(Screen& screen, std::string_view title) {
  screen.locate(1, 30);
  screen.writeIn(title, Colour::Highlight);
  screen.endLine();
  FormFields fields;
  screen.locate(3, 10);
  screen.write("1> RIN if known, else [ENTER]  : ");
  // Taken right after the label is written, so the input position follows the label's length;
  // readInput returns to it later.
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
void readInput(Session& session, const FormFields& fields, SelectionInput& input) {
  Screen& screen = session.screen();
  for (;;) {
    session.at(10320);
    moveTo(screen, fields.rin);
    screen.setColour(Colour::Highlight);
    input.rinText = session.console.readLine();
    screen.setColour(Colour::Normal);
    if (input.rinText.empty()) break;
    // Tested before rounding: 0.4 is not 0 and passes, becomes 0 in typedRin, and confirmRin then
    // refuses it as below 1.
    if (numericValue(input.rinText) != 0) {
      input.rin = typedRin(input.rinText);
      return;
    }
    moveTo(screen, fields.rin);
    screen.write(std::string(10, ' '));
  }
  session.at(10340);
  screen.setColour(Colour::Highlight);
  // A surname is required, so an empty answer is asked again in the same place. The first name may
  // stay empty; the search then matches on the surname alone.
  do {
    moveTo(screen, fields.surname);
    input.surnameText = session.console.readLine();
  } while (input.surnameText.empty());
  session.at(10360);
  // The colour stays highlighted: a failed lookup reports in it.
  moveTo(screen, fields.firstName);
  input.firstNameText = session.console.readLine();
}

void openSelectionFiles(Session& session, Database& database, SelectionInput& input) {
  session.at(10400);
  database.openIndividuals();
  database.openNamesFile();
  session.at(10420);
  input.highestRin = highestRinOf(database.individuals());
}

void showOutOfRange(Session& session, double highestRin) {
  session.at(10440);
  Screen& screen = session.screen();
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
  session.at(10460);
  waitForAnyKey(session.console);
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

FormOutcome confirmRin(Session& session, Database& database, const SelectionInput& input) {
  // Checked before the read, because the RIN picks the record: RIN 1 is read from record 2. With a
  // highest RIN of 250, 250 reads record 251 and 251 is refused.
  if (input.rin < 1 || input.rin > input.highestRin) {
    showOutOfRange(session, input.highestRin);
    return FormOutcome::Restart;
  }
  session.at(10480);
  const IndividualRecord record = readIndividual(database.individuals(), input.rin + 1);
  return outcomeOf(confirmTypedRin(session, database, input, record));
}

FormOutcome runFormOnce(Session& session, Database& database, std::string_view title,
                        SelectionInput& input) {
  session.at(10280);
  // A restart can arrive with the files still open, for instance after a name search or an
  // out-of-range RIN.
  database.closeAll();
  session.screen().clear();
  input = SelectionInput{};
  session.at(10300);
  const FormFields fields = drawForm(session.screen(), title);
  readInput(session, fields, input);
  openSelectionFiles(session, database, input);
  // The text decides, not rin, which can be 0 even when something was typed.
  if (!input.rinText.empty()) return confirmRin(session, database, input);
  return outcomeOf(searchByName(session, database, input));
}

}  // namespace

SelectionResult selectIndividual(Session& session, Database& database, std::string_view title) {
  SelectionInput input;
  for (;;) {
    switch (runFormOnce(session, database, title, input)) {
      case FormOutcome::Chosen:
        // The database is left open here, unlike on Quit.
        return {Selection::Chosen, input.rin};
      case FormOutcome::Quit:
        session.at(14720);
        database.closeAll();
        return {Selection::Quit, 0};
      case FormOutcome::Restart:
        // Leaves only the switch, so the loop starts a new round.
        break;
    }
  }
}

}  // namespace kelbra
