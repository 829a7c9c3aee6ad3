#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "platform/printer.h"
#include "print/line_printer.h"
#include "print/page_spool.h"
#include "print/pdf_chain.h"
#include "print/pdf_drawing_api.h"

namespace kelbra {

class ReplacementFile;

// The virtual line printer: it prints the stream on sheets as the line printer
// would (LinePrinter) and keeps them as the pages of one PDF. Each close() writes
// the whole PDF of the run so far to a temporary file beside it and renames it
// into place, so the file on disk is always a complete printout. Only the sheets
// that came since the last close() are drawn: the finished pages are kept, drawn,
// in a scratch file, and the new ones are appended to them as an update of that
// PDF. A PDF that cannot be written is Failure(kDeviceFault); the next close()
// tries again.
class PdfPrinter : public Printer {
 public:
  // Replace: the file of that name is replaced. Keep: a file there from before is
  // never replaced; the printout takes the first free name of NAME.pdf,
  // NAME-2.pdf, NAME-3.pdf ...
  enum class Existing { Replace, Keep };

  // DrawnByCairo is the plain way the pages written as text stand for, there to
  // be measured beside it.
  PdfPrinter(std::string destination, Existing existing,
             PdfPageMaking making = PdfPageMaking::WrittenAsText);
  ~PdfPrinter() override;
  PdfPrinter(const PdfPrinter&) = delete;
  PdfPrinter& operator=(const PdfPrinter&) = delete;

  void send(std::string_view bytes) override;
  void close() override;
  // The file the printout goes to; with Keep, the name it took once written.
  std::string destination() const override;
  void reportProgress(Progress progress) override { progress_ = std::move(progress); }

 private:
  class Drawn;
  void keepFinishedPages(const Progress& tell);
  void writePdf(ReplacementFile& file, const Progress& tell);
  void publish(ReplacementFile& file);
  void claimFreeName(ReplacementFile& file);

  std::string destination_;
  Existing existing_;
  PdfPageMaking making_;
  std::string claimed_;
  PageSpool spool_;    // finished sheets not yet drawn
  int finished_ = -1;  // a scratch file: the PDF of the sheets drawn so far
  PdfChainEnd finishedEnd_;
  LinePrinter sheets_;
  bool unwritten_ = false;
  Progress progress_;
};

// True for a destination that names the virtual printer: a file whose name ends
// in ".pdf", in any letter case (a "|command" never is).
bool isPdfDestination(std::string_view destination);

}  // namespace kelbra
