/*
 * Words the relationship between the first and the last main-line person of a finished walk, and
 * writes it to screen, disk and paper before the chart is closed. The walk's state supplies both
 * names, the ancestor's sex code and the generation count, in which the ancestor is 1.
 */
#include "charts/relationship_sentence.h"

#include "charts/chart_closing.h"
#include "paf/number_text.h"

namespace kelbra {

namespace {

std::string parentWord(char sex) {
  if (sex == 'M') return "father";
  if (sex == 'F') return "mother";
  return "parent";
}

}  // namespace

std::string relationText(int generation, char ancestorSex) {
  const std::string parent = parentWord(ancestorSex) + " of ";
  switch (generation) {
    case 2:
      return parent;
    case 3:
      return "grand" + parent;
    case 4:
      return "greatgrand" + parent;
    default:
      break;
  }
  // A chart always spans two generations or more; anything less names no relation.
  if (generation < 2) return "";
  // Generation 5 gives 5 - 3 = 2, hence 2 ggrand; the count starts at 2 because generation 4 is
  // already greatgrand.
  return numberText(generation - 3) + " ggrand" + parent;
}

ChartOutcome printRelationshipSentence(Session& session, Database& database, ChartOutput& output,
                                       const DescendantChartState& chart) {
  session.at(6600);
  const std::string sentence = chart.ancestorName + " is the " +
                               relationText(chart.generation, chart.ancestorSex) +
                               chart.lastMainName;
  Screen& screen = session.screen();
  screen.endLine();
  screen.atColumn(6);
  screen.write(sentence);
  screen.endLine();
  output.toDisk("");
  output.toDisk("      " + sentence);
  output.toPrinter("");
  output.toPrinter("      " + sentence);
  return closeChart(session, database, output);
}

}  // namespace kelbra
