// Whole charts printed by the real binary to the virtual printer, read back with
// poppler's tools and held against the raw stream of the same charts.
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/paf_builder.h"
#include "support/pdf_pages.h"
#include "support/shell_quoted.h"
#include "support/temp_folder.h"

namespace kelbra {
namespace {

using testing::kTenPitchPoints;
using testing::kTwelvePitchPoints;
using testing::packDate;
using testing::PafBuilder;
using testing::pdfPageCount;
using testing::pdfPageText;
using testing::personOf;
using testing::placeOf;
using testing::printedLines;
using testing::readText;
using testing::shellQuoted;
using testing::TempFolder;
using testing::writeText;

using Lines = std::vector<std::string>;

// The pages the raw stream holds, as a reader of the PDF should find them: split
// at the form feeds, the printer's control sequences left out, each line shifted
// by the left margin, code page 437 bytes as the characters a reader sees.
std::vector<Lines> pagesOfStream(const std::string& stream, int leftMargin) {
  static const std::string kUtf8[] = {"é", "ö", "ü", "ç", "½"};
  static const std::string kCp437 = "\x82\x94\x81\x87\xab";
  std::vector<Lines> pages(1);
  std::string line;
  for (std::size_t i = 0; i < stream.size(); ++i) {
    const char c = stream[i];
    if (c == '\x1b') {
      i += stream[i + 1] == ':' ? 1 : 2;
    } else if (c == '\f') {
      pages.emplace_back();
    } else if (c == '\n') {
      while (!line.empty() && line.back() == ' ') line.pop_back();
      pages.back().push_back(line.empty() ? "" : std::string(leftMargin, ' ') + line);
      line.clear();
    } else if (const std::size_t accent = kCp437.find(c); accent != std::string::npos) {
      line += kUtf8[accent];
    } else if (c != '\r' && c != '\x12') {
      line += c;
    }
  }
  if (pages.back().empty() || pages.back() == Lines{""}) pages.pop_back();
  for (Lines& page : pages) {
    std::string text;
    for (const std::string& l : page) text += l + "\n";
    page = printedLines(text);
  }
  return pages;
}

class Printout : public ::testing::Test {
 protected:
  // Runs kelbra in the folder with the given answers, printing to `printer` (to
  // the default printout when it is empty). Each run builds the index afresh.
  int run(const std::string& answers, const std::string& printer) {
    std::filesystem::remove(folder_.path() / "paf" / "kelbra.idx");
    writeText(folder_.path() / "answers", answers);
    const std::string option = printer.empty() ? "" : " --printer " + shellQuoted(printer);
    const std::string command = "cd " + shellQuoted(folder_.path().string()) + " && timeout 60 " +
                                shellQuoted(KELBRA_BINARY) + option +
                                " < answers > screen 2> errors";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  // The chart printed twice, as PDF and as the raw stream; each PDF page must
  // hold exactly the lines of that page of the stream.
  void expectPagesMatchTheStream(const std::string& answers, int leftMargin, double pitch,
                                 std::size_t leastPages) {
    ASSERT_EQ(run(answers, "chart.pdf"), 0) << readText(folder_.path() / "errors");
    ASSERT_EQ(run(answers, "chart.prn"), 0) << readText(folder_.path() / "errors");
    const std::vector<Lines> expected =
        pagesOfStream(readText(folder_.path() / "chart.prn"), leftMargin);
    ASSERT_GE(expected.size(), leastPages);
    ASSERT_EQ(pdfPageCount(pdf()), static_cast<int>(expected.size()));
    for (std::size_t page = 0; page < expected.size(); ++page) {
      EXPECT_EQ(printedLines(pdfPageText(pdf(), static_cast<int>(page) + 1, pitch)), expected[page])
          << "page " << page + 1;
    }
  }

  std::filesystem::path pdf() const { return folder_.path() / "chart.pdf"; }
  std::string pageText(int page, double pitch) const { return pdfPageText(pdf(), page, pitch); }

  void writeDatabase() {
    std::filesystem::create_directory(folder_.path() / "paf");
    paf_.writeTo(folder_.path() / "paf");
  }

  TempFolder folder_;
  PafBuilder paf_;
};

// Seven full generations: Ahnentafel number n is RIN n, with accented given names
// and places.
void addFullTree(PafBuilder& paf) {
  // \202 is \x82 (é): an octal escape ends after three digits, so the e stays a letter.
  static const char* const kGiven[] = {"Ren\202e", "Bj\x94rn", "J\x81rg", "Fran\x87ois"};
  for (int n = 1; n <= 127; ++n) {
    const int generation = static_cast<int>(std::log2(n)) + 1;
    testing::Person person = personOf("Weber", kGiven[n % 4], "", n % 2 ? 'F' : 'M');
    if (n == 1) person.sex = 'M';
    person.birth = packDate(1960 - 28 * generation, 1 + n % 12, 1 + n % 28);
    person.birthPlace = placeOf("K\x94ln", "Nordrhein", "Deutschland");
    if (n % 3 == 0) person.death = packDate(2000 - 28 * generation);
    paf.person(person);
  }
  for (int n = 1; n < 64; ++n) paf.parents(n, paf.marriage(2 * n, 2 * n + 1));
}

TEST_F(Printout, AnAhnentafelChartFillsPagesOfTheLinesOfTheStreamAtColumn10Of12PerInch) {
  addFullTree(paf_);
  writeDatabase();
  expectPagesMatchTheStream("paf\n1\n7\nA\nP\nQ\nK\n", 10, kTwelvePitchPoints, 3);
  const Lines first = printedLines(pageText(1, kTwelvePitchPoints));
  ASSERT_GE(first.size(), 4u);
  EXPECT_EQ(first[0], std::string(38, ' ') + "AHNENTAFEL CHART");
  EXPECT_EQ(first[3], "           1  WEBER, Björn (1) b: 2 Feb 1932 Köln, Nordrhein, Deutschland");
  EXPECT_NE(pageText(2, kTwelvePitchPoints).find("Renée"), std::string::npos);
  EXPECT_NE(pageText(3, kTwelvePitchPoints).find("François"), std::string::npos);
  // Page 1 drawn as a picture has ink on it, and is mostly paper.
  const double ink = testing::inkShare(testing::renderFirstPage(pdf(), folder_.path(), 60));
  EXPECT_GT(ink, 0.01);
  EXPECT_LT(ink, 0.5);
}

TEST_F(Printout, WithoutThePrinterOptionARunNeverPrintsOverAnEarlierPrintout) {
  addFullTree(paf_);
  writeDatabase();
  const std::string answers = "paf\n1\n3\nA\nP\nQ\nK\n";
  ASSERT_EQ(run(answers, ""), 0) << readText(folder_.path() / "errors");
  const std::string first = readText(folder_.path() / "printout.pdf");
  ASSERT_EQ(run(answers, ""), 0) << readText(folder_.path() / "errors");
  EXPECT_EQ(readText(folder_.path() / "printout.pdf"), first);
  EXPECT_EQ(pdfPageCount(folder_.path() / "printout-2.pdf"), 1);
  // An explicit name is replaced, as asked; any other name gets the raw stream.
  ASSERT_EQ(run(answers, "printout.pdf"), 0) << readText(folder_.path() / "errors");
  ASSERT_EQ(run(answers, "printout.raw"), 0) << readText(folder_.path() / "errors");
  EXPECT_EQ(pdfPageCount(folder_.path() / "printout.pdf"), 1);
  EXPECT_TRUE(readText(folder_.path() / "printout.raw").starts_with("\x1b:\x1bl\x0a\x1bQ\x5a"));
  EXPECT_EQ(testing::namesIn(folder_.path()), (Lines{"answers", "errors", "paf", "printout-2.pdf",
                                                     "printout.pdf", "printout.raw", "screen"}));
}

// A royal house's eight generations: long names and places, so that many chart
// lines are wider than the 80 columns between the printer's margins.
void addRoyalTree(PafBuilder& paf) {
  static const char* const kPlaces[] = {"Schloss Charlottenburg", "Sankt Petersburg", "Kopenhagen"};
  for (int n = 1; n <= 255; ++n) {
    const int generation = static_cast<int>(std::log2(n)) + 1;
    testing::Person person = personOf(
        "Schleswig-Holstein-Sonderburg-Gl"
        "cksburg",
        "Friedrich", "Wilhelm", n % 2 ? 'F' : 'M');
    if (n == 1) person.sex = 'M';
    person.birth = packDate(1900 - 25 * generation, 1 + n % 12, 1 + n % 28);
    person.birthPlace = placeOf(kPlaces[n % 3], "Brandenburg",
                                "Knigreich Preuá"
                                "en");
    if (n % 2 == 0) {
      person.death = packDate(1960 - 25 * generation, 1 + n % 12, 1 + n % 27);
      person.deathPlace = placeOf(kPlaces[(n + 1) % 3], "Holstein", "Knigreich Dnemark");
    }
    paf.person(person);
  }
  for (int n = 1; n < 128; ++n) paf.parents(n, paf.marriage(2 * n, 2 * n + 1));
}

TEST_F(Printout, AChartWithLinesWiderThanThePaperPrintsEachPageOnOneSheetWithItsHeader) {
  addRoyalTree(paf_);
  writeDatabase();
  const std::string answers = "paf\n1\n8\nA\nP\nQ\nK\n";
  ASSERT_EQ(run(answers, "chart.prn"), 0) << readText(folder_.path() / "errors");
  const std::string stream = readText(folder_.path() / "chart.prn");
  const std::vector<Lines> pages = pagesOfStream(stream, 10);
  std::size_t widest = 0;
  for (const Lines& page : pages) {
    for (const std::string& line : page) widest = std::max(widest, line.size());
  }
  ASSERT_GT(widest, 110u) << "the fixture's lines are not wide enough";
  ASSERT_GE(pages.size(), 5u);

  ASSERT_EQ(run(answers, "chart.pdf"), 0) << readText(folder_.path() / "errors");
  const std::vector<testing::PdfSheet> sheets = testing::pdfSheets(pdf());
  ASSERT_EQ(sheets.size(), pages.size());
  for (std::size_t sheet = 0; sheet < sheets.size(); ++sheet) {
    std::string text;
    for (const testing::PdfWord& word : sheets[sheet].words) text += word.text + " ";
    EXPECT_FALSE(sheets[sheet].words.empty()) << "sheet " << sheet + 1 << " is blank";
    // The first page has the title instead of a number.
    const std::string header =
        sheet == 0 ? "AHNENTAFEL CHART" : "Page " + std::to_string(sheet + 1);
    EXPECT_TRUE(text.starts_with(header)) << "sheet " << sheet + 1 << ": " << text.substr(0, 80);
  }
}

std::size_t occurrences(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
    ++count;
  }
  return count;
}

TEST_F(Printout, APrinterCommandThatDoesNotExistIsTheFaultAtTheFirstBytesWithItsCause) {
  addFullTree(paf_);
  writeDatabase();
  // Retry once, then Abort.
  EXPECT_EQ(run("paf\n1\n3\nA\nP\nRA", "|kelbra-no-such-printer -o raw"), 3);
  // The transcript shows the screen at each wait, each ending in a line of "~".
  const std::string transcript = readText(folder_.path() / "screen");
  const std::size_t lastEnd = transcript.rfind("\n~");
  const std::size_t lastStart = transcript.rfind("~\n", lastEnd);
  ASSERT_NE(lastStart, std::string::npos) << transcript;
  const std::string screen = transcript.substr(lastStart + 2, lastEnd - lastStart - 1);
  const std::string fault =
      "Device I/O error.  Printer not on line or out of paper.\n"
      "kelbra-no-such-printer: not found\n";
  EXPECT_EQ(occurrences(screen, fault), 2u) << screen;
  // The fault comes at the printer's set-up, before the chart's first line.
  EXPECT_TRUE(screen.starts_with(" 20140\n" + fault)) << screen;
  EXPECT_EQ(transcript.find("AHNENTAFEL CHART"), std::string::npos) << screen;
  const std::string errors = readText(folder_.path() / "errors");
  EXPECT_EQ(occurrences(errors, "kelbra-no-such-printer: not found"), 1u) << errors;
}

// A line of fathers, generation 1 the base individual: RIN 2g - 1 is the man of
// generation g, 2g his wife.
void addFatherLine(PafBuilder& paf, int generations) {
  for (int g = 1; g <= generations; ++g) {
    testing::Person man = personOf("Miller", g % 2 ? "Hugh" : "Bj\x94rn", g % 3 ? "" : "Peter");
    man.birth = packDate(1950 - 27 * g, 1 + g % 12, g);
    man.birthPlace = placeOf("Z\x81rich");
    paf.person(man);
    testing::Person wife = personOf("Baker",
                                    "Ren\x82"
                                    "e",
                                    "", 'F');
    wife.birth = packDate(1952 - 27 * g);
    paf.person(wife);
  }
  for (int g = 1; g <= generations; ++g) {
    const int marriage = paf.marriage(2 * g - 1, 2 * g, packDate(1975 - 27 * g, 6, 1));
    if (g > 1) paf.parents(2 * g - 3, marriage);
  }
}

// The first line of a page is a generation's entry: "     7> Hugh  MILLER  (13)".
bool startsWithAnEntry(const Lines& page) {
  if (page.empty()) return false;
  const std::string& line = page.front();
  const std::size_t number = line.find_first_not_of(' ');
  const std::size_t mark = line.find("> ");
  return number == 5 && mark != std::string::npos && mark > number &&
         line.find_first_not_of("0123456789", number) == mark;
}

TEST_F(Printout, ADescendantChartOfThirteenGenerationsBreaksPagesBetweenGenerations) {
  addFatherLine(paf_, 13);
  writeDatabase();
  // Ancestor RIN 25 (generation 13), descendant RIN 1; a title; any key.
  expectPagesMatchTheStream("paf\n1\n13\nD\n25\nY\n1\nY\nP\nThirteen generations\nx\nQ\nK\n", 0,
                            kTenPitchPoints, 2);
  std::string all;
  for (int page = 1; page <= pdfPageCount(pdf()); ++page) {
    const std::string text = pageText(page, kTenPitchPoints);
    // A page break falls between two generations: a page goes on with an entry.
    if (page > 1) {
      EXPECT_TRUE(startsWithAnEntry(printedLines(text))) << "page " << page << text;
    }
    all += text;
  }
  // From generation 10 on the entries' lines stand one column further right.
  EXPECT_NE(all.find("\n     9> Hugh  MILLER  (9)\n             Born: 5 Jun 1815"),
            std::string::npos)
      << all;
  EXPECT_NE(all.find("\n     10> Björn  MILLER  (7)\n              Born: 4 May 1842"),
            std::string::npos)
      << all;
  EXPECT_NE(all.find("Zürich"), std::string::npos);
  EXPECT_NE(all.find("Renée  BAKER"), std::string::npos);
}

}  // namespace
}  // namespace kelbra
