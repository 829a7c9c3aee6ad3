/*
 * Looks at a PDF through the Poppler command-line tools, run by a shell with their output read
 * from a pipe, and at rendered pages through cairo. One group of functions takes what the tools
 * print apart into page counts, text, sheets and word boxes. The other renders a page to PNG,
 * reduces it to grey pixels and measures the share of dark ones. Exit statuses are not looked at:
 * where a tool prints nothing the result is 0 or empty, and an image that cannot be read gives -1.
 */
#include "support/pdf_pages.h"

#include <cairo.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <sstream>
#include <vector>

#include "support/shell_quoted.h"

namespace kelbra::testing {

namespace {

std::string outputOf(const std::string& command) {
  std::string output;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return output;
  char buffer[4096];
  while (const std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
  ::pclose(pipe);
  return output;
}

}  // namespace

int pdfPageCount(const std::filesystem::path& pdf) {
  std::istringstream info(outputOf("pdfinfo " + shellQuoted(pdf.string()) + " 2>/dev/null"));
  for (std::string line; std::getline(info, line);) {
    if (line.starts_with("Pages:")) return std::stoi(line.substr(6));
  }
  return 0;
}

std::string pdfComplaints(const std::filesystem::path& pdf) {
  const std::string file = shellQuoted(pdf.string());
  // In the second command the order of the redirections counts: errors go to the pipe first, and
  // only then is standard output thrown away. The other way round both would be lost.
  return outputOf("pdftotext " + file + " /dev/null 2>&1; pdfinfo " + file + " 2>&1 >/dev/null");
}

// 18 points are cut on each side: 18 + 576 + 18 = 612 across and 18 + 756 + 18 = 792 down, a
// Letter page.
std::string pdfPageText(const std::filesystem::path& pdf, int page, double pitch) {
  const std::string number = std::to_string(page);
  std::ostringstream command;
  // The crop puts the printer's column 0 and first line at the text's start.
  command << "pdftotext -layout -x 18 -y 18 -W 576 -H 756 -fixed " << pitch << " -f " << number
          << " -l " << number << ' ' << shellQuoted(pdf.string()) << " - 2>/dev/null";
  return outputOf(command.str());
}

namespace {

double attribute(const std::string& element, const std::string& name) {
  // The space before the name keeps it from being found at the end of a longer one, and the 3
  // counts the space, the = and the quote. stod stops at the closing quote.
  const std::size_t at = element.find(" " + name + "=\"");
  if (at == std::string::npos) return -1;
  return std::stod(element.substr(at + name.size() + 3));
}

// pdftotext's XHTML escapes the few characters that XML must.
std::string unescaped(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto entity = [&](const char* name, char c) {
      const std::string_view n(name);
      if (text.compare(i, n.size(), n) != 0) return false;
      out += c;
      // The loop adds the last step itself, and what was replaced is not read again, so an escaped
      // ampersand followed by lt; does not turn into a less-than sign.
      i += n.size() - 1;
      return true;
    };
    if (text[i] == '&' && (entity("&amp;", '&') || entity("&lt;", '<') || entity("&gt;", '>') ||
                           entity("&quot;", '"') || entity("&apos;", '\''))) {
      continue;
    }
    out += text[i];
  }
  return out;
}

}  // namespace

std::vector<PdfSheet> pdfSheets(const std::filesystem::path& pdf) {
  std::vector<PdfSheet> sheets;
  std::istringstream in(
      outputOf("pdftotext -bbox " + shellQuoted(pdf.string()) + " - 2>/dev/null"));
  for (std::string line; std::getline(in, line);) {
    const std::size_t page = line.find("<page ");
    if (page != std::string::npos) {
      sheets.push_back({attribute(line, "width"), attribute(line, "height"), {}});
      continue;
    }
    const std::size_t word = line.find("<word ");
    // A word belongs to the last page seen, so one before the first page is passed over.
    if (word == std::string::npos || sheets.empty()) continue;
    const std::size_t open = line.find('>', word);
    const std::size_t close = line.find("</word>", open);
    if (open == std::string::npos || close == std::string::npos) continue;
    const std::string element = line.substr(word, open - word);
    sheets.back().words.push_back({unescaped(line.substr(open + 1, close - open - 1)),
                                   attribute(element, "xMin"), attribute(element, "yMin"),
                                   attribute(element, "xMax"), attribute(element, "yMax")});
  }
  return sheets;
}

std::vector<std::string> printedLines(const std::string& pageText) {
  std::vector<std::string> lines;
  std::istringstream in(pageText);
  for (std::string line; std::getline(in, line, '\n');) {
    // pdftotext ends each page with a form feed, which would otherwise count as a last line with
    // text.
    if (!line.empty() && line.back() == '\f') line.pop_back();
    while (!line.empty() && line.back() == ' ') line.pop_back();
    if (!line.empty() || !lines.empty()) lines.push_back(line);
  }
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

std::filesystem::path renderFirstPage(const std::filesystem::path& pdf,
                                      const std::filesystem::path& folder, int dotsPerInch) {
  const std::filesystem::path root = folder / "page";
  outputOf("pdftoppm -png -singlefile -f 1 -l 1 -r " + std::to_string(dotsPerInch) + ' ' +
           shellQuoted(pdf.string()) + ' ' + shellQuoted(root.string()) + " 2>/dev/null");
  return root.string() + ".png";
}

namespace {

struct GreyImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // row by row
};

std::optional<GreyImage> greyImage(const std::filesystem::path& png) {
  cairo_surface_t* image = cairo_image_surface_create_from_png(png.c_str());
  // cairo returns a surface object even when loading fails, so the status tells, and that object
  // too must be destroyed.
  if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(image);
    return std::nullopt;
  }
  cairo_surface_flush(image);
  GreyImage grey{cairo_image_surface_get_width(image), cairo_image_surface_get_height(image), {}};
  // Rows start stride bytes apart, which may be more than four times the width, so each row is
  // found from the byte address.
  const int stride = cairo_image_surface_get_stride(image);
  const unsigned char* data = cairo_image_surface_get_data(image);
  for (int y = 0; y < grey.height; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
    for (int x = 0; x < grey.width; ++x) {
      const std::uint32_t pixel = row[x];
      // The plain mean of red, green and blue, in bits 16-23, 8-15 and 0-7. Pure red gives 255 / 3
      // = 85 and so counts as dark.
      grey.pixels.push_back(static_cast<std::uint8_t>(
          ((pixel >> 16 & 0xff) + (pixel >> 8 & 0xff) + (pixel & 0xff)) / 3));
    }
  }
  cairo_surface_destroy(image);
  return grey;
}

bool isDark(std::uint8_t luminance) {
  return luminance < 128;
}

}  // namespace

double inkShare(const std::filesystem::path& png) {
  const std::optional<GreyImage> image = greyImage(png);
  if (!image) return -1;
  const auto dark = std::count_if(image->pixels.begin(), image->pixels.end(), isDark);
  return static_cast<double>(dark) / static_cast<double>(image->pixels.size());
}

double inkMovedShare(const std::filesystem::path& png, const std::filesystem::path& other) {
  const std::optional<GreyImage> a = greyImage(png);
  const std::optional<GreyImage> b = greyImage(other);
  if (!a || !b || a->width != b->width || a->height != b->height) return -1;
  std::size_t moved = 0;
  for (std::size_t i = 0; i < a->pixels.size(); ++i) {
    // Ink that shifts counts twice, at the place it left and the place it reached: one dark pixel
    // moved in 200 gives 2 / 200 = 0.01.
    if (isDark(a->pixels[i]) != isDark(b->pixels[i])) ++moved;
  }
  return static_cast<double>(moved) / static_cast<double>(a->pixels.size());
}

}  // namespace kelbra::testing
