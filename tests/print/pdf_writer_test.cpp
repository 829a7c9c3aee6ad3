#include "print/pdf_writer.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "print/line_printer.h"
#include "support/pdf_pages.h"
#include "support/temp_folder.h"

namespace kelbra {
namespace {

using testing::TempFolder;

// The sheets the line printer makes of a stream, the last one as it stands.
std::vector<PrintedPage> sheetsOf(const std::string& stream) {
  std::vector<PrintedPage> pages;
  LinePrinter printer([&](const PrintedPage& page) { pages.push_back(page); });
  printer.feed(stream);
  if (!printer.sheetBlank()) pages.push_back(printer.currentPage());
  return pages;
}

void writePdf(const std::filesystem::path& pdf, const std::vector<PrintedPage>& pages,
              PdfPageMaking making) {
  const int fd = ::open(pdf.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  ASSERT_GE(fd, 0);
  PrintedBytes printed;
  for (const PrintedPage& page : pages) addPrintedBytes(page, printed);
  {
    PdfWriter writer(fd, printed, making);
    for (const PrintedPage& page : pages) writer.addPage(page);
    EXPECT_TRUE(writer.finish());
  }
  ::close(fd);
}

std::filesystem::path firstPageImage(const std::filesystem::path& pdf) {
  const std::filesystem::path folder = pdf.parent_path() / pdf.stem();
  std::filesystem::create_directory(folder);
  return testing::renderFirstPage(pdf, folder, 100);
}

void expectSameWords(const testing::PdfSheet& written, const testing::PdfSheet& drawn) {
  ASSERT_EQ(written.words.size(), drawn.words.size());
  for (std::size_t i = 0; i < written.words.size(); ++i) {
    const testing::PdfWord& a = written.words[i];
    const testing::PdfWord& b = drawn.words[i];
    EXPECT_EQ(a.text, b.text);
    // Cairo carries a glyph run on from one font to the other by the widths the
    // fonts give, rounded to a thousandth of their size; the text way places
    // each font's run where it starts. Over a long line of both that comes to a
    // few hundredths of a point.
    constexpr double kPoint = 0.1;
    EXPECT_NEAR(a.xMin, b.xMin, kPoint) << a.text;
    EXPECT_NEAR(a.xMax, b.xMax, kPoint) << a.text;
    EXPECT_NEAR(a.yMin, b.yMin, kPoint) << a.text;
    EXPECT_NEAR(a.yMax, b.yMax, kPoint) << a.text;
  }
}

struct Sheets {
  const char* what;
  std::string stream;
};

void PrintTo(const Sheets& c, std::ostream* out) {
  *out << c.what;
}

std::string lines(int count, const std::string& text) {
  std::string stream;
  for (int i = 1; i <= count; ++i) stream += std::to_string(i) + " " + text + "\r\n";
  return stream;
}

std::string bytesFrom(int first, int last) {
  std::string text;
  for (int byte = first; byte <= last; ++byte) text += static_cast<char>(byte);
  return text;
}

class PdfTextPages : public ::testing::TestWithParam<Sheets> {};

// The pages written as text stand for the pages cairo draws: the same words in
// the same places, the same ink.
TEST_P(PdfTextPages, ShowTheWordsCairoDrawsWhereItDrawsThem) {
  TempFolder folder;
  const std::vector<PrintedPage> pages = sheetsOf(GetParam().stream);
  const std::filesystem::path written = folder.path() / "written.pdf";
  const std::filesystem::path drawn = folder.path() / "drawn.pdf";
  writePdf(written, pages, PdfPageMaking::WrittenAsText);
  writePdf(drawn, pages, PdfPageMaking::DrawnByCairo);
  EXPECT_NE(testing::readText(written).find("/Producer (kelbra)"), std::string::npos);
  EXPECT_NE(testing::readText(drawn).find("/Producer (cairo"), std::string::npos);

  const std::vector<testing::PdfSheet> a = testing::pdfSheets(written);
  const std::vector<testing::PdfSheet> b = testing::pdfSheets(drawn);
  ASSERT_EQ(a.size(), pages.size());
  ASSERT_EQ(b.size(), pages.size());
  for (std::size_t sheet = 0; sheet < a.size(); ++sheet) {
    SCOPED_TRACE("sheet " + std::to_string(sheet + 1));
    EXPECT_EQ(a[sheet].width, b[sheet].width);
    EXPECT_EQ(a[sheet].height, b[sheet].height);
    expectSameWords(a[sheet], b[sheet]);
  }
  const std::filesystem::path image = firstPageImage(written);
  EXPECT_GT(testing::inkShare(image), 0);
  // A glyph that lands a quarter of a pixel over may turn a pixel at its edge.
  const double moved = testing::inkMovedShare(image, firstPageImage(drawn));
  EXPECT_GE(moved, 0);
  EXPECT_LT(moved, 1e-4);
}

const std::string kChartSetUp = "\x1b:\x1bl\x0a\x1bQ\x5a";

INSTANTIATE_TEST_SUITE_P(
    Streams, PdfTextPages,
    ::testing::Values(Sheets{"a chart at 12 per inch within its margins",
                             kChartSetUp +
                                 lines(40, "FAMILY, Given (7) b: 2 Feb 1963 Town, County") + "\f"},
                      Sheets{"two sheets at 10 per inch", lines(70, "a line at ten to the inch")},
                      Sheets{"lines condensed to fit between their start and the margin",
                             std::string(200, 'w') + "\r\n\x1b:" + std::string(150, 'v') + "\r\n" +
                                 kChartSetUp + "   " + std::string(120, 'c') + "\r\n"},
                      Sheets{"every printable byte of code page 437",
                             bytesFrom(33, 126) + "\r\n" + bytesFrom(128, 191) + "\r\n" +
                                 bytesFrom(192, 255) + "\r\n(a) \\b\\ ((c\r\n"},
                      Sheets{"pieces apart on a line, at both pitches and struck over",
                             "left" + std::string(30, ' ') + "right\r\x1b:" + std::string(10, ' ') +
                                 "over\x12 ten \x1b: twelve\r\n"}));

}  // namespace
}  // namespace kelbra
