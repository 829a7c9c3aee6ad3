// The importer's quick ways against the plain ways they stand for: the same
// database, summary, report and warnings, byte for byte.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "import/gedcom_import.h"
#include "support/generated_gedcom.h"
#include "support/temp_folder.h"

namespace kelbra::import {
namespace {

using kelbra::testing::GeneratedGedcom;

// Flattens the listed losses into one string, a line for each entry in list order, so that a
// single comparison covers subject, loss, count, detail and order, and a failure prints readable
// text.
std::string entriesText(const Losses& losses) {
  std::string text;
  for (const LossEntry& entry : losses.entries()) {
    text += std::to_string(static_cast<int>(entry.subject.kind)) + " " +
            std::to_string(entry.subject.number) + " " + std::string(lossText(entry.loss)) + " " +
            std::to_string(entry.count) + " " + entry.detail + "\n";
  }
  return text;
}

// The files are compared whole, and the counts kind by kind, so that a failure names the loss that
// differs.
void expectSameImport(const ImportResult& quick, const ImportResult& plain) {
  EXPECT_EQ(quick.database.individualsFile(), plain.database.individualsFile());
  EXPECT_EQ(quick.database.marriagesFile(), plain.database.marriagesFile());
  EXPECT_EQ(quick.database.namesFile(), plain.database.namesFile());
  for (std::size_t kind = 0; kind < kLossKinds; ++kind) {
    const auto loss = static_cast<Loss>(kind);
    EXPECT_EQ(quick.losses.count(loss), plain.losses.count(loss)) << lossText(loss);
  }
  EXPECT_EQ(entriesText(quick.losses), entriesText(plain.losses));
  // This has to stop the function: the loop below runs to the size of one list and indexes both,
  // so a shorter plain list would be read past its end.
  ASSERT_EQ(quick.warnings.size(), plain.warnings.size());
  for (std::size_t i = 0; i < quick.warnings.size(); ++i) {
    EXPECT_EQ(quick.warnings[i].lineNumber, plain.warnings[i].lineNumber);
    EXPECT_EQ(quick.warnings[i].text, plain.warnings[i].text);
  }
  // The kept warnings can agree while the number dropped does not, so that number is compared too.
  EXPECT_EQ(quick.warningsLeftOut, plain.warningsLeftOut);
}

// Places and names that recur, each with something lost, and pieces whose
// spelling changes between their uses: a surname respelled by a later given name,
// a place level of the same text before and after.
const char* const kRecurring = R"(0 HEAD
1 CHAR UTF-8
0 @I1@ INDI
1 NAME Zoë Ann Mary /MARTIN/ Jr.
1 BIRT
2 PLAC 17 Bruton St., London, W1, England, Europe
1 DEAT
2 PLAC Łódź, MARTIN, Polska
0 @I2@ INDI
1 NAME Martin /Grünwald-Oberhausen-Mitte/
1 BIRT
2 PLAC 17 Bruton St., London, W1, England, Europe
1 DEAT
2 PLAC Łódź, MARTIN, Polska
0 @I3@ INDI
1 NAME Zoë Ann Mary /MARTIN/ Jr.
1 CHR
2 PLAC Martin, , , Łódź
1 DEAT
2 PLAC 12345678901234567890, Martin
0 @I4@ INDI
1 NAME Zoë /Grünwald-Oberhausen-Mitte/
1 BIRT
2 PLAC Martin, , , Łódź
0 @F1@ FAM
1 HUSB @I2@
1 WIFE @I1@
1 MARR
2 PLAC Łódź, MARTIN, Polska
0 TRLR
)";

TEST(ImportFastPaths, EachTextResolvedOnceImportsAsEachUseResolvedAnew) {
  const std::string data = KELBRA_TEST_DATA;
  const std::vector<std::string> files = {
      kRecurring,
      kelbra::testing::readText(data + "/import/every_loss.ged"),
      kelbra::testing::readText(data + "/../../samples/gedcom/hartmann.ged"),
      GeneratedGedcom(
          {.generations = 6, .personsPerGeneration = 120, .seed = 1066, .everyPersonNoted = true})
          .text(),
  };
  for (const std::string& file : files) {
    // The second pass names a charset other than the UTF-8 that kRecurring declares in its own
    // CHAR line.
    for (const char* charset : {"", "MACINTOSH"}) {
      // The files are held by content, without a name, so the first 80 bytes tell which one a
      // failure in expectSameImport belongs to.
      SCOPED_TRACE(file.substr(0, 80) + " charset " + charset);
      // Without listLosses the entries stay empty, and entriesText would compare nothing with
      // nothing.
      ImportOptions options{.charset = charset, .listLosses = true};
      const ImportResult quick = importGedcom(file, options);
      // The same options are used again with this one field changed, so a difference can come only
      // from the resolving. The quick import has to run before this line, since it takes the
      // default.
      options.resolving = Resolving::EachUse;
      const ImportResult plain = importGedcom(file, options);
      expectSameImport(quick, plain);
    }
  }
}

}  // namespace
}  // namespace kelbra::import
