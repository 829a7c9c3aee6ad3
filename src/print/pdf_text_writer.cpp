/*
 * Writes a PDF front to back to one descriptor, the pages first and what they share last. addPage
 * turns a page into text operators, packs them and writes two objects; finish adds the fonts, page
 * tree, resources, information and catalog, which the pages already refer to by number, and then
 * the cross-reference table. Output passes through put, which counts the bytes, and markObject
 * notes that count as an object's offset. The first error is kept for finish to return, and output
 * after it is dropped. finish comes last and once, and the font must outlive the writer.
 */
#include "print/pdf_text_writer.h"

#include <zlib.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <ctime>

#include "platform/descriptor_io.h"
#include "print/pdf_objects.h"
#include "print/pdf_sheet.h"

namespace kelbra {

namespace {

constexpr std::size_t kWriteBuffer = 1 << 16;
// zlib's quickest level: a long chart's PDF comes out 7% larger than at its
// default level, and a fifth sooner.
constexpr int kPacking = Z_BEST_SPEED;

// As cairo prints its numbers: to the millionth, without trailing zeros.
void appendNumber(std::string& out, double value) {
  // Rounding before the split lets a carry reach the whole part: 1.9999999 gives "2", and -9.5
  // gives "-9.5".
  long long millionths = std::llround(value * 1e6);
  if (millionths < 0) {
    out += '-';
    millionths = -millionths;
  }
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, millionths / 1000000).ptr;
  out.append(digits, end);
  long long fraction = millionths % 1000000;
  if (fraction == 0) return;
  char places[6];
  // Filled from the right, so zeros after the point stay: 2.05 has the places "050000", cut below
  // to "05".
  for (int i = 5; i >= 0; --i) {
    places[i] = static_cast<char>('0' + fraction % 10);
    fraction /= 10;
  }
  // The fraction is not zero here, so the loop below meets a digit to stop at.
  int length = 6;
  while (places[length - 1] == '0') --length;
  out += '.';
  out.append(places, static_cast<std::size_t>(length));
}

void appendInteger(std::string& out, std::uint64_t value) {
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  out.append(digits, end);
}

std::string creationDate() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "D:%Y%m%d%H%M%SZ", &utc);
  return text;
}

}  // namespace

// The page tree, resources, information and catalog take the first numbers after
// cairo's; each page then takes two, its content and itself.
PdfTextWriter::PdfTextWriter(const EmbeddedFont& font, int fd)
    : font_(font), fd_(fd), next_(font.firstFree + 4) {
  // The bytes above 127 mark the file as binary. With this header in front no object starts at
  // offset 0, which offsets_ keeps for none.
  put("%PDF-1.5\n%\xb5\xed\xae\xfb\n");
}

void PdfTextWriter::addPage(const PrintedPage& page) {
  pageContent(page);
  // With firstFree 20 the shared objects are 20 to 23, and the first page takes 24 for its content
  // and 25 for itself.
  const int content = next_++;
  const int self = next_++;
  putStream(content, content_);
  std::string text = "<< /Type /Page\n   /Parent ";
  appendInteger(text, static_cast<std::uint64_t>(font_.firstFree));
  text += " 0 R\n   /MediaBox [ 0 0 612 792 ]\n   /Contents ";
  appendInteger(text, static_cast<std::uint64_t>(content));
  text +=
      " 0 R\n   /Group <<\n      /Type /Group\n      /S /Transparency\n      /I true\n"
      "      /CS /DeviceRGB\n   >>\n   /Resources ";
  appendInteger(text, static_cast<std::uint64_t>(font_.firstFree + 1));
  text += " 0 R\n>>";
  putObject(self, text);
  pages_.push_back(self);
}

// In cairo's own space, y downwards from the top edge, each run of a font placed
// by its own text matrix, so that no position depends on the widths before it.
void PdfTextWriter::pageContent(const PrintedPage& page) {
  // The matrix turns y over: a baseline 26.9 points below the top edge lands 765.1 above the
  // bottom one.
  content_ = "1 0 0 -1 0 792 cm\nBT\n";
  // No font has this index, so the first run of a page selects its font; a selection does not
  // carry over from the page before.
  std::size_t font = font_.names.size();
  for (const PrintedText& text : page.texts) {
    std::string_view bytes = text.bytes;
    while (!bytes.empty() && bytes.back() == ' ') bytes.remove_suffix(1);
    const double width = pdf_sheet::fontWidth(text.pitch, font_.advance);
    for (std::size_t run = 0; run < bytes.size();) {
      const std::size_t runFont = font_.fontOf[static_cast<std::uint8_t>(bytes[run])];
      // A byte the fonts were not made for is left out rather than misdrawn.
      if (runFont == EmbeddedFont::kNoFont) {
        // The byte still counts in `run`, from which glyphX places the next run, so what follows
        // keeps its column.
        ++run;
        continue;
      }
      if (runFont != font) {
        font = runFont;
        content_ += font_.names[font];
        // Size 1, because the text matrix carries the real size.
        content_ += " 1 Tf\n";
      }
      // A pitch of 7.2 points and an advance of 0.6 em give a width of 12. The height is negative
      // to set the letters upright again under the turned y.
      appendNumber(content_, width);
      content_ += " 0 0 ";
      appendNumber(content_, -pdf_sheet::kLetterHeight);
      content_ += ' ';
      appendNumber(content_, pdf_sheet::glyphX(text, run));
      content_ += ' ';
      appendNumber(content_, pdf_sheet::baselineY(text));
      content_ += " Tm\n(";
      // The byte at `run` is of this font, so each run takes at least one byte and the outer loop
      // moves on.
      for (; run < bytes.size() && font_.fontOf[static_cast<std::uint8_t>(bytes[run])] == font;
           ++run) {
        content_ += font_.code[static_cast<std::uint8_t>(bytes[run])];
      }
      content_ += ")Tj\n";
    }
  }
  content_ += "ET\n";
}

void PdfTextWriter::markObject(int number) {
  // Numbers skipped on the way get 0, and finish lists them as free.
  if (offsets_.size() <= static_cast<std::size_t>(number)) offsets_.resize(number + 1, 0);
  offsets_[static_cast<std::size_t>(number)] = at_;
}

void PdfTextWriter::putObject(int number, std::string_view text) {
  // Must come before the first put, while at_ is still where the object begins.
  markObject(number);
  std::string header;
  appendInteger(header, static_cast<std::uint64_t>(number));
  header += " 0 obj\n";
  put(header);
  put(text);
  put("\nendobj\n");
}

void PdfTextWriter::putStream(int number, std::string_view data) {
  // Room for the worst case; compress2 then sets `length` to the bytes really used.
  uLongf length = compressBound(static_cast<uLong>(data.size()));
  packed_.resize(length);
  if (compress2(reinterpret_cast<Bytef*>(packed_.data()), &length,
                reinterpret_cast<const Bytef*>(data.data()), static_cast<uLong>(data.size()),
                kPacking) != Z_OK) {
    // The object is still written, with an empty stream, so numbering goes on; finish reports the
    // error.
    length = 0;
    if (error_ == 0) error_ = ENOMEM;
  }
  packed_.resize(length);
  std::string text = "<< /Length ";
  appendInteger(text, length);
  // The length covers the packed bytes alone, not the line end before "endstream".
  text += "\n   /Filter /FlateDecode\n>>\nstream\n";
  text += packed_;
  text += "\nendstream";
  putObject(number, text);
}

void PdfTextWriter::put(std::string_view bytes) {
  out_ += bytes;
  // Counts bytes still waiting in out_ too, so offsets do not depend on when the buffer is
  // flushed.
  at_ += bytes.size();
  if (out_.size() >= kWriteBuffer) flush();
}

void PdfTextWriter::flush() {
  // After an error nothing more is written, but the buffer is still emptied so that it cannot
  // grow.
  if (error_ == 0 && writeAllTo(fd_, out_) != out_.size()) error_ = errno != 0 ? errno : ENOSPC;
  out_.clear();
}

int PdfTextWriter::finish() {
  for (const EmbeddedFont::Object& object : font_.objects) {
    markObject(object.number);
    // The text brings its own "N 0 obj" and "endobj", so it does not go through putObject.
    put(object.text);
  }
  const int tree = font_.firstFree;
  std::string kids = "<< /Type /Pages\n   /Kids [ ";
  for (const int page : pages_) {
    appendInteger(kids, static_cast<std::uint64_t>(page));
    kids += " 0 R ";
  }
  kids += "]\n   /Count ";
  appendInteger(kids, pages_.size());
  kids += "\n>>";
  putObject(tree, kids);
  putObject(tree + 1, "<< /Font " + font_.fonts + " >>");
  putObject(tree + 2, "<< /Creator (kelbra)\n   /Producer (kelbra)\n   /CreationDate (" +
                          creationDate() + ")\n>>");
  putObject(tree + 3, "<< /Type /Catalog\n   /Pages " + std::to_string(tree) + " 0 R\n>>");
  // Taken before the table is put, since startxref must give where the table begins.
  const std::uint64_t xref = at_;
  std::string table = "xref\n0 " + std::to_string(offsets_.size()) + "\n";
  table += "0000000000 65535 f \n";
  for (std::size_t n = 1; n < offsets_.size(); ++n) {
    // Numbers below firstFree that no font object uses have offset 0 and become free entries.
    appendCrossReference(table, offsets_[n], offsets_[n] != 0);
  }
  table += "trailer\n<< /Size " + std::to_string(offsets_.size()) + "\n   /Root " +
           std::to_string(tree + 3) + " 0 R\n   /Info " + std::to_string(tree + 2) +
           " 0 R\n>>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
  put(table);
  flush();
  return error_;
}

}  // namespace kelbra
