#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "print/line_printer.h"

// The PDF pages written as text operators by the program itself, in the font
// objects that cairo makes: cairo draws each character of them once, and the
// pages use the fonts and codes it gave them. Cairo draws only the characters
// the pages print, so that the fonts hold those alone. Cairo laying out every glyph of
// every page is most of a long printout's time; this does the same at the cost
// of copying bytes. Built into the drawing module only.
namespace kelbra {

struct EmbeddedFont {
  struct Object {
    int number = 0;
    std::string text;  // "N 0 obj ... endobj", as cairo wrote it
  };
  std::vector<Object> objects;     // the fonts and all they refer to
  std::string fonts;               // the resources' /Font dictionary
  std::vector<std::string> names;  // each font's name there, "/f-0-0"
  static constexpr std::uint8_t kNoFont = 255;
  std::array<std::uint8_t, 256> fontOf{};  // index into names; kNoFont for one not drawn
  std::array<std::string, 256> code;       // in its font, as a literal string writes it
  int firstFree = 0;                       // the first object number after cairo's
  double advance = 0.6;                    // width of a character, in em
};

// The fonts of a one-page PDF on which cairo drew the bytes of `drawn` in order;
// nullopt when it is not written as expected.
std::optional<EmbeddedFont> readEmbeddedFont(std::string_view pdf, const PrintedBytes& drawn);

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
