#include "print/pdf_drawing_api.h"

#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/cp437.h"
#include "platform/descriptor_io.h"

namespace kelbra {

namespace {

constexpr double kPointsPerUnit = 72.0 / kUnitsPerInch;
// Letter paper. Nothing is drawn within a quarter inch of its edges, where a
// printer's platen and tractors hold the paper: column 0 and the form's first
// line stand that far in, and the 66 lines of a form are set a little closer
// than 6 to the inch so that all of them fit.
constexpr double kPageWidth = 8.5 * 72;
constexpr double kPageHeight = 11 * 72;
constexpr double kEdge = 72.0 / 4;
constexpr double kLineHeight = (kPageHeight - 2 * kEdge) / kLinesPerPage;
// The printer's letters have the same height at both pitches; only their width
// changes. The baseline leaves room above for accents and below for descenders
// and box lines, inside the line.
constexpr double kLetterHeight = 9.5;
constexpr double kBaseline = 8.9;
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

struct PdfDocument {
  explicit PdfDocument(int fd) : fd(fd) {
    surface =
        cairo_pdf_surface_create_for_stream(&PdfDocument::write, this, kPageWidth, kPageHeight);
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, "kelbra");
    cr = cairo_create(surface);
    cairo_set_font_face(cr, printerFont().face);
    cairo_set_source_rgb(cr, 0, 0, 0);
  }
  ~PdfDocument() {
    if (cr != nullptr) cairo_destroy(cr);
    cairo_surface_destroy(surface);
  }
  PdfDocument(const PdfDocument&) = delete;
  PdfDocument& operator=(const PdfDocument&) = delete;

  static cairo_status_t write(void* closure, const unsigned char* data, unsigned int length) {
    auto& document = *static_cast<PdfDocument*>(closure);
    document.buffer.append(reinterpret_cast<const char*>(data), length);
    if (document.buffer.size() >= kWriteBuffer && !document.flush()) {
      return CAIRO_STATUS_WRITE_ERROR;
    }
    return CAIRO_STATUS_SUCCESS;
  }

  bool flush() {
    if (!writeFailed && writeAllTo(fd, buffer) != buffer.size()) {
      writeFailed = true;
      writeError = errno != 0 ? errno : ENOSPC;
    }
    buffer.clear();
    return !writeFailed;
  }

  void usePitch(double pitch) {
    if (pitch == fontPitch) return;
    fontPitch = pitch;
    cairo_matrix_t size;
    const double width = pitch * kPointsPerUnit / printerFont().advance;
    cairo_matrix_init_scale(&size, width, kLetterHeight);
    cairo_set_font_matrix(cr, &size);
  }

  // The texts of a sheet that share a pitch go to cairo as one glyph run: a
  // drawing call has a cost of its own, whatever it draws.
  void show(const PrintedText& text) {
    std::string_view bytes = text.bytes;
    while (!bytes.empty() && bytes.back() == ' ') bytes.remove_suffix(1);
    if (bytes.empty()) return;
    if (text.pitch != fontPitch) {
      showHeldGlyphs();
      usePitch(text.pitch);
    }
    const PrinterFont& font = printerFont();
    const double y = kEdge + text.line * kLineHeight + kBaseline;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      const auto byte = static_cast<std::uint8_t>(bytes[i]);
      const double x = kEdge + (text.x + static_cast<double>(i) * text.pitch) * kPointsPerUnit;
      glyphs.push_back({font.glyphs[byte], x, y});
    }
  }

  // Without the text beside them: cairo finds each glyph's character in the
  // font's own map once, for the text a reader searches, not at every glyph.
  void showHeldGlyphs() {
    if (glyphs.empty()) return;
    cairo_show_glyphs(cr, glyphs.data(), static_cast<int>(glyphs.size()));
    glyphs.clear();
  }

  int fd;
  bool writeFailed = false;
  int writeError = 0;
  std::string buffer;
  cairo_surface_t* surface = nullptr;
  cairo_t* cr = nullptr;
  double fontPitch = 0;
  std::vector<cairo_glyph_t> glyphs;
};

namespace {

PdfDocument* openDocument(int fd) {
  auto* document = new PdfDocument(fd);
  if (cairo_surface_status(document->surface) != CAIRO_STATUS_SUCCESS) {
    delete document;
    return nullptr;
  }
  return document;
}

void addPage(PdfDocument* document, const PrintedPage* page) {
  for (const PrintedText& text : page->texts) document->show(text);
  document->showHeldGlyphs();
  cairo_show_page(document->cr);
}

int finishDocument(PdfDocument* document) {
  cairo_destroy(std::exchange(document->cr, nullptr));
  cairo_surface_finish(document->surface);
  const bool drawn = cairo_surface_status(document->surface) == CAIRO_STATUS_SUCCESS;
  if (!document->flush()) return document->writeError;
  return drawn ? 0 : -1;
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
