/*
 * Checks the words that name an ancestor's relation to the base individual, first as relationText
 * returns them and then inside the sentence that a whole chart writes. The second test builds a
 * line of fathers, writes database and index, and only then queues the answers and runs the chart,
 * so one run yields the disk file, the printer bytes and the screen to compare.
 */
#include "charts/relationship_sentence.h"

#include <gtest/gtest.h>

#include <string>

#include "charts/descendant_family.h"
#include "charts/descendant_fixture.h"
#include "support/screen_grid.h"

namespace kelbra {
namespace {

using testing::buildFatherLine;
using testing::DescendantFixture;
using testing::FatherLine;
using testing::renderScreen;

TEST(RelationText, CountsTheGreatsFromGenerationFiveOn) {
  struct Case {
    int generation;
    const char *male, *female, *other;
  };
  // From generation 5 on the number is the generation less 3: 5 gives 2 and 13 gives 10. The
  // counted forms begin with a space.
  for (const Case& c : {
           Case{2, "father of ", "mother of ", "parent of "},
           Case{3, "grandfather of ", "grandmother of ", "grandparent of "},
           Case{4, "greatgrandfather of ", "greatgrandmother of ", "greatgrandparent of "},
           Case{5, " 2 ggrandfather of ", " 2 ggrandmother of ", " 2 ggrandparent of "},
           Case{13, " 10 ggrandfather of ", " 10 ggrandmother of ", " 10 ggrandparent of "},
       }) {
    SCOPED_TRACE(c.generation);
    EXPECT_EQ(relationText(c.generation, 'M'), c.male);
    EXPECT_EQ(relationText(c.generation, 'F'), c.female);
    // A sex that is neither M nor F takes the neutral word.
    EXPECT_EQ(relationText(c.generation, 'X'), c.other);
  }
}

TEST(RelationshipSentence, NamesTheRelationOnScreenDiskAndPaper) {
  struct Case {
    int generation;
    const char* sentence;
  };
  // The double spaces are part of the expected text. Men of odd generations have no second given
  // name, which leaves a gap before the surname, and the counted forms bring their own leading
  // space after "the".
  for (const Case& c : {
           Case{2, "John Peter MILLER is the father of Thomas  MILLER"},
           Case{3, "William  MILLER is the grandfather of Thomas  MILLER"},
           Case{4, "James Peter MILLER is the greatgrandfather of Thomas  MILLER"},
           Case{5, "George  MILLER is the  2 ggrandfather of Thomas  MILLER"},
           Case{13, "Hugh  MILLER is the  10 ggrandfather of Thomas  MILLER"},
       }) {
    SCOPED_TRACE(c.generation);
    DescendantFixture bench;
    const FatherLine line = buildFatherLine(bench.paf, c.generation);
    bench.writeDatabase();
    bench.writeIndex(line.index);
    // The ancestor comes first, then the base individual: for generation 13 that is RIN 25, then
    // RIN 1.
    bench.console.line(std::to_string(line.man(c.generation))).keys("Y");
    bench.console.line(std::to_string(line.man(1))).keys("Y");
    bench.console.keys("B").line("").keys("x");
    EXPECT_EQ(bench.runChart(), ChartOutcome::Printed);
    const std::string sentence(c.sentence);
    // Disk and paper indent the sentence by six spaces after an empty line, the screen by five.
    EXPECT_NE(bench.fileBytes("DESCDAT.TXT").find("\r\n\r\n      " + sentence + "\r\n"),
              std::string::npos);
    EXPECT_NE(bench.printer.bytes().find("\r\n\r\n      " + sentence + "\r\n"), std::string::npos);
    EXPECT_NE(renderScreen(bench.console.screen(), false).find("|\n|\n     " + sentence + "|\n"),
              std::string::npos);
  }
}

}  // namespace
}  // namespace kelbra
