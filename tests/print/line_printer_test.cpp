#include "print/line_printer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kelbra {
namespace {

// Each printed text as "sheet line x pitch |bytes|": sheets and lines from 1, the
// sheet still in the printer as "*", x in 1/120 inch.
std::string describe(const std::vector<PrintedPage>& ejected, const PrintedPage& current) {
  std::string out;
  auto add = [&](const std::string& sheet, const PrintedPage& page) {
    for (const PrintedText& text : page.texts) {
      out += sheet + " " + std::to_string(text.line + 1) + " " + std::to_string(text.x) + " " +
             std::to_string(text.pitch) + " |" + text.bytes + "|\n";
    }
    if (page.texts.empty()) out += sheet + " blank\n";
  };
  for (std::size_t i = 0; i < ejected.size(); ++i) add(std::to_string(i + 1), ejected[i]);
  if (!current.texts.empty()) add("*", current);
  return out;
}

std::string lines(int count) {
  std::string stream;
  for (int i = 1; i <= count; ++i) stream += std::to_string(i) + "\r\n";
  return stream;
}

struct Case {
  const char* what;
  std::vector<std::string> sends;
  std::string expected;
};

void PrintTo(const Case& c, std::ostream* out) {
  *out << c.what;
}

class LinePrinterStream : public ::testing::TestWithParam<Case> {};

TEST_P(LinePrinterStream, LaysOutTheSheetsAsThePrinterWould) {
  std::vector<PrintedPage> ejected;
  LinePrinter printer([&](const PrintedPage& page) { ejected.push_back(page); });
  for (const std::string& bytes : GetParam().sends) printer.feed(bytes);
  EXPECT_EQ(describe(ejected, printer.currentPage()), GetParam().expected);
}

const std::string kChartSetUp = "\x1b:\x1bl\x0a\x1bQ\x5a";
const std::string k81At12 = std::string(81, 'x');

INSTANTIATE_TEST_SUITE_P(
    Streams, LinePrinterStream,
    ::testing::Values(
        Case{
            "10 per inch at power-on, no margin", {"AB\r\nC\r\n"}, "* 1 0 12 |AB|\n* 2 0 12 |C|\n"},
        Case{"the pitch changes mid-line and mid-page",
             {"A\x1b:BC\x12"
              "D\r\n\x1b:E"},
             "* 1 0 12 |A|\n* 1 12 10 |BC|\n* 1 32 12 |D|\n* 2 0 10 |E|\n"},
        Case{"the charts' set-up: margins at columns 10 and 90 of 12 per inch",
             {kChartSetUp + "one\r\ntwo\r\n"},
             "* 1 100 10 |one|\n* 2 100 10 |two|\n"},
        Case{"margins stay where they were set when the pitch changes",
             {kChartSetUp + "\x12" + "a\r\n"},
             "* 1 100 12 |a|\n"},
        Case{"a line of 81 characters between margins 80 columns apart goes on below",
             {kChartSetUp + k81At12 + "\r\n"},
             "* 1 100 10 |" + std::string(80, 'x') + "|\n* 2 100 10 |x|\n"},
        Case{"a line longer than the 80 columns of the power-on margins",
             {std::string(85, 'y')},
             "* 1 0 12 |" + std::string(80, 'y') + "|\n* 2 0 12 |yyyyy|\n"},
        Case{"a left margin set mid-line takes effect at the next CR",
             {"ab\x1bl\x02"
              "c\rd"},
             "* 1 0 12 |abc|\n* 1 24 12 |d|\n"},
        Case{"a margin that leaves no room, or lies beyond the paper, is ignored",
             {"\x1bQ\xc8\x1bl\x50\x1bl\x01"
              "a\x1bQ\x01"
              "b"},
             "* 1 12 12 |ab|\n"},
        Case{"the 67th line of a sheet without a form feed prints at the top of the next",
             {lines(67)},
             [] {
               std::string expected;
               for (int i = 1; i <= 66; ++i) {
                 expected += "1 " + std::to_string(i) + " 0 12 |" + std::to_string(i) + "|\n";
               }
               return expected + "* 1 0 12 |67|\n";
             }()},
        Case{"a form feed starts the next sheet at the left margin",
             {"\x1bl\x03"
              "A\f\r\nB\f\f"},
             "1 1 36 12 |A|\n2 2 36 12 |B|\n3 blank\n"},
        Case{"LF alone moves down one line, CR alone back to the margin",
             {"AB\nC\rD"},
             "* 1 0 12 |AB|\n* 2 24 12 |C|\n* 2 0 12 |D|\n"},
        Case{"unknown ESC sequences print nothing: the command byte ends them",
             {"A\x1b@B\x1bxC\x1b\x1b"
              "D"},
             "* 1 0 12 |ABCD|\n"},
        Case{"an ESC sequence split over several sends",
             {"\x1b", "l", "\x05", "A\x1b", ":B"},
             "* 1 60 12 |A|\n* 1 72 10 |B|\n"},
        Case{"unknown control bytes print nothing and move nothing",
             {std::string("A\0\x07\x0b\x7f"
                          "B\x1b",
                          7) +
              "Q"},
             "* 1 0 12 |AB|\n"},
        Case{"blanks move the head; inner blanks stay in the text",
             {"   A  B   \r\n"},
             "* 1 36 12 |A  B|\n"},
        Case{"code page 437 bytes print as characters",
             {"\x82\xb3\xab"},
             "* 1 0 12 |\x82\xb3\xab|\n"},
        Case{"a stream that ends without a form feed keeps its sheet in the printer",
             {"last\r\n"},
             "* 1 0 12 |last|\n"},
        Case{"the charts' closing: form feed, line end, DC2, left margin 0",
             {kChartSetUp + "end\r\n\f\r\n\x12\x1bl" + std::string(1, '\0') + "next"},
             "1 1 100 10 |end|\n* 2 0 12 |next|\n"}));

}  // namespace
}  // namespace kelbra
