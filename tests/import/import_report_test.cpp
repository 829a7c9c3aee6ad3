#include "import/import_report.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "import/import_summary.h"
#include "paf/name_pieces.h"
#include "paf/packed_date.h"
#include "support/golden.h"

namespace kelbra::import {
namespace {

using kelbra::testing::expectGolden;
using kelbra::testing::readWholeFile;

// A file that holds one of every kind of loss: the summary counts each, and the
// report names the person, the family or the file it belongs to.
TEST(ImportReport, EveryKindOfLossIsCountedAndListedWithItsPerson) {
  const std::string gedcom = readWholeFile(KELBRA_TEST_DATA "/import/every_loss.ged");
  ASSERT_FALSE(gedcom.empty());
  const ImportResult result = importGedcom(gedcom, {.charset = {}, .listLosses = true});
  for (std::size_t kind = 0; kind < kLossKinds; ++kind) {
    EXPECT_GE(result.losses.count(static_cast<Loss>(kind)), 1) << lossText(static_cast<Loss>(kind));
  }
  std::ostringstream summary;
  printSummary(summary, result, "FOLDER", FolderWritten{});
  expectGolden("import/every_loss.summary", summary.str());
  std::ostringstream report;
  writeReport(report, "every_loss.ged", result);
  expectGolden("import/every_loss.report", report.str());
  // Every loss the summary counts is in the report, with its person or family.
  long listed = 0;
  for (const LossEntry& entry : result.losses.entries()) listed += entry.count;
  long counted = 0;
  for (std::size_t kind = 0; kind < kLossKinds; ++kind) {
    counted += result.losses.count(static_cast<Loss>(kind));
  }
  EXPECT_EQ(listed, counted);
}

// Without a report asked for, the counts are the same and nothing is listed.
TEST(ImportReport, WithoutAReportOnlyTheCountsAreKept) {
  const std::string gedcom = readWholeFile(KELBRA_TEST_DATA "/import/every_loss.ged");
  const ImportResult listed = importGedcom(gedcom, {.charset = {}, .listLosses = true});
  const ImportResult counted = importGedcom(gedcom);
  EXPECT_TRUE(counted.losses.entries().empty());
  EXPECT_TRUE(counted.text.empty());
  for (std::size_t kind = 0; kind < kLossKinds; ++kind) {
    const Loss loss = static_cast<Loss>(kind);
    EXPECT_EQ(counted.losses.count(loss), listed.losses.count(loss)) << lossText(loss);
  }
}

// A christening, or else a baptism, is the second date; its place stands for a
// birth place not known.
TEST(ImportReport, TheChristeningOrElseTheBaptismIsKeptWithItsPlace) {
  const ImportResult result = importGedcom(
      "0 HEAD\n0 @I1@ INDI\n1 BAPM\n2 DATE 2 FEB 1801\n2 PLAC Ystad\n"
      "0 @I2@ INDI\n1 BAPM\n2 DATE 1 JAN 1790\n1 CHR\n2 DATE 3 MAR 1790\n2 PLAC Lund\n"
      "1 BIRT\n2 PLAC Malmo\n0 TRLR\n");
  const auto& anna = result.database.individuals[0];
  const auto& per = result.database.individuals[1];
  EXPECT_EQ(decodePackedDate(anna.secondDate()).year, 1801);
  EXPECT_EQ(pieceFromText(result.database.names.piece(anna.birthPlace(1))), "Ystad");
  EXPECT_EQ(decodePackedDate(per.secondDate()).month, 3);
  EXPECT_EQ(pieceFromText(result.database.names.piece(per.birthPlace(1))), "Malmo");
  EXPECT_EQ(result.losses.count(Loss::FurtherBaptisms), 1);
  EXPECT_EQ(result.losses.count(Loss::ChristeningPlaces), 1);
}

}  // namespace
}  // namespace kelbra::import
