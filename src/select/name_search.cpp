#include "select/name_search.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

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

// A piece as the candidate screen shows it: the stored text, trimmed for show; no
// piece for a name number below 1.
std::string candidatePiece(const PafFile& names, int nameNumber) {
  if (nameNumber < 1) return "";
  return std::string(trimForShow(readName(names, nameNumber + 1.0).text()));
}

void showSearching(Screen& screen) {
  screen.locate(kPromptRow, 30);
  screen.writeIn("** SEARCHING **", Colour::Highlight);
  screen.endLine();
}

void showCandidate(Session& session, const Database& database, double rin,
                   const IndividualRecord& record) {
  const PafFile& names = database.namesFile();
  const std::string surname = upperCasedForShow(candidatePiece(names, record.surname()));
  const std::string first = candidatePiece(names, record.firstGivenName());
  const std::string second = candidatePiece(names, record.secondGivenName());
  Screen& screen = session.screen();
  screen.clear();
  screen.locate(4, 10);
  screen.setColour(Colour::Highlight);
  screen.write("RIN " + printedNumber(rin));
  screen.atColumn(25);
  screen.write(surname + ", " + first + " " + second);
  screen.endLine();
  screen.setColour(Colour::Normal);
  screen.atColumn(25);
  screen.write(formatPafDate(record.birthDate(), session.currentYear));
  screen.endLine();
}

// The candidate screen with its question; true when the user answers Y.
bool acceptsCandidate(Session& session, const Database& database, double rin,
                      const IndividualRecord& record) {
  session.at(12400);
  showCandidate(session, database, rin, record);
  Screen& screen = session.screen();
  screen.locate(kPromptRow, 16);
  screen.writeMarked("Is this the individual you want [{Y}/N] ? ");
  screen.endLine();
  session.at(12420);
  return waitForLetter(session.console, "NY") == 'Y';
}

// True when the user wants the scan to go on.
bool continuesScan(Session& session) {
  session.at(12600);
  Screen& screen = session.screen();
  screen.locate(kPromptRow, 15);
  screen.write(kFortyBlanks);
  screen.locate(kPromptRow, 24);
  screen.writeMarked("<{C}>ontinue or <{Q}>uit ?");
  session.at(12620);
  if (waitForLetter(session.console, "CQ") == 'Q') return false;
  screen.locate(kPromptRow, 15);
  screen.write(kFortyBlanks);
  showSearching(screen);
  return true;
}

SearchOutcome searchAgainPrompt(Session& session) {
  session.at(12800);
  Screen& screen = session.screen();
  screen.locate(14, 20);
  screen.write("Press <");
  screen.writeMarked("{S}>earch again or <{Q}>uit.");
  screen.endLine();
  session.at(12820);
  return waitForLetter(session.console, "SQ") == 'S' ? SearchOutcome::SearchAgain
                                                     : SearchOutcome::Quit;
}

// Written in the colour in force: highlighted after a failed lookup, as the form's
// name input left it.
SearchOutcome searchAgainAfter(Session& session, int location, const std::string& message) {
  session.at(location);
  Screen& screen = session.screen();
  screen.locate(kPromptRow, 24);
  screen.write(kFortyBlanks);
  screen.locate(kPromptRow, 24);
  screen.write(message);
  screen.endLine();
  return searchAgainPrompt(session);
}

SearchOutcome notFound(Session& session, const SelectionInput& input) {
  return searchAgainAfter(session, 12700,
                          input.surnameText + ", " + input.firstNameText + " not found.");
}

// The scan passed the last of the candidates it offered: none of them was the one.
SearchOutcome noMoreCandidates(Session& session, const SelectionInput& input) {
  const std::string first = input.firstNameText.empty() ? "" : ", " + input.firstNameText;
  return searchAgainAfter(session, 12720,
                          "No more persons named " + input.surnameText + first + ".");
}

// The first letter raised as a shown surname's letters are, for the message.
std::string firstLetterRaised(std::string text) {
  if (!text.empty()) text[0] = upperCasedForShow(text.substr(0, 1))[0];
  return text;
}

// The name number of the first of the keys that the name tree holds.
std::optional<int> lookupAnyName(const PafFile& names, const std::vector<std::string>& keys) {
  for (const std::string& key : keys) {
    if (const auto number = lookupName(names, key)) return number;
  }
  return std::nullopt;
}

std::optional<FoundNames> lookUpKeys(Session& session, const Database& database,
                                     SelectionInput& input) {
  session.at(12000);
  const std::vector<std::string> surnameKeys = typedNameKeys(input.surnameText);
  const std::vector<std::string> firstNameKeys = typedNameKeys(input.firstNameText);
  // The message shows the typed names folded as names are shown.
  input.surnameText = upperCasedForShow(input.surnameText);
  input.firstNameText = firstLetterRaised(input.firstNameText);
  session.at(12100);
  const PafFile& names = database.namesFile();
  FoundNames found;
  const auto surname = lookupAnyName(names, surnameKeys);
  if (!surname) return std::nullopt;
  found.surname = *surname;
  if (input.firstNameText.empty()) return found;
  found.firstName = lookupAnyName(names, firstNameKeys);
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

SearchOutcome confirmTypedRin(Session& session, Database& database, const SelectionInput& input,
                              const IndividualRecord& record) {
  if (acceptsCandidate(session, database, input.rin, record)) return SearchOutcome::Chosen;
  database.closeAll();
  return searchAgainPrompt(session);
}

SearchOutcome searchByName(Session& session, const Database& database, SelectionInput& input) {
  const std::optional<FoundNames> found = lookUpKeys(session, database, input);
  if (!found) return notFound(session, input);
  session.at(12200);
  showSearching(session.screen());
  const PafFile& individuals = database.individuals();
  const double lastRin = lastRinToScan(individuals, input.highestRin);
  bool offered = false;
  for (double rin = 1; rin <= lastRin; ++rin) {
    session.at(12300);
    const IndividualRecord record = readIndividual(individuals, rin + 1);
    if (!bearsNames(record, *found)) continue;
    input.rin = rin;
    offered = true;
    if (acceptsCandidate(session, database, rin, record)) return SearchOutcome::Chosen;
    if (!continuesScan(session)) return searchAgainPrompt(session);
  }
  return offered ? noMoreCandidates(session, input) : notFound(session, input);
}

}  // namespace kelbra
