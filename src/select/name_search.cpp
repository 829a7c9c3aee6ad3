#include "select/name_search.h"

#include <algorithm>
#include <optional>

#include "paf/name_pieces.h"
#include "paf/number_text.h"
#include "paf/packed_date.h"
#include "select/name_tree.h"

namespace kelbra {

namespace {

constexpr int kPromptRow = 10;
const std::string kFortyBlanks(40, ' ');

struct FoundNames {
  int surname = 0;
  std::optional<int> firstName;  // only when a first name was typed
};

// A piece as the candidate screen shows it: the stored text, trimmed; no piece
// for a name number below 1.
std::string candidatePiece(const PafFile& names, int nameNumber) {
  if (nameNumber < 1) return "";
  return std::string(trailingTrim(readName(names, nameNumber + 1.0).text()));
}

void showSearching(Screen& screen) {
  screen.locate(kPromptRow, 30);
  screen.writeIn("** SEARCHING **", Colour::Highlight);
  screen.endLine();
}

void showCandidate(ProgramState& state, const IndividualRecord& record) {
  const PafFile& names = *state.channels.names;
  const std::string surname = upperCased(candidatePiece(names, record.surname()));
  const std::string first = candidatePiece(names, record.firstGivenName());
  const std::string second = candidatePiece(names, record.secondGivenName());
  Screen& screen = state.screen();
  screen.clear();
  screen.locate(4, 10);
  screen.setColour(Colour::Highlight);
  screen.write("RIN " + printedNumber(state.currentRin));
  screen.atColumn(25);
  screen.write(surname + ", " + first + " " + second);
  screen.endLine();
  screen.setColour(Colour::Normal);
  screen.atColumn(25);
  screen.write(formatPafDate(record.birthDate()));
  screen.endLine();
}

// The candidate screen with its question; true when the user answers Y.
bool acceptsCandidate(ProgramState& state, const IndividualRecord& record) {
  state.at(12400);
  showCandidate(state, record);
  Screen& screen = state.screen();
  screen.locate(kPromptRow, 16);
  screen.writeMarked("Is this the individual you want [{Y}/N] ? ");
  screen.endLine();
  state.at(12420);
  return waitForChoice(state.console, "NnYy") == 2;
}

// True when the user wants the scan to go on.
bool continuesScan(ProgramState& state) {
  state.at(12600);
  Screen& screen = state.screen();
  screen.locate(kPromptRow, 15);
  screen.write(kFortyBlanks);
  screen.locate(kPromptRow, 24);
  screen.writeMarked("<{C}>ontinue or <{Q}>uit ?");
  state.at(12620);
  if (waitForChoice(state.console, "CcQq") == 2) return false;
  screen.locate(kPromptRow, 15);
  screen.write(kFortyBlanks);
  showSearching(screen);
  return true;
}

SearchOutcome searchAgainPrompt(ProgramState& state) {
  state.at(12800);
  Screen& screen = state.screen();
  screen.locate(14, 20);
  screen.write("Press <");
  screen.writeMarked("{S}>earch again or <{Q}>uit.");
  screen.endLine();
  state.at(12820);
  return waitForChoice(state.console, "SsQq") == 1 ? SearchOutcome::SearchAgain
                                                   : SearchOutcome::Quit;
}

// Written in the colour in force: highlighted after a failed lookup, as the form's
// name input left it.
SearchOutcome notFound(ProgramState& state, const SelectionInput& input) {
  state.at(12700);
  Screen& screen = state.screen();
  screen.locate(kPromptRow, 24);
  screen.write(kFortyBlanks);
  screen.locate(kPromptRow, 24);
  screen.write(input.surnameText + ", " + input.firstNameText + " not found.");
  screen.endLine();
  return searchAgainPrompt(state);
}

std::string firstLetterLowered(std::string text) {
  if (!text.empty() && static_cast<unsigned char>(text[0]) > 90) {
    text[0] = static_cast<char>(text[0] - 32);
  }
  return text;
}

std::optional<FoundNames> lookUpKeys(ProgramState& state, SelectionInput& input) {
  state.at(12000);
  input.surnameText = upperCased(input.surnameText);
  const std::string firstNameKey = upperCased(input.firstNameText);
  input.firstNameText = firstLetterLowered(input.firstNameText);
  state.at(12100);
  const PafFile& names = *state.channels.names;
  FoundNames found;
  const auto surname = lookupName(names, input.surnameText);
  if (!surname) return std::nullopt;
  found.surname = *surname;
  if (input.firstNameText.empty()) return found;
  found.firstName = lookupName(names, firstNameKey);
  if (!found.firstName) return std::nullopt;
  return found;
}

bool bearsNames(const IndividualRecord& record, const FoundNames& found) {
  if (record.surname() != found.surname) return false;
  return !found.firstName || record.firstGivenName() == *found.firstName;
}

// Records past the end of the individuals file read as zeros and never match, so
// the scan stops at the file's last record whatever the header claims.
double lastRinToScan(const PafFile& individuals, double highestRin) {
  return std::min(highestRin, static_cast<double>(individuals.recordCount()));
}

}  // namespace

SearchOutcome confirmTypedRin(ProgramState& state, const IndividualRecord& record) {
  if (acceptsCandidate(state, record)) return SearchOutcome::Chosen;
  state.channels.closeAll();
  return searchAgainPrompt(state);
}

SearchOutcome searchByName(ProgramState& state, SelectionInput& input) {
  const std::optional<FoundNames> found = lookUpKeys(state, input);
  if (!found) return notFound(state, input);
  state.at(12200);
  showSearching(state.screen());
  const PafFile& individuals = *state.channels.individuals;
  const double lastRin = lastRinToScan(individuals, input.highestRin);
  for (double rin = 1; rin <= lastRin; ++rin) {
    state.at(12300);
    const IndividualRecord record = readIndividual(individuals, rin + 1);
    if (!bearsNames(record, *found)) continue;
    state.currentRin = rin;
    if (acceptsCandidate(state, record)) return SearchOutcome::Chosen;
    if (!continuesScan(state)) return searchAgainPrompt(state);
  }
  return notFound(state, input);
}

}  // namespace kelbra
