#pragma once

#include <cstdint>

#include "print/line_printer.h"

// The PDF drawing module: the part of the virtual printer that draws with cairo,
// built as a shared module of its own and loaded at the first PDF page, so that
// a run that prints no PDF loads none of cairo's libraries.
namespace kelbra {

struct PdfDocument;

// How a document's pages are made: written as text by the program in the fonts
// cairo makes for it, or each drawn by cairo, the plain way the first stands for.
enum class PdfPageMaking { WrittenAsText, DrawnByCairo };

// The module's table of entry points, the only symbol it exports.
struct PdfDrawingApi {
  int version;
  // A new document that writes to the open file, of pages that print no byte
  // but those of `printed`; null when cairo cannot start.
  PdfDocument* (*open)(int fd, PdfPageMaking making, const PrintedBytes* printed);
  void (*addPage)(PdfDocument* document, const PrintedPage* page);
  // Ends the document: 0 when it is written whole, else the errno of the write
  // that failed (or -1 when the drawing itself failed).
  int (*finish)(PdfDocument* document);
  void (*close)(PdfDocument* document);
  // The glyph of the printer font for a code page 437 byte; 0 where it has none.
  unsigned long (*glyph)(std::uint8_t byte);
};

inline constexpr int kPdfDrawingApiVersion = 2;
inline constexpr const char* kPdfDrawingModule = "kelbra-pdf.so";
inline constexpr const char* kPdfDrawingEntry = "kelbraPdfDrawing";

}  // namespace kelbra

extern "C" {
// Exported by the module under kPdfDrawingEntry.
const kelbra::PdfDrawingApi* kelbraPdfDrawing();
}
