// The PDF printer's drawing is a module loaded at the first PDF page: a run that
// prints no PDF loads none of its libraries, and a program without its module
// reports the printer fault with the reason, which Retry mends once it is there.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "kelbra_child.h"
#include "support/paf_builder.h"
#include "support/pdf_pages.h"
#include "support/shell_quoted.h"
#include "support/temp_folder.h"

namespace kelbra {
namespace {

namespace fs = std::filesystem;
using testing::readText;
using testing::shellQuoted;
using testing::TempFolder;

// RINs follow the order of the person calls: Karl is 1, Otto 2 and Anna 3. The marriage of 2 and 3
// is then set as the parents of 1, so reordering the calls would change who is whose child.
void writeDemoFamily(const fs::path& folder) {
  fs::create_directories(folder);
  testing::PafBuilder paf;
  paf.person(testing::personOf("Hartmann", "Karl"));
  paf.person(testing::personOf("Hartmann", "Otto"));
  paf.person(testing::personOf("Vogel", "Anna", "", 'F'));
  paf.parents(1, paf.marriage(2, 3));
  paf.writeTo(folder);
}

// The libraries the dynamic loader opened for the run, as LD_DEBUG names them.
std::string librariesLoaded(const fs::path& folder, const std::string& arguments,
                            const std::string& answers) {
  // LD_DEBUG makes the loader write its trace to standard error, so the file "loaded" holds it
  // mixed with the program's own errors. A run that hangs is ended by timeout with a non-zero
  // status, which fails the expectation below.
  testing::writeText(folder / "answers", answers);
  const std::string command = "cd " + shellQuoted(folder.string()) +
                              " && LD_DEBUG=libs timeout 20 " + shellQuoted(KELBRA_BINARY) + " " +
                              arguments + " < answers > screen 2> loaded";
  EXPECT_EQ(std::system(command.c_str()), 0) << readText(folder / "loaded");
  return readText(folder / "loaded");
}

TEST(PdfModule, IsLoadedOnlyByARunThatPrintsAPdf) {
  TempFolder folder;
  writeDemoFamily(folder.path() / "paf");
  EXPECT_EQ(librariesLoaded(folder.path(), "--version", "").find("libcairo"), std::string::npos);
  // This run also builds the index, from base RIN 1 and 2 generations. The PDF run below relies on
  // it: its answers pick the existing index with E and give neither number.
  const std::string toDisk = librariesLoaded(folder.path(), "", "paf\n1\n2\nA\nDQK");
  EXPECT_EQ(toDisk.find("libcairo"), std::string::npos);
  EXPECT_EQ(toDisk.find("kelbra-pdf"), std::string::npos);
  const std::string toPdf = librariesLoaded(folder.path(), "--printer chart.pdf", "paf\nEAPQK");
  // Finding the names here also shows that the trace would have listed them in the runs above,
  // where they must be absent.
  EXPECT_NE(toPdf.find("kelbra-pdf.so"), std::string::npos);
  EXPECT_NE(toPdf.find("libcairo"), std::string::npos);
  EXPECT_EQ(testing::pdfPageCount(folder.path() / "chart.pdf"), 1);
}

TEST(PdfModule, MissingIsThePrinterFaultWithItsReasonAndRetryPrintsOnceItIsThere) {
  TempFolder folder;
  writeDemoFamily(folder.path() / "paf");
  fs::create_directory(folder.path() / "bin");
  testing::ChildRun run;
  run.folder = folder.path();
  // The copy stands alone in bin, without the module that lies beside the built binary.
  run.program = testing::programCopyIn(folder.path() / "bin");
  run.arguments = {"--printer", "chart.pdf"};
  run.answers = "paf\n1\n2\nA\nP";
  const fs::path module = fs::path(KELBRA_BINARY).parent_path() / "kelbra-pdf.so";
  // The input pipe stays open after P, and the action ends before RQK is written, so the retry
  // meets a completely copied module.
  run.second = testing::SecondPart{
      "Enter <A>bort, or <R>etry",
      [&] { fs::copy_file(module, folder.path() / "bin" / "kelbra-pdf.so"); }, "RQK"};
  const testing::ChildOutcome outcome = testing::runKelbraChild(run);
  ASSERT_TRUE(outcome.ended) << outcome.out;
  EXPECT_EQ(outcome.status, 0) << outcome.out << outcome.err;
  EXPECT_NE(outcome.out.find("Device I/O error.  Printer not on line or out of paper.\n"
                             "The PDF printer cannot be loaded: "),
            std::string::npos)
      << outcome.out;
  EXPECT_NE(outcome.out.find("kelbra-pdf.so"), std::string::npos) << outcome.out;
  EXPECT_EQ(testing::pdfPageCount(folder.path() / "chart.pdf"), 1);
}

}  // namespace
}  // namespace kelbra
