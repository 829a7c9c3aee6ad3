#pragma once

#include <cstddef>

#include "print/line_printer.h"

// Where the line printer's characters stand on a PDF page, in points, with y
// counted down from the top edge: the one geometry of both ways of writing pages.
namespace kelbra::pdf_sheet {

inline constexpr double kPointsPerUnit = 72.0 / kUnitsPerInch;
// Letter paper. Nothing is drawn within a quarter inch of its edges, where a
// printer's platen and tractors hold the paper: column 0 and the form's first
// line stand that far in, and the 66 lines of a form are set a little closer
// than 6 to the inch so that all of them fit.
inline constexpr double kPageWidth = 8.5 * 72;
inline constexpr double kPageHeight = 11 * 72;
inline constexpr double kEdge = 72.0 / 4;
inline constexpr double kLineHeight = (kPageHeight - 2 * kEdge) / kLinesPerPage;
// The printer's letters have the same height at both pitches; only their width
// changes. The baseline leaves room above for accents and below for descenders
// and box lines, inside the line.
inline constexpr double kLetterHeight = 9.5;
inline constexpr double kBaseline = 8.9;

// The left edge of the text's character `i`.
inline double glyphX(const PrintedText& text, std::size_t i) {
  return kEdge + (text.x + static_cast<double>(i) * text.pitch) * kPointsPerUnit;
}

inline double baselineY(const PrintedText& text) {
  return kEdge + text.line * kLineHeight + kBaseline;
}

// The font's width scale for a pitch, for a face whose characters are `advance`
// em wide.
inline double fontWidth(double pitch, double advance) {
  return pitch * kPointsPerUnit / advance;
}

}  // namespace kelbra::pdf_sheet
