#include "print/pdf_drawing_api.h"

#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/cp437.h"
#include "platform/descriptor_io.h"
#include "print/pdf_embedded_font.h"
#include "print/pdf_sheet.h"
#include "print/pdf_text_writer.h"

namespace kelbra {

namespace {

using pdf_sheet::kLetterHeight;
using pdf_sheet::kPageHeight;
using pdf_sheet::kPageWidth;
constexpr std::size_t kWriteBuffer = 1 << 16;

constexpr const char* kPrinterFontName = "DejaVu Sans Mono";

// Fontconfig's best match for the printer font: DejaVu Sans Mono where it is
// installed, else the closest monospaced font the system has.
cairo_font_face_t* matchPrinterFont() {
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(kPrinterFontName));
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("monospace"));
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  if (match == nullptr) {
    return cairo_toy_font_face_create("monospace", CAIRO_FONT_SLANT_NORMAL,
                                      CAIRO_FONT_WEIGHT_NORMAL);
  }
  cairo_font_face_t* face = cairo_ft_font_face_create_for_pattern(match);
  FcPatternDestroy(match);
  return face;
}

struct PrinterFont {
  cairo_font_face_t* face = nullptr;
  double advance = 0.6;  // width of a character, in em
  std::array<unsigned long, 256> glyphs{};
  std::array<std::string, 256> utf8;
};

// The face at 1000 units to the em, unhinted, so that its metrics are exact.
cairo_scaled_font_t* measuringFont(cairo_font_face_t* face) {
  cairo_matrix_t size;
  cairo_matrix_t identity;
  cairo_matrix_init_scale(&size, 1000, 1000);
  cairo_matrix_init_identity(&identity);
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_scaled_font_t* font = cairo_scaled_font_create(face, &size, &identity, options);
  cairo_font_options_destroy(options);
  return font;
}

unsigned long glyphOf(cairo_scaled_font_t* font, const std::string& utf8) {
  cairo_glyph_t* glyphs = nullptr;
  int count = 0;
  const cairo_status_t status =
      cairo_scaled_font_text_to_glyphs(font, 0, 0, utf8.data(), static_cast<int>(utf8.size()),
                                       &glyphs, &count, nullptr, nullptr, nullptr);
  const unsigned long glyph = status == CAIRO_STATUS_SUCCESS && count == 1 ? glyphs[0].index : 0;
  cairo_glyph_free(glyphs);
  return glyph;
}

PrinterFont loadPrinterFont() {
  PrinterFont font;
  font.face = matchPrinterFont();
  cairo_scaled_font_t* measuring = measuringFont(font.face);
  for (int byte = 0; byte < 256; ++byte) {
    font.utf8[byte] = cp437ToUtf8(std::string(1, static_cast<char>(byte)));
    font.glyphs[byte] = glyphOf(measuring, font.utf8[byte]);
  }
  cairo_glyph_t m{font.glyphs['M'], 0, 0};
  cairo_text_extents_t extents;
  cairo_scaled_font_glyph_extents(measuring, &m, 1, &extents);
  if (extents.x_advance > 0) font.advance = extents.x_advance / 1000;
  cairo_scaled_font_destroy(measuring);
  return font;
}

// Loaded once: fontconfig's set-up is the slow part of the first printout.
const PrinterFont& printerFont() {
  static const PrinterFont font = loadPrinterFont();
  return font;
}

}  // namespace

// A document under way, written one way or the other.
struct PdfDocument {
  virtual ~PdfDocument() = default;
  virtual bool started() const = 0;
  virtual void addPage(const PrintedPage& page) = 0;
  // 0 when written whole, else the errno of the write that failed, or -1.
  virtual int finish() = 0;
};

namespace {

// Cairo's PDF written to a string, or to a file through a buffer.
class CairoOutput {
 public:
  explicit CairoOutput(int fd) : fd_(fd) {}

  static cairo_status_t write(void* closure, const unsigned char* data, unsigned int length) {
    auto& output = *static_cast<CairoOutput*>(closure);
    output.buffer_.append(reinterpret_cast<const char*>(data), length);
    if (output.fd_ >= 0 && output.buffer_.size() >= kWriteBuffer && !output.flush()) {
      return CAIRO_STATUS_WRITE_ERROR;
    }
    return CAIRO_STATUS_SUCCESS;
  }

  bool flush() {
    if (!writeFailed_ && writeAllTo(fd_, buffer_) != buffer_.size()) {
      writeFailed_ = true;
      writeError_ = errno != 0 ? errno : ENOSPC;
    }
    buffer_.clear();
    return !writeFailed_;
  }

  int writeError() const { return writeError_; }
  const std::string& written() const { return buffer_; }

 private:
  int fd_;
  bool writeFailed_ = false;
  int writeError_ = 0;
  std::string buffer_;
};

// Letter pages in the printer font, drawn by cairo.
class CairoPages {
 public:
  explicit CairoPages(CairoOutput& output)
      : surface_(cairo_pdf_surface_create_for_stream(&CairoOutput::write, &output, kPageWidth,
                                                     kPageHeight)) {
    cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_CREATOR, "kelbra");
    cr_ = cairo_create(surface_);
    cairo_set_font_face(cr_, printerFont().face);
    cairo_set_source_rgb(cr_, 0, 0, 0);
  }
  ~CairoPages() {
    if (cr_ != nullptr) cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
  }
  CairoPages(const CairoPages&) = delete;
  CairoPages& operator=(const CairoPages&) = delete;

  bool started() const { return cairo_surface_status(surface_) == CAIRO_STATUS_SUCCESS; }

  void usePitch(double pitch) {
    if (pitch == fontPitch_) return;
    fontPitch_ = pitch;
    cairo_matrix_t size;
    cairo_matrix_init_scale(&size, pdf_sheet::fontWidth(pitch, printerFont().advance),
                            kLetterHeight);
    cairo_set_font_matrix(cr_, &size);
  }

  // The texts of a sheet that share a pitch go to cairo as one glyph run: a
  // drawing call has a cost of its own, whatever it draws.
  void show(const PrintedText& text) {
    std::string_view bytes = text.bytes;
    while (!bytes.empty() && bytes.back() == ' ') bytes.remove_suffix(1);
    if (bytes.empty()) return;
    if (text.pitch != fontPitch_) {
      showHeldGlyphs();
      usePitch(text.pitch);
    }
    const PrinterFont& font = printerFont();
    const double y = pdf_sheet::baselineY(text);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      const auto byte = static_cast<std::uint8_t>(bytes[i]);
      glyphs_.push_back({font.glyphs[byte], pdf_sheet::glyphX(text, i), y});
    }
  }

  // Without the text beside them: cairo finds each glyph's character in the
  // font's own map once, for the text a reader searches, not at every glyph.
  void showHeldGlyphs() {
    if (glyphs_.empty()) return;
    cairo_show_glyphs(cr_, glyphs_.data(), static_cast<int>(glyphs_.size()));
    glyphs_.clear();
  }

  void addPage(const PrintedPage& page) {
    for (const PrintedText& text : page.texts) show(text);
    showHeldGlyphs();
    cairo_show_page(cr_);
  }

  // True when cairo drew everything.
  bool finish() {
    cairo_destroy(std::exchange(cr_, nullptr));
    cairo_surface_finish(surface_);
    return cairo_surface_status(surface_) == CAIRO_STATUS_SUCCESS;
  }

 private:
  cairo_surface_t* surface_;
  cairo_t* cr_ = nullptr;
  double fontPitch_ = 0;
  std::vector<cairo_glyph_t> glyphs_;
};

class CairoDocument : public PdfDocument {
 public:
  explicit CairoDocument(int fd) : output_(fd), pages_(output_) {}
  bool started() const override { return pages_.started(); }
  void addPage(const PrintedPage& page) override { pages_.addPage(page); }
  int finish() override {
    const bool drawn = pages_.finish();
    if (!output_.flush()) return output_.writeError();
    return drawn ? 0 : -1;
  }

 private:
  CairoOutput output_;
  CairoPages pages_;
};

// One page on which cairo draws the printed bytes in order, sixteen to a line:
// the fonts of the pages written as text, holding those characters only, and
// each byte's code in them.
std::shared_ptr<const EmbeddedFont> drawEmbeddedFont(const PrintedBytes& printed) {
  CairoOutput output(-1);
  CairoPages pages(output);
  if (!pages.started()) return nullptr;
  PrintedPage page;
  for (int byte = 0; byte < 256; ++byte) {
    if (!printed.test(static_cast<std::size_t>(byte))) continue;
    if (page.texts.empty() || page.texts.back().bytes.size() == 16) {
      page.texts.push_back({static_cast<int>(page.texts.size()), 0, kTenPitch, {}});
    }
    page.texts.back().bytes += static_cast<char>(byte);
  }
  pages.addPage(page);
  if (!pages.finish()) return nullptr;
  std::optional<EmbeddedFont> font = readEmbeddedFont(output.written(), printed);
  if (!font) return nullptr;
  font->advance = printerFont().advance;
  return std::make_shared<const EmbeddedFont>(std::move(*font));
}

// The fonts of the last few sets of bytes, as the charts of a run print much the
// same ones. Null where cairo's fonts cannot be read: those pages are drawn by
// cairo.
std::shared_ptr<const EmbeddedFont> embeddedFont(const PrintedBytes& printed) {
  constexpr std::size_t kKept = 4;
  static std::vector<std::pair<PrintedBytes, std::shared_ptr<const EmbeddedFont>>> kept;
  for (const auto& [bytes, font] : kept) {
    if (bytes == printed) return font;
  }
  if (kept.size() == kKept) kept.erase(kept.begin());
  kept.emplace_back(printed, drawEmbeddedFont(printed));
  return kept.back().second;
}

class TextDocument : public PdfDocument {
 public:
  TextDocument(std::shared_ptr<const EmbeddedFont> font, int fd)
      : font_(std::move(font)), writer_(*font_, fd) {}
  bool started() const override { return true; }
  void addPage(const PrintedPage& page) override { writer_.addPage(page); }
  int finish() override { return writer_.finish(); }

 private:
  std::shared_ptr<const EmbeddedFont> font_;
  PdfTextWriter writer_;
};

PdfDocument* openDocument(int fd, PdfPageMaking making, const PrintedBytes* printed) {
  std::shared_ptr<const EmbeddedFont> font =
      making == PdfPageMaking::WrittenAsText ? embeddedFont(*printed) : nullptr;
  PdfDocument* document = nullptr;
  if (font != nullptr) {
    document = new TextDocument(std::move(font), fd);
  } else {
    document = new CairoDocument(fd);
  }
  if (!document->started()) {
    delete document;
    return nullptr;
  }
  return document;
}

void addPage(PdfDocument* document, const PrintedPage* page) {
  document->addPage(*page);
}

int finishDocument(PdfDocument* document) {
  return document->finish();
}

void closeDocument(PdfDocument* document) {
  delete document;
}

unsigned long glyphOfByte(std::uint8_t byte) {
  return printerFont().glyphs[byte];
}

constexpr PdfDrawingApi kApi{kPdfDrawingApiVersion, openDocument,  addPage,
                             finishDocument,        closeDocument, glyphOfByte};

}  // namespace
}  // namespace kelbra

extern "C" __attribute__((visibility("default"))) const kelbra::PdfDrawingApi* kelbraPdfDrawing() {
  return &kelbra::kApi;
}
