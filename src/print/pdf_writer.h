#pragma once

#include <cstdint>

#include "print/line_printer.h"
#include "print/pdf_drawing_api.h"

namespace kelbra {

// Sheets of the line printer as the pages of a PDF written to an open file:
// Letter paper, real text in DejaVu Sans Mono, each byte its code page 437
// character, each character in the cell its pitch gives it. The drawing is done
// by a module loaded with the first writer; a module that cannot be loaded is
// Failure(kDeviceFault) with the reason.
class PdfWriter {
 public:
  // The pages print no byte but those of `printed`.
  PdfWriter(int fd, const PrintedBytes& printed,
            PdfPageMaking making = PdfPageMaking::WrittenAsText);
  ~PdfWriter();
  PdfWriter(const PdfWriter&) = delete;
  PdfWriter& operator=(const PdfWriter&) = delete;

  void addPage(const PrintedPage& page);
  // Ends the document; false when it could not be written whole.
  bool finish();
  // The errno of the write that failed; 0 when none did.
  int writeError() const;

 private:
  const PdfDrawingApi& api_;
  PdfDocument* document_;
  int writeError_ = 0;
};

// The glyph of the printer font for a code page 437 byte; 0 where it has none.
unsigned long printerGlyph(std::uint8_t byte);

}  // namespace kelbra
