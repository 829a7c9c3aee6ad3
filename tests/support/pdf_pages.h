#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace kelbra::testing {

// The width of a character in points at the printer's pitches, for pdfPageText.
constexpr double kTenPitchPoints = 7.2;
constexpr double kTwelvePitchPoints = 6;

// A PDF as poppler's tools read it.

// The page count pdfinfo gives; 0 when it finds no valid PDF there.
int pdfPageCount(const std::filesystem::path& pdf);

// What pdftotext and pdfinfo say on their standard error about the file; empty
// for a sound PDF.
std::string pdfComplaints(const std::filesystem::path& pdf);

// The text of one page (from 1) as pdftotext lays it out for characters `pitch`
// points wide: each line at the column it is printed at, counted from the
// printer's column 0 a quarter inch in from the sheet's left edge, in UTF-8.
std::string pdfPageText(const std::filesystem::path& pdf, int page, double pitch);

// A word as pdftotext -bbox places it on its sheet, in points from the top left.
struct PdfWord {
  std::string text;  // UTF-8
  double xMin = 0;
  double yMin = 0;
  double xMax = 0;
  double yMax = 0;
};

struct PdfSheet {
  double width = 0;
  double height = 0;
  std::vector<PdfWord> words;
};

// Every sheet of a PDF with its words, in order; empty when it is no PDF.
std::vector<PdfSheet> pdfSheets(const std::filesystem::path& pdf);

// The lines of a page's text with trailing blanks cut and the empty lines above
// the first and below the last printed line left out.
std::vector<std::string> printedLines(const std::string& pageText);

// Page 1 drawn as a PNG by pdftoppm, at the given resolution; the PNG's path.
std::filesystem::path renderFirstPage(const std::filesystem::path& pdf,
                                      const std::filesystem::path& folder, int dotsPerInch);

// The share of a PNG's pixels darker than mid-grey: 0 for a blank page; -1 when
// it is no PNG.
double inkShare(const std::filesystem::path& png);

// The share of pixels dark in one PNG and light in the other: 0 for the same
// page; -1 when either is no PNG or their sizes differ.
double inkMovedShare(const std::filesystem::path& png, const std::filesystem::path& other);

}  // namespace kelbra::testing
