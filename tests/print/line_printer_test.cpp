/*
 * Feeds byte streams to a LinePrinter and compares where each piece of text landed with a
 * description written by hand. Each table entry gives the sends in order; finished sheets arrive
 * through the callback, while the sheet still in the printer is read after the last send. Both are
 * flattened into one string, so a wrong sheet, line, position, pitch or byte shows up as a text
 * difference. Pitches are widths in 1/120 inch: 10 characters per inch is 12, and 12 per inch is
 * 10.
 */
#include "print/line_printer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace kelbra {
namespace {

// A position in 1/120 inch: whole units as they are, a condensed one to 1/100.
std::string units(double value) {
  // The comparison is exact, so a condensed pitch that comes out whole, 960 / 120 = 8, reads "8",
  // while 9.6 reads "9.60". The value must fit an int for the cast to be defined.
  if (value == static_cast<int>(value)) return std::to_string(static_cast<int>(value));
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", value);
  return text;
}

// Each printed text as "sheet line x pitch |bytes|": sheets and lines from 1, the
// sheet still in the printer as "*", x in 1/120 inch.
std::string describe(const std::vector<PrintedPage>& ejected, const PrintedPage& current) {
  std::string out;
  auto add = [&](const std::string& sheet, const PrintedPage& page) {
    for (const PrintedText& text : page.texts) {
      out += sheet + " " + std::to_string(text.line + 1) + " " + units(text.x) + " " +
             units(text.pitch) + " |" + text.bytes + "|\n";
    }
    // An ejected sheet without text still gets an entry, so a form feed that wrongly throws out an
    // empty sheet fails the comparison.
    if (page.texts.empty()) out += sheet + " blank\n";
  };
  for (std::size_t i = 0; i < ejected.size(); ++i) add(std::to_string(i + 1), ejected[i]);
  // An empty sheet in the printer adds nothing, which is why a stream ending exactly on a sheet's
  // end has no "*" entry.
  if (!current.texts.empty()) add("*", current);
  return out;
}

// Each line prints its own number, so the text shows which line it ought to stand on.
std::string lines(int count) {
  std::string stream;
  for (int i = 1; i <= count; ++i) stream += std::to_string(i) + "\r\n";
  return stream;
}

// The sends are fed one by one, so an entry can cut an escape sequence between two of them.
struct Case {
  const char* what;
  std::vector<std::string> sends;
  std::string expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Case;
// failures then show the description instead of the raw bytes of the struct.
void PrintTo(const Case& c, std::ostream* out) {
  *out << c.what;
}

class LinePrinterStream : public ::testing::TestWithParam<Case> {};

TEST_P(LinePrinterStream, LaysOutTheSheetsAsThePrinterWould) {
  std::vector<PrintedPage> ejected;
  // The callback keeps a copy of each page in a vector it holds by reference, so the vector is
  // declared before the printer and outlives it.
  LinePrinter printer([&](const PrintedPage& page) { ejected.push_back(page); });
  for (const std::string& bytes : GetParam().sends) printer.feed(bytes);
  EXPECT_EQ(describe(ejected, printer.currentPage()), GetParam().expected);
}

// The pitch comes first because margins count columns of the pitch in force: 10 * 10 = 100 and 90
// * 10 = 900, which leaves 800 units.
const std::string kChartSetUp = "\x1b:\x1bl\x0a\x1bQ\x5a";
// One character too many for those margins: 81 * 10 = 810 exceeds 800, so the pitch becomes 800 /
// 81 = 9.88.
const std::string k81At12 = std::string(81, 'x');

// A hex escape swallows every hex digit after it, so literals are split where the next character
// is one, as in "\x12" "D". Strings holding a zero byte need an explicit length.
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
        Case{"a line of 81 characters between margins 80 columns apart is condensed to fit",
             {kChartSetUp + k81At12 + "\r\nnext\r\n"},
             "* 1 100 9.88 |" + k81At12 + "|\n* 2 100 10 |next|\n"},
        Case{"a line longer than the 80 columns of the power-on margins is condensed",
             {std::string(96, 'y') + "\r\n"},
             "* 1 0 10 |" + std::string(96, 'y') + "|\n"},
        Case{"a condensed line keeps its inner blanks",
             {"\x1bl\x04\x1bQ\x0e" + std::string("ab") + std::string(10, ' ') + "cd\r\n"},
             "* 1 48 8.57 |ab          cd|\n"},
        Case{"a condensed line keeps its pieces of either pitch in proportion",
             {std::string(90, 'a') + "\x1b:" + std::string(12, 'b') + "\r\n"},
             "* 1 0 9.60 |" + std::string(90, 'a') + "|\n* 1 864 8 |" + std::string(12, 'b') +
                 "|\n"},
        Case{"a line cut off without its line end is condensed too",
             {std::string(120, 'z')},
             "* 1 0 8 |" + std::string(120, 'z') + "|\n"},
        Case{"a line wider than the margins does not push the next lines down",
             {kChartSetUp + std::string(200, 'w') + "\r\n" + lines(65)},
             [] {
               // The wide line shrinks to 800 / 200 = 4 and takes one line only; with the 65 after
               // it the sheet's 66 lines are full and the last line feed ejects it.
               std::string expected = "1 1 100 4 |" + std::string(200, 'w') + "|\n";
               for (int i = 1; i <= 65; ++i) {
                 expected += "1 " + std::to_string(i + 1) + " 100 10 |" + std::to_string(i) + "|\n";
               }
               return expected;
             }()},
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
        Case{"a form feed starts the next sheet at the left margin; an empty sheet stays in",
             {"\x1bl\x03"
              "A\f\r\nB\f\f\r\n\f"},
             "1 1 36 12 |A|\n2 2 36 12 |B|\n"},
        Case{"a form feed right after a full sheet gives no blank sheet",
             {lines(66) + "\f" + "next\r\n"},
             [] {
               // The 66th line feed has already ejected the sheet, so the form feed meets an empty
               // one; ejecting that too would add "2 blank".
               std::string expected;
               for (int i = 1; i <= 66; ++i) {
                 expected += "1 " + std::to_string(i) + " 0 12 |" + std::to_string(i) + "|\n";
               }
               return expected + "* 1 0 12 |next|\n";
             }()},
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
