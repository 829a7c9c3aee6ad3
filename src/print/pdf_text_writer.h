#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "print/line_printer.h"
#include "print/pdf_embedded_font.h"

// The PDF pages written as text operators by the program itself, in the fonts
// cairo makes of the characters they print (EmbeddedFont). Cairo laying out
// every glyph of every page is most of a long printout's time; this does the
// same at the cost of copying bytes. Built into the drawing module only.
namespace kelbra {

// A whole PDF with one cross-reference table, written to an open file as its
// pages come.
class PdfTextWriter {
 public:
  PdfTextWriter(const EmbeddedFont& font, int fd);

  void addPage(const PrintedPage& page);
  // 0 when the document is written whole, else the errno of the write that failed.
  int finish();

 private:
  void pageContent(const PrintedPage& page);
  // The object `number` starts here.
  void markObject(int number);
  void putObject(int number, std::string_view text);
  void putStream(int number, std::string_view data);
  void put(std::string_view bytes);
  void flush();

  const EmbeddedFont& font_;
  int fd_;
  int error_ = 0;
  std::uint64_t at_ = 0;
  std::string out_;
  std::string content_;
  std::string packed_;
  int next_;
  std::vector<std::uint64_t> offsets_;  // by object number; 0 for none
  std::vector<int> pages_;
};

}  // namespace kelbra
