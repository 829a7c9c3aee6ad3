/*
 * Feeds printer control streams to a PdfPrinter, closes it, and reads the PDF back from disk to
 * judge the result by page count, text, word positions, ink and the file names left in the folder.
 * Bytes go in through send(), and a file is expected only after close(); the printer outlives a
 * close, so a test may send and close again and expect the pages to accumulate in one file. The
 * helpers at the top build streams, turn pages back into lines and turn a failed close into a
 * number. Each printing test works in a temporary folder of its own, so a full listing of that
 * folder also shows stray files.
 */
#include "print/pdf_printer.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "platform/failure.h"
#include "print/pdf_writer.h"
#include "support/pdf_pages.h"
#include "support/temp_folder.h"

namespace kelbra {
namespace {

using testing::kTenPitchPoints;
using testing::kTwelvePitchPoints;
using testing::namesIn;
using testing::pdfComplaints;
using testing::pdfPageCount;
using testing::pdfPageText;
using testing::printedLines;
using testing::readText;
using testing::TempFolder;
using testing::writeText;

using Lines = std::vector<std::string>;

// A chart as the charts print it: set-up, lines, the closing form feed and reset.
std::string chartStream(const Lines& lines) {
  // The set-up selects 12 characters to the inch and margins at columns 10 (0x0a) and 90 (0x5a),
  // which is why the lines read back from such a stream begin with ten blanks.
  std::string stream = "\x1b:\x1bl\x0a\x1bQ\x5a";
  for (const std::string& line : lines) stream += line + "\r\n";
  // The reset ends in a margin of column 0, a NUL byte. It has to be appended as a counted string,
  // because a NUL inside the literal would end the C string and be lost.
  return stream + "\f\r\n\x12\x1bl" + std::string(1, '\0');
}

// The pitch must be the one the page was printed at, since the blanks in a line are worked out
// from positions on the sheet. The default suits chartStream; streams without its set-up need
// kTenPitchPoints.
Lines pageLines(const std::filesystem::path& pdf, int page, double pitch = kTwelvePitchPoints) {
  return printedLines(pdfPageText(pdf, page, pitch));
}

// Close, reporting the device fault as its code.
int closeCode(Printer& printer) {
  // Only a Failure becomes a code; another exception goes through to the test. The 0 for success
  // lets a test compare both outcomes in the same way.
  try {
    printer.close();
  } catch (const Failure& failure) {
    return failure.code;
  }
  return 0;
}

TEST(PdfDestination, IsANameEndingInPdfInAnyCase) {
  for (const char* name : {"printout.pdf", "OUT.PDF", "a/b/Chart.Pdf", ".pdf"}) {
    EXPECT_TRUE(isPdfDestination(name)) << name;
  }
  // The ending alone does not decide: "|lpr out.pdf" ends in .pdf but names a pipe, and
  // "out.pdf.prn" has .pdf only in the middle.
  for (const char* name :
       {"printout.prn", "pdf", "out.pdf.prn", "|lpr out.pdf", "/dev/usb/lp0", "out.pd"}) {
    EXPECT_FALSE(isPdfDestination(name)) << name;
  }
}

TEST(PdfPrinter, EveryClosingLeavesTheWholePrintoutOfTheRunOnDisk) {
  TempFolder folder;
  const std::filesystem::path pdf = folder.path() / "out.pdf";
  PdfPrinter printer(folder / "out.pdf", PdfPrinter::Existing::Replace);
  printer.send(chartStream({"first chart"}));
  printer.close();
  EXPECT_EQ(pdfPageCount(pdf), 1);
  EXPECT_EQ(pageLines(pdf, 1), Lines{"          first chart"});

  printer.send(chartStream({"second chart", "", "its last line"}));
  printer.close();
  EXPECT_EQ(pdfPageCount(pdf), 2);
  EXPECT_EQ(pageLines(pdf, 1), Lines{"          first chart"});
  // After the form feed and its line end the next chart starts on the second line.
  EXPECT_EQ(pageLines(pdf, 2), (Lines{"          second chart", "", "          its last line"}));
  // The exact listing also proves that no working file stays behind next to the printout.
  EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"out.pdf"});
}

// Each chart adds its pages to the finished ones: only its own are drawn, and the
// file holds all of them in order, a sound PDF at every closing.
TEST(PdfPrinter, ALaterChartDrawsOnlyItsOwnPagesAndAddsThemToTheFinishedOnes) {
  TempFolder folder;
  const std::filesystem::path pdf = folder.path() / "out.pdf";
  PdfPrinter printer(pdf.string(), PdfPrinter::Existing::Replace);
  std::size_t drawn = 0;
  // The count is taken only from the finishing call, so drawn holds the total of the latest close
  // and not a figure from halfway.
  printer.reportProgress([&](std::size_t done, std::size_t, bool finished) {
    if (finished) drawn = done;
  });
  int pages = 0;
  for (int chart = 1; chart <= 4; ++chart) {
    // Two pages a chart, the second cut off before its form feed until the next
    // chart goes on with it.
    printer.send("chart " + std::to_string(chart) + " page 1\r\n\f");
    // No form feed follows, so close() has to print this sheet as it stands and still keep it open
    // for what comes next.
    printer.send("chart " + std::to_string(chart) + " page 2\r\n");
    printer.close();
    pages += 2;
    ASSERT_EQ(pdfPageCount(pdf), pages) << "chart " << chart;
    EXPECT_EQ(pdfComplaints(pdf), "") << "chart " << chart;
    // Its first page, the sheet it went on with and its last.
    EXPECT_EQ(drawn, chart == 1 ? 2u : 3u) << "chart " << chart;
    // This ends the sheet the close left open. The next close therefore draws that sheet again
    // plus the two new pages, three in all, while the file grows by only two.
    printer.send("\f");
  }
  printer.close();
  // The last form feed opened a sheet on which nothing was printed, and it must not count as a
  // ninth page.
  EXPECT_EQ(pdfPageCount(pdf), 8);
  for (int chart = 1; chart <= 4; ++chart) {
    for (int page = 1; page <= 2; ++page) {
      // Pages count from 1 through the whole file: chart 3, page 2 is page 2 * 2 + 2 = 6.
      EXPECT_EQ(pageLines(pdf, 2 * (chart - 1) + page, kTenPitchPoints),
                Lines{"chart " + std::to_string(chart) + " page " + std::to_string(page)});
    }
  }
  EXPECT_EQ(pdfComplaints(pdf), "");
  EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"out.pdf"});
}

TEST(PdfPrinter, AStreamThatStopsMidPageIsPrintedUpToWhereItStopped) {
  TempFolder folder;
  const std::filesystem::path pdf = folder.path() / "out.pdf";
  PdfPrinter printer(folder / "out.pdf", PdfPrinter::Existing::Replace);
  // The literal is split because a hex escape takes every hex digit that follows: joined up, the
  // "c" of "cut" would be read as part of \x5a.
  printer.send(
      "\x1b:\x1bl\x0a\x1bQ\x5a"
      "cut off\r\n");
  printer.close();
  EXPECT_EQ(pageLines(pdf, 1), Lines{"          cut off"});
  // The set-up is not sent again, yet the ten blanks are expected, so a close must keep the
  // margins and the line position as well as the sheet.
  printer.send("goes on\r\n\f");
  printer.close();
  EXPECT_EQ(pdfPageCount(pdf), 1);
  EXPECT_EQ(pageLines(pdf, 1), (Lines{"          cut off", "          goes on"}));
}

TEST(PdfPrinter, NothingPrintedWritesNoFile) {
  TempFolder folder;
  PdfPrinter printer(folder / "out.pdf", PdfPrinter::Existing::Keep);
  // Only a pitch change and a line end are sent. Neither leaves a mark on the sheet, so the close
  // has nothing to write and must not create an empty file.
  printer.send("\x1b:\x12\r\n");
  printer.close();
  EXPECT_TRUE(namesIn(folder.path()).empty());
}

TEST(PdfPrinter, AnExplicitDestinationIsReplaced) {
  TempFolder folder;
  writeText(folder.path() / "Chart.PDF", "an older file");
  PdfPrinter printer(folder / "chart.pdf", PdfPrinter::Existing::Replace);
  printer.send(chartStream({"new"}));
  printer.close();
  // Names are matched without regard to case, as for every file kelbra writes.
  EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"Chart.PDF"});
  EXPECT_EQ(pdfPageCount(folder.path() / "Chart.PDF"), 1);
}

TEST(PdfPrinter, TheDefaultPrintoutNeverReplacesAnEarlierOne) {
  TempFolder folder;
  writeText(folder.path() / "printout.pdf", "first");
  writeText(folder.path() / "printout-2.pdf", "second");
  PdfPrinter printer(folder / "printout.pdf", PdfPrinter::Existing::Keep);
  printer.send(chartStream({"one"}));
  printer.close();
  // The plain name and -2 are taken, so the number goes on to 3. The name is settled by the first
  // close and must stay the same for the second, or the run would be spread over two files.
  EXPECT_EQ(printer.destination(), folder / "printout-3.pdf");
  printer.send(chartStream({"two"}));
  printer.close();
  EXPECT_EQ(readText(folder.path() / "printout.pdf"), "first");
  EXPECT_EQ(readText(folder.path() / "printout-2.pdf"), "second");
  // The run's later charts go on in the same file.
  EXPECT_EQ(pdfPageCount(folder.path() / "printout-3.pdf"), 2);
  EXPECT_EQ(namesIn(folder.path()),
            (std::vector<std::string>{"printout-2.pdf", "printout-3.pdf", "printout.pdf"}));
}

TEST(PdfPrinter, TheDefaultPrintoutTakesThePlainNameWhenItIsFree) {
  TempFolder folder;
  PdfPrinter printer(folder / "printout.pdf", PdfPrinter::Existing::Keep);
  printer.send(chartStream({"one"}));
  printer.close();
  EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"printout.pdf"});
}

TEST(PdfPrinter, APdfThatCannotBeWrittenIsTheDeviceFaultAndARetryWritesItAll) {
  TempFolder folder;
  // The folder "later" does not exist yet, so the file cannot be created until the test makes it.
  const std::filesystem::path pdf = folder.path() / "later" / "out.pdf";
  PdfPrinter printer(pdf.string(), PdfPrinter::Existing::Replace);
  printer.send(chartStream({"kept"}));
  EXPECT_EQ(closeCode(printer), kDeviceFault);
  // The second failure shows that the first one did not drop the pages: a close that forgot them
  // would have nothing to write and would return 0.
  EXPECT_EQ(closeCode(printer), kDeviceFault);
  std::filesystem::create_directory(folder.path() / "later");
  EXPECT_EQ(closeCode(printer), 0);
  EXPECT_EQ(pageLines(pdf, 1), Lines{"          kept"});
  EXPECT_EQ(namesIn(folder.path() / "later"), std::vector<std::string>{"out.pdf"});
}

// The file size limit stands in for a full disk: a write beyond it fails.
class FileSizeLimit {
 public:
  // SIGXFSZ ends the process by default. Ignored, it lets the write past the limit return an
  // error, which is what the printer has to handle.
  explicit FileSizeLimit(rlim_t bytes) : previousSignal_(std::signal(SIGXFSZ, SIG_IGN)) {
    ::getrlimit(RLIMIT_FSIZE, &previous_);
    rlimit limited = previous_;
    // Only the soft limit is lowered. The hard limit stays, because an unprivileged process could
    // not raise it again in the destructor.
    limited.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limited);
  }
  // The limit goes back first and the signal second, so there is no moment when the low limit
  // holds while the signal can kill the process.
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &previous_);
    std::signal(SIGXFSZ, previousSignal_);
  }
  // A copy would restore the limit and the signal a second time, perhaps in the middle of another
  // object's life.
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit previous_{};
  void (*previousSignal_)(int);
};

TEST(PdfPrinter, AFullDiskIsTheDeviceFaultAndLeavesTheEarlierPrintoutWhole) {
  TempFolder folder;
  const std::filesystem::path pdf = folder.path() / "out.pdf";
  PdfPrinter printer(pdf.string(), PdfPrinter::Existing::Replace);
  printer.send(chartStream({"first"}));
  printer.close();
  const std::string before = readText(pdf);
  printer.send(chartStream({"second"}));
  {
    // The limit is the size of the one-chart file, so a printout of two charts cannot fit. It
    // covers the whole process, and the inner block lifts it before the file is read back and the
    // close is tried again.
    const FileSizeLimit limit(before.size());
    EXPECT_EQ(closeCode(printer), kDeviceFault);
  }
  EXPECT_EQ(readText(pdf), before);
  EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"out.pdf"});
  EXPECT_EQ(closeCode(printer), 0);
  EXPECT_EQ(pdfPageCount(pdf), 2);
}

TEST(PdfPrinter, ManySheetsComeBackInOrder) {
  TempFolder folder;
  const std::filesystem::path pdf = folder.path() / "out.pdf";
  PdfPrinter printer(pdf.string(), PdfPrinter::Existing::Replace);
  // Enough sheets that the spool writes some of them to its file.
  constexpr int kSheets = 400;
  const std::string filler(70, '=');
  for (int sheet = 1; sheet <= kSheets; ++sheet) {
    std::string bytes = "sheet " + std::to_string(sheet) + "\r\n";
    // With the heading this makes 66 lines, a full form. No form feed is sent: the line ends alone
    // must turn the page 400 times.
    for (int line = 2; line <= 66; ++line) bytes += filler + "\r\n";
    printer.send(bytes);
  }
  printer.close();
  ASSERT_EQ(pdfPageCount(pdf), kSheets);
  // Both ends and the middle are sampled, as reading back all 400 sheets would cost time and add
  // little.
  for (const int sheet : {1, 2, 199, 200, kSheets}) {
    const Lines lines = pageLines(pdf, sheet, kTenPitchPoints);
    ASSERT_EQ(lines.size(), 66u) << sheet;
    EXPECT_EQ(lines.front(), "sheet " + std::to_string(sheet));
    EXPECT_EQ(lines.back(), filler);
  }
}

TEST(PdfPrinter, CodePage437BytesBecomeTheirUnicodeCharacters) {
  TempFolder folder;
  const std::filesystem::path pdf = folder.path() / "out.pdf";
  PdfPrinter printer(pdf.string(), PdfPrinter::Existing::Replace);
  // Split after \x82 because the "e" that follows is a hex digit and would be drawn into the
  // escape.
  printer.send(
      "Ren\x82"
      "e Bj\x94rn M\x81ller Fran\x87ois \xab \x9c\r\n\xda\xc4\xbf \xb0\xb1\xb2\xdb \xe1\xe3\r\n");
  printer.close();
  EXPECT_EQ(pageLines(pdf, 1, kTenPitchPoints),
            (Lines{"Renée Björn Müller François ½ £", "┌─┐ ░▒▓█ ßπ"}));
}

// A stream of three pages (a full form of 66 lines, a short page, a page cut off
// without its form feed) whose lines are `width` columns wide.
struct WideLines {
  const char* what;
  std::string setUp;  // pitch and margins
  int width;
};

// GoogleTest finds this by argument type and shows the description for a failing case instead of
// the raw control bytes.
void PrintTo(const WideLines& c, std::ostream* out) {
  *out << c.what;
}

// A line of `width` characters, unique to its page and line, with a few blanks.
std::string wideLine(int page, int line, int width) {
  std::string text = "p" + std::to_string(page) + "l" + std::to_string(line) + ":";
  constexpr std::string_view kFill = "abcdefghijklmnopqrstuvwxyz0123456789";
  for (int i = static_cast<int>(text.size()); i < width; ++i) {
    text += i % 17 == 16 ? ' ' : kFill[static_cast<std::size_t>(i) % kFill.size()];
  }
  return text;
}

// The sheet is read back as separate words without the blanks between them, so the expected text
// must lose its blanks too before the two can be compared.
std::string withoutBlanks(const std::string& text) {
  std::string out;
  for (const char c : text) {
    if (c != ' ' && c != '\n') out += c;
  }
  return out;
}

class PdfPrinterWideLines : public ::testing::TestWithParam<WideLines> {};

TEST_P(PdfPrinterWideLines, EachPageIsOneSheetWithAllItsCharactersInsideThePrintableArea) {
  TempFolder folder;
  const std::filesystem::path pdf = folder.path() / "out.pdf";
  PdfPrinter printer(pdf.string(), PdfPrinter::Existing::Replace);
  const std::vector<int> pageLengths = {66, 5, 3};
  std::vector<std::string> pageTexts;
  std::string stream = GetParam().setUp;
  for (std::size_t page = 0; page < pageLengths.size(); ++page) {
    std::string text;
    for (int line = 1; line <= pageLengths[page]; ++line) {
      // Every third line is of the full width, the others short.
      const std::string printed =
          wideLine(static_cast<int>(page) + 1, line, line % 3 == 1 ? GetParam().width : 20);
      stream += printed + "\r\n";
      text += printed;
    }
    // The first page's 66 line ends already fill the form, and this form feed comes on top of
    // them. Three sheets are still expected, so it must not add a blank one.
    if (page + 1 < pageLengths.size()) stream += "\f";
    pageTexts.push_back(withoutBlanks(text));
  }
  printer.send(stream);
  printer.close();

  const std::vector<testing::PdfSheet> sheets = testing::pdfSheets(pdf);
  EXPECT_EQ(pdfPageCount(pdf), 3);
  ASSERT_EQ(sheets.size(), 3u);
  // PDF coordinates are in points, 72 to the inch, so 18 is a quarter inch.
  constexpr double kQuarterInch = 18;
  for (std::size_t page = 0; page < sheets.size(); ++page) {
    // In the order of the lines, not in pdftotext's guess of columns.
    std::vector<testing::PdfWord> words = sheets[page].words;
    std::sort(words.begin(), words.end(), [](const auto& a, const auto& b) {
      return std::tie(a.yMin, a.xMin) < std::tie(b.yMin, b.xMin);
    });
    std::string text;
    for (const testing::PdfWord& word : words) {
      text += word.text;
      EXPECT_GE(word.xMin, kQuarterInch) << "sheet " << page + 1 << ": " << word.text;
      EXPECT_GE(word.yMin, kQuarterInch) << "sheet " << page + 1 << ": " << word.text;
      EXPECT_LE(word.xMax, sheets[page].width - kQuarterInch)
          << "sheet " << page + 1 << ": " << word.text;
      EXPECT_LE(word.yMax, sheets[page].height - kQuarterInch)
          << "sheet " << page + 1 << ": " << word.text;
    }
    // Joined in reading order, the words must match exactly, so a character lost at the margin,
    // printed twice or moved to another line shows up here.
    EXPECT_EQ(text, pageTexts[page]) << "sheet " << page + 1;
  }
}

const std::string kTwelvePitchMargins = "\x1b:\x1bl\x0a\x1bQ\x5a";
const std::string kTwelvePitch = "\x1b:";
// Margins 5 (0x05) and 75 (0x4b) leave 70 columns, so even the 80-column lines are too long for
// them.
const std::string kTenPitchMargins = "\x1bl\x05\x1bQ\x4b";

INSTANTIATE_TEST_SUITE_P(
    Widths, PdfPrinterWideLines,
    ::testing::Values(
        WideLines{"80 columns at 10 per inch", "", 80},
        WideLines{"96 columns at 10 per inch", "", 96},
        WideLines{"120 columns at 10 per inch", "", 120},
        WideLines{"200 columns at 10 per inch", "", 200},
        WideLines{"80 columns at 10 per inch, margins 5 to 75", kTenPitchMargins, 80},
        WideLines{"200 columns at 10 per inch, margins 5 to 75", kTenPitchMargins, 200},
        WideLines{"80 columns at 12 per inch", kTwelvePitch, 80},
        WideLines{"96 columns at 12 per inch", kTwelvePitch, 96},
        WideLines{"120 columns at 12 per inch", kTwelvePitch, 120},
        WideLines{"200 columns at 12 per inch", kTwelvePitch, 200},
        WideLines{"80 columns at 12 per inch, the charts' margins", kTwelvePitchMargins, 80},
        WideLines{"96 columns at 12 per inch, the charts' margins", kTwelvePitchMargins, 96},
        WideLines{"120 columns at 12 per inch, the charts' margins", kTwelvePitchMargins, 120},
        WideLines{"200 columns at 12 per inch, the charts' margins", kTwelvePitchMargins, 200}));

TEST(PrinterFont, HasAGlyphForEveryCodePage437Character) {
  // The counter is an int because a std::uint8_t would wrap from 255 to 0 and the loop would never
  // end.
  for (int byte = 0; byte < 256; ++byte) {
    // Glyph 0 is the font's "missing character" glyph, so it marks a byte the font cannot show.
    EXPECT_NE(printerGlyph(static_cast<std::uint8_t>(byte)), 0u) << "byte " << byte;
  }
}

TEST(PdfPrinter, PageOneRendersAsAPrintedPage) {
  TempFolder folder;
  const std::filesystem::path pdf = folder.path() / "out.pdf";
  PdfPrinter printer(pdf.string(), PdfPrinter::Existing::Replace);
  Lines lines;
  for (int i = 0; i < 50; ++i) lines.push_back("Line " + std::to_string(i) + " of a printed page");
  printer.send(chartStream(lines));
  printer.close();
  const double share = testing::inkShare(testing::renderFirstPage(pdf, folder.path(), 50));
  // The wide bounds catch a page that comes out blank or nearly solid black, without depending on
  // how the renderer smooths the edges.
  EXPECT_GT(share, 0.01);
  EXPECT_LT(share, 0.5);
}

}  // namespace
}  // namespace kelbra
