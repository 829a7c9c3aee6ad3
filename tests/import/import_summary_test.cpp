/*
 * Checks what the importer prints about a finished import, word for word, on small GEDCOM texts
 * imported in memory. The summary cases go through summaryOf, while the warnings case hands its
 * import result to printWarnings itself. The expected strings fix singular and plural forms, the
 * order of the lines and the line numbers, so a change of wording has to be made here as well.
 */
#include "import/import_summary.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "import/gedcom_import.h"
#include "imported_database.h"

namespace kelbra::import {
namespace {

using testing::gedcomOf;

// The "db" is just the folder name that the summary prints.
std::string summaryOf(const std::string& gedcom) {
  const ImportResult result = importGedcom(gedcom);
  std::ostringstream out;
  printSummary(out, result, "db", FolderWritten{});
  return out.str();
}

TEST(ImportSummary, NamesTheDeepestPersonEvenWithoutANameAndSaysWhenNothingWasLost) {
  // RIN 1 reaches its mother through FAMC @F1@ and that family's WIFE, which makes 2 generations.
  EXPECT_EQ(summaryOf(gedcomOf("0 @I1@ INDI\n1 FAMC @F1@\n0 @I2@ INDI\n1 NAME Ann /Lee/\n"
                               "0 @F1@ FAM\n1 WIFE @I2@\n")),
            "Read as UTF-8.\n"
            "Wrote 2 persons, 1 marriage and 2 name pieces to db.\n"
            "Deepest ancestry: RIN 1, without a name, 2 generations with the person.\n"
            "Nothing was lost.\n");
  // Ann, Mary and Lee are the 3 pieces; Jane, the third given name, is the 1 left out.
  EXPECT_EQ(summaryOf(gedcomOf("0 @I1@ INDI\n1 NAME Ann Mary Jane /Lee/\n")),
            "Read as UTF-8.\n"
            "Wrote 1 person, 0 marriages and 3 name pieces to db.\n"
            "Deepest ancestry: RIN 1, Ann Mary Lee, 1 generation with the person.\n"
            "Not kept as written:\n"
            "  1 given names beyond the second, left out\n");
}

TEST(ImportSummary, WarningsBeyondTheMostShownAreCounted) {
  std::string records;
  for (int i = 0; i < 1003; ++i) records += "0 @I" + std::to_string(i) + "@ INDI\n1 FAMC @X@\n";
  const ImportResult result = importGedcom(gedcomOf(records));
  std::ostringstream out;
  printWarnings(out, "f.ged", result, 2);
  EXPECT_EQ(out.str(),
            "kelbra-import: f.ged:6: FAMC @X@ names no family; left out\n"
            "kelbra-import: f.ged:8: FAMC @X@ names no family; left out\n"
            "kelbra-import: 1,001 more warnings not shown\n");
}

// A line of fathers of that many generations, the base person first.
std::string lineOfFathers(int generations) {
  std::string records;
  for (int g = 1; g <= generations; ++g) {
    records += "0 @I" + std::to_string(g) + "@ INDI\n1 NAME Man /Lee/\n";
    // The last man gets no FAMC, so n generations need n - 1 families: for 3 the line runs I1, F1,
    // I2, F2, I3.
    if (g < generations) records += "1 FAMC @F" + std::to_string(g) + "@\n";
  }
  for (int g = 1; g < generations; ++g) {
    records += "0 @F" + std::to_string(g) + "@ FAM\n1 HUSB @I" + std::to_string(g + 1) + "@\n";
  }
  return gedcomOf(records);
}

TEST(ImportSummary, SaysWhenTheDeepestAncestryIsBeyondWhatTheChartsPrint) {
  const std::string beyond = "kelbra's charts print at most 53 generations";
  const std::string at53 = summaryOf(lineOfFathers(53));
  // Finding the count first shows that the ancestry line was printed, so the missing note below
  // means something.
  EXPECT_NE(at53.find("53 generations with the person.\n"), std::string::npos) << at53;
  EXPECT_EQ(at53.find(beyond), std::string::npos) << at53;
  const std::string at54 = summaryOf(lineOfFathers(54));
  EXPECT_NE(at54.find("54 generations with the person.\n" + beyond +
                      ": the ancestors beyond them are in the database, not in a chart.\n"),
            std::string::npos)
      << at54;
}

}  // namespace
}  // namespace kelbra::import
