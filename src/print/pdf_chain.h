#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace kelbra {

// Where a PDF built of whole documents, one appended after another, ends: what
// the next document appended refers to.
struct PdfChainEnd {
  std::uint64_t length = 0;  // bytes of the file so far
  int size = 0;              // its object count, as its trailer's /Size says
  int catalog = 0;
  int pages = 0;          // the root of its page tree
  std::string pagesBody;  // that root's dictionary, to be given a parent
  int pageCount = 0;
  int info = 0;
  std::uint64_t xref = 0;  // where its last cross-reference section starts
};

// Appends `document` (a whole PDF with one cross-reference table, as the drawing
// module writes it) to the file whose end is `end`, through `write`: the document
// as it is when the file is empty, else an incremental update that adds its
// objects, renumbered after the file's, and a page tree whose pages are the
// file's followed by the document's. The file before is not read again, so the
// cost is that of the document alone. `end` becomes the new end only when
// everything was written; false when the document cannot be read or a write fails.
bool appendPdf(PdfChainEnd& end, std::string_view document,
               const std::function<bool(std::string_view)>& write);

}  // namespace kelbra
