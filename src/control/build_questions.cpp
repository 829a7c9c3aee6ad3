/*
 * Asks on the screen for the base person and the generation count, and turns the answers into a
 * BuildRequest. The base answer is sorted into Enter, a number or a name; a name goes through the
 * name search, which can yield a RIN, lead back to the question or quit. Each question repeats
 * until its answer is usable, and the generations are asked only once a base RIN is settled. The
 * session's location number is set along the way, because a failure report prints it.
 */
#include "control/build_questions.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "paf/number_text.h"
#include "paf/paf_records.h"
#include "select/name_search.h"

namespace kelbra {

namespace {

constexpr int kQuestionColumn = 15;
constexpr std::string_view kBaseQuestion = "Enter base {RIN}  <ENTER> IF 1 : ";

// What the base RIN question settles on.
struct BaseAnswer {
  // The rin counts only with Kind::Rin. AskAgain promises that the question is already back on the
  // screen, so the caller just reads the next answer.
  enum class Kind { Rin, AskAgain, Quit } kind = Kind::AskAgain;
  double rin = 0;
};

bool isWholeNumber(double value) {
  // Infinity equals its own floor, so it needs the separate finite test.
  return std::isfinite(value) && value == std::floor(value);
}

void showBaseQuestion(Screen& screen) {
  screen.atColumn(kQuestionColumn);
  screen.writeMarked(kBaseQuestion);
}

// A fresh screen with the base question at its top, as the build asks it.
void showBaseQuestionOnClearedScreen(Screen& screen) {
  screen.clear();
  screen.endLine();
  screen.endLine();
  showBaseQuestion(screen);
}

void showHint(Screen& screen, const std::string& hint) {
  screen.atColumn(kQuestionColumn);
  screen.write(hint);
  screen.endLine();
}

// "Bach, Johann" asks for a first name too, "Bach" or "van Gogh" for the surname
// alone.
SelectionInput nameInputOf(std::string_view answer, double highestRin) {
  SelectionInput input;
  input.highestRin = highestRin;
  std::size_t start = answer.find_first_not_of(' ');
  // An answer of blanks becomes an empty name; substr would throw on npos.
  if (start == std::string_view::npos) start = answer.size();
  const std::string_view name = answer.substr(start);
  const std::size_t cut = name.find(',');
  input.surnameText = std::string(name.substr(0, cut));
  if (cut != std::string_view::npos) {
    const std::string_view rest = name.substr(cut + 1);
    // Skips further commas and blanks as well: "Bach, Johann" leaves "Johann", while "Bach,"
    // leaves the first name unset.
    const std::size_t first = rest.find_first_not_of(", ");
    if (first != std::string_view::npos) input.firstNameText = std::string(rest.substr(first));
  }
  return input;
}

// The name search of the selection form, under its own title; the person accepted
// becomes the base individual.
BaseAnswer searchForBase(Session& session, Database& database, std::string_view answer,
                         double highestRin) {
  // The search runs under its own location number; 1000 is put back afterwards, before any outcome
  // is handled.
  session.at(10280);
  Screen& screen = session.screen();
  screen.clear();
  screen.locate(1, 30);
  screen.writeIn("Base individual", Colour::Highlight);
  screen.endLine();
  database.openNamesFile();
  SelectionInput input = nameInputOf(answer, highestRin);
  const SearchOutcome outcome = searchByName(session, database, input);
  screen.setColour(Colour::Normal);
  session.at(1000);
  switch (outcome) {
    case SearchOutcome::Chosen:
      showBaseQuestionOnClearedScreen(screen);
      // Puts the chosen RIN after the question, where a typed answer would stand.
      screen.write(digitsOf(input.rin));
      screen.endLine();
      return {BaseAnswer::Kind::Rin, input.rin};
    case SearchOutcome::SearchAgain:
      showBaseQuestionOnClearedScreen(screen);
      return {BaseAnswer::Kind::AskAgain, 0};
    case SearchOutcome::Quit:
      break;
  }
  return {BaseAnswer::Kind::Quit, 0};
}

BaseAnswer baseAnswerOf(Session& session, Database& database, const std::string& answer) {
  const double highestRin = highestRinOf(database.individuals());
  // Tested first, because an empty answer is no number and would otherwise start the name search.
  if (answer.empty()) return {BaseAnswer::Kind::Rin, 1};
  if (!isNumberAnswer(answer)) return searchForBase(session, database, answer, highestRin);
  const double rin = numericValue(answer);
  // A number never reaches the name search: 0, 2.5 or a RIN above the highest gets the hint and
  // the question again.
  if (isWholeNumber(rin) && rin >= 1 && rin <= highestRin) return {BaseAnswer::Kind::Rin, rin};
  showHint(session.screen(), "A RIN from 1 to " + digitsOf(std::max(highestRin, 0.0)) +
                                 ", or a name: Surname or Surname, First");
  showBaseQuestion(session.screen());
  return {BaseAnswer::Kind::AskAgain, 0};
}

std::optional<double> askForBaseRin(Session& session, Database& database) {
  session.at(1000);
  Screen& screen = session.screen();
  screen.endLine();
  screen.endLine();
  showBaseQuestion(screen);
  // Does not show the question itself; whatever returns AskAgain has done so.
  for (;;) {
    const BaseAnswer answer = baseAnswerOf(session, database, session.console.readLine());
    if (answer.kind == BaseAnswer::Kind::Rin) return answer.rin;
    if (answer.kind == BaseAnswer::Kind::Quit) return std::nullopt;
  }
}

// 0 for all generations.
double askForGenerations(Session& session) {
  Screen& screen = session.screen();
  screen.endLine();
  for (;;) {
    screen.atColumn(kQuestionColumn);
    screen.write("Enter Number of Generations ");
    const std::string answer = session.console.readLine();
    // 0 is free to mean all generations, since a typed 0 fails the test for at least 1 below.
    if (answer.empty()) return 0;
    const double generations = numericValue(answer);
    if (isNumberAnswer(answer) && isWholeNumber(generations) && generations >= 1) {
      // A count above the limit is lowered to it without a message.
      return std::min(generations, kMostGenerations);
    }
    showHint(screen, "A whole number from 1 to 53, or <ENTER> for all 53");
  }
}

}  // namespace

bool isNumberAnswer(std::string_view answer) {
  std::size_t i = answer.find_first_not_of(' ');
  if (i == std::string_view::npos) return false;
  // Just one sign is skipped; a second one fails in the loop and makes the answer a name.
  if (answer[i] == '+' || answer[i] == '-') ++i;
  bool digits = false, point = false;
  for (; i < answer.size(); ++i) {
    const char c = answer[i];
    if (c >= '0' && c <= '9') {
      digits = true;
    } else if (c == '.' && !point) {
      point = true;
    } else if (c != ' ') {
      return false;
    }
  }
  // Without a digit, a lone sign or point is not a number.
  return digits;
}

std::optional<BuildRequest> askForBuildRequest(Session& session, Database& database) {
  const std::optional<double> baseRin = askForBaseRin(session, database);
  if (!baseRin) return std::nullopt;
  session.at(1000);
  const double generations = askForGenerations(session);
  // The request holds one less than the number of generations: an answer of 4 is passed on as 3,
  // and 1 as 0.
  if (generations == 0) return BuildRequest{*baseRin, kMostGenerations - 1, true};
  return BuildRequest{*baseRin, generations - 1};
}

}  // namespace kelbra
