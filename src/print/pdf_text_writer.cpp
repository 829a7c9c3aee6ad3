#include "print/pdf_text_writer.h"

#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <set>

#include "platform/descriptor_io.h"
#include "print/pdf_objects.h"
#include "print/pdf_sheet.h"

namespace kelbra {

namespace {

constexpr std::size_t kWriteBuffer = 1 << 16;
// zlib's quickest level: a long chart's PDF comes out 7% larger than at its
// default level, and a fifth sooner.
constexpr int kPacking = Z_BEST_SPEED;

// ---- Reading what cairo wrote ----

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// The object numbers of the references "N 0 R" in text.
std::vector<int> referencesIn(std::string_view text) {
  std::vector<int> numbers;
  for (std::size_t at = text.find(" 0 R"); at != std::string_view::npos;
       at = text.find(" 0 R", at + 1)) {
    std::size_t begin = at;
    while (begin > 0 && isDigit(text[begin - 1])) --begin;
    if (begin == at) continue;
    if (const std::optional<long long> number = numberAt(text, begin)) {
      numbers.push_back(static_cast<int>(*number));
    }
  }
  return numbers;
}

// An object's dictionary and whatever is not its stream's bytes.
std::string_view withoutStream(std::string_view object) {
  const std::size_t stream = object.find(">>\nstream\n");
  return stream == std::string_view::npos ? object : object.substr(0, stream + 2);
}

std::optional<std::string> inflated(std::string_view object) {
  const std::size_t stream = object.find(">>\nstream\n");
  if (stream == std::string_view::npos) return std::nullopt;
  const std::string_view data = object.substr(stream + 10);
  z_stream z{};
  if (inflateInit(&z) != Z_OK) return std::nullopt;
  std::string out;
  char buffer[1 << 14];
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  z.avail_in = static_cast<uInt>(data.size());
  int status = Z_OK;
  while (status == Z_OK) {
    z.next_out = reinterpret_cast<Bytef*>(buffer);
    z.avail_out = sizeof buffer;
    status = inflate(&z, Z_NO_FLUSH);
    out.append(buffer, sizeof buffer - z.avail_out);
  }
  inflateEnd(&z);
  if (status != Z_STREAM_END) return std::nullopt;
  return out;
}

// The object that `key` in text refers to.
std::string_view referredObject(std::string_view pdf, const PdfObjectTable& table,
                                std::string_view text, std::string_view key) {
  const std::optional<long long> number = numberAfter(text, key);
  const PdfObjectSpan* span = number ? table.find(static_cast<int>(*number)) : nullptr;
  return span == nullptr ? std::string_view{} : objectText(pdf, *span);
}

// The names and objects of a /Font dictionary, "<< /f-0-0 6 0 R ... >>".
std::vector<std::pair<std::string, int>> fontEntries(std::string_view fonts) {
  std::vector<std::pair<std::string, int>> entries;
  for (std::size_t at = fonts.find('/'); at != std::string_view::npos;
       at = fonts.find('/', at + 1)) {
    std::size_t end = at + 1;
    while (end < fonts.size() && fonts[end] != ' ' && fonts[end] != '\n') ++end;
    const std::optional<long long> number = numberAt(fonts, end);
    if (number) entries.emplace_back(std::string(fonts.substr(at, end - at)), *number);
  }
  return entries;
}

// The bytes of the PDF string that starts at `at` (at "(" or "<"); `at` moves past it.
std::string stringAt(std::string_view text, std::size_t& at) {
  std::string bytes;
  if (text[at] == '<') {
    const std::size_t end = text.find('>', at);
    std::string hex;
    for (std::size_t i = at + 1; i < end && i < text.size(); ++i) {
      if (std::isxdigit(static_cast<unsigned char>(text[i]))) hex += text[i];
    }
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
      bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    }
    at = end == std::string_view::npos ? text.size() : end + 1;
    return bytes;
  }
  int depth = 0;
  for (++at; at < text.size(); ++at) {
    const char c = text[at];
    if (c == '\\' && at + 1 < text.size()) {
      const char next = text[++at];
      if (next >= '0' && next <= '7') {
        int value = 0;
        for (int digits = 0; digits < 3 && at < text.size() && text[at] >= '0' && text[at] <= '7';
             ++digits) {
          value = value * 8 + (text[at++] - '0');
        }
        --at;
        bytes += static_cast<char>(value);
      } else {
        constexpr std::string_view kEscaped = "nrtbf", kMeant = "\n\r\t\b\f";
        const std::size_t which = kEscaped.find(next);
        bytes += which == std::string_view::npos ? next : kMeant[which];
      }
    } else if (c == '(') {
      ++depth;
      bytes += c;
    } else if (c == ')') {
      if (depth-- == 0) break;
      bytes += c;
    } else {
      bytes += c;
    }
  }
  ++at;
  return bytes;
}

struct ShownCode {
  std::size_t font;
  std::string bytes;
};

// The codes the content shows, in order, each with the font it is shown in; a
// composite font's codes are two bytes, a simple font's one.
std::vector<ShownCode> shownCodes(std::string_view content, const std::vector<std::string>& names,
                                  const std::vector<bool>& composite) {
  std::vector<ShownCode> codes;
  std::string lastName;
  std::size_t font = names.size();
  for (std::size_t at = 0; at < content.size();) {
    const char c = content[at];
    if (c == '/') {
      std::size_t end = at + 1;
      while (end < content.size() && content[end] != ' ' && content[end] != '\n') ++end;
      lastName = content.substr(at, end - at);
      at = end;
    } else if (content.substr(at, 3) == "Tf\n" || content.substr(at, 3) == "Tf ") {
      font = std::find(names.begin(), names.end(), lastName) - names.begin();
      at += 2;
    } else if (c == '(' || (c == '<' && content.substr(at, 2) != "<<")) {
      const std::string bytes = stringAt(content, at);
      if (font >= names.size()) return {};
      const std::size_t width = composite[font] ? 2 : 1;
      for (std::size_t i = 0; i + width <= bytes.size(); i += width) {
        codes.push_back({font, bytes.substr(i, width)});
      }
    } else {
      ++at;
    }
  }
  return codes;
}

std::string asLiteral(std::string_view code) {
  std::string text;
  for (const char c : code) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '(' || c == ')' || c == '\\') {
      text += '\\';
      text += c;
    } else if (byte < 0x20 || byte >= 0x7f) {
      const char octal[] = {'\\', static_cast<char>('0' + (byte >> 6)),
                            static_cast<char>('0' + ((byte >> 3) & 7)),
                            static_cast<char>('0' + (byte & 7))};
      text.append(octal, sizeof octal);
    } else {
      text += c;
    }
  }
  return text;
}

// Every object the fonts refer to, and those they refer to, in number order.
std::vector<EmbeddedFont::Object> fontObjects(std::string_view pdf, const PdfObjectTable& table,
                                              std::vector<int> todo) {
  std::set<int> seen;
  std::vector<EmbeddedFont::Object> objects;
  while (!todo.empty()) {
    const int number = todo.back();
    todo.pop_back();
    if (!seen.insert(number).second) continue;
    const PdfObjectSpan* span = table.find(number);
    if (span == nullptr) return {};
    const std::string_view text = objectText(pdf, *span);
    objects.push_back({number, std::string(text)});
    for (const int next : referencesIn(withoutStream(text))) todo.push_back(next);
  }
  std::sort(objects.begin(), objects.end(),
            [](const auto& a, const auto& b) { return a.number < b.number; });
  return objects;
}

// ---- Writing ----

// As cairo prints its numbers: to the millionth, without trailing zeros.
void appendNumber(std::string& out, double value) {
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
  for (int i = 5; i >= 0; --i) {
    places[i] = static_cast<char>('0' + fraction % 10);
    fraction /= 10;
  }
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

std::optional<EmbeddedFont> readEmbeddedFont(std::string_view pdf, const PrintedBytes& drawn) {
  const std::optional<PdfObjectTable> table = readObjectTable(pdf);
  if (!table) return std::nullopt;
  const PdfObjectSpan* catalog = table->find(table->catalog);
  if (catalog == nullptr) return std::nullopt;
  const std::string_view pages = referredObject(pdf, *table, objectText(pdf, *catalog), "/Pages");
  const std::string_view page = referredObject(pdf, *table, pages, "/Kids [");
  const std::string_view resources = referredObject(pdf, *table, page, "/Resources");
  const std::size_t fontsAt = resources.find("/Font");
  if (fontsAt == std::string_view::npos) return std::nullopt;
  EmbeddedFont font;
  font.fonts = dictionaryOf(resources.substr(fontsAt));
  std::vector<int> numbers;
  std::vector<bool> composite;
  for (const auto& [name, number] : fontEntries(font.fonts)) {
    const PdfObjectSpan* span = table->find(number);
    if (span == nullptr) return std::nullopt;
    font.names.push_back(name);
    numbers.push_back(number);
    composite.push_back(objectText(pdf, *span).find("/Type0") != std::string_view::npos);
  }
  const std::optional<std::string> content =
      inflated(referredObject(pdf, *table, page, "/Contents"));
  if (!content) return std::nullopt;
  const std::vector<ShownCode> codes = shownCodes(*content, font.names, composite);
  if (codes.size() != drawn.count() || font.names.size() >= EmbeddedFont::kNoFont) {
    return std::nullopt;
  }
  font.fontOf.fill(EmbeddedFont::kNoFont);
  auto code = codes.begin();
  for (std::size_t byte = 0; byte < font.code.size(); ++byte) {
    if (!drawn.test(byte)) continue;
    font.fontOf[byte] = static_cast<std::uint8_t>(code->font);
    font.code[byte] = asLiteral(code->bytes);
    ++code;
  }
  font.objects = fontObjects(pdf, *table, numbers);
  if (font.objects.empty()) return std::nullopt;
  font.firstFree = table->size;
  return font;
}

// The page tree, resources, information and catalog take the first numbers after
// cairo's; each page then takes two, its content and itself.
PdfTextWriter::PdfTextWriter(const EmbeddedFont& font, int fd)
    : font_(font), fd_(fd), next_(font.firstFree + 4) {
  put("%PDF-1.5\n%\xb5\xed\xae\xfb\n");
}

void PdfTextWriter::addPage(const PrintedPage& page) {
  pageContent(page);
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
  content_ = "1 0 0 -1 0 792 cm\nBT\n";
  std::size_t font = font_.names.size();
  for (const PrintedText& text : page.texts) {
    std::string_view bytes = text.bytes;
    while (!bytes.empty() && bytes.back() == ' ') bytes.remove_suffix(1);
    const double width = pdf_sheet::fontWidth(text.pitch, font_.advance);
    for (std::size_t run = 0; run < bytes.size();) {
      const std::size_t runFont = font_.fontOf[static_cast<std::uint8_t>(bytes[run])];
      // A byte the fonts were not made for is left out rather than misdrawn.
      if (runFont == EmbeddedFont::kNoFont) {
        ++run;
        continue;
      }
      if (runFont != font) {
        font = runFont;
        content_ += font_.names[font];
        content_ += " 1 Tf\n";
      }
      appendNumber(content_, width);
      content_ += " 0 0 ";
      appendNumber(content_, -pdf_sheet::kLetterHeight);
      content_ += ' ';
      appendNumber(content_, pdf_sheet::glyphX(text, run));
      content_ += ' ';
      appendNumber(content_, pdf_sheet::baselineY(text));
      content_ += " Tm\n(";
      for (; run < bytes.size() && font_.fontOf[static_cast<std::uint8_t>(bytes[run])] == font;
           ++run) {
        content_ += font_.code[static_cast<std::uint8_t>(bytes[run])];
      }
      content_ += ")Tj\n";
    }
  }
  content_ += "ET\n";
}

void PdfTextWriter::putObject(int number, std::string_view text) {
  if (offsets_.size() <= static_cast<std::size_t>(number)) offsets_.resize(number + 1, 0);
  offsets_[static_cast<std::size_t>(number)] = at_;
  std::string header;
  appendInteger(header, static_cast<std::uint64_t>(number));
  header += " 0 obj\n";
  put(header);
  put(text);
  put("\nendobj\n");
}

void PdfTextWriter::putStream(int number, std::string_view data) {
  uLongf length = compressBound(static_cast<uLong>(data.size()));
  packed_.resize(length);
  if (compress2(reinterpret_cast<Bytef*>(packed_.data()), &length,
                reinterpret_cast<const Bytef*>(data.data()), static_cast<uLong>(data.size()),
                kPacking) != Z_OK) {
    length = 0;
    if (error_ == 0) error_ = ENOMEM;
  }
  packed_.resize(length);
  std::string text = "<< /Length ";
  appendInteger(text, length);
  text += "\n   /Filter /FlateDecode\n>>\nstream\n";
  text += packed_;
  text += "\nendstream";
  putObject(number, text);
}

void PdfTextWriter::put(std::string_view bytes) {
  out_ += bytes;
  at_ += bytes.size();
  if (out_.size() >= kWriteBuffer) flush();
}

void PdfTextWriter::flush() {
  if (error_ == 0 && writeAllTo(fd_, out_) != out_.size()) error_ = errno != 0 ? errno : ENOSPC;
  out_.clear();
}

int PdfTextWriter::finish() {
  for (const EmbeddedFont::Object& object : font_.objects) {
    if (offsets_.size() <= static_cast<std::size_t>(object.number)) {
      offsets_.resize(object.number + 1, 0);
    }
    offsets_[static_cast<std::size_t>(object.number)] = at_;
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
  const std::uint64_t xref = at_;
  std::string table = "xref\n0 " + std::to_string(offsets_.size()) + "\n";
  table += "0000000000 65535 f \n";
  for (std::size_t n = 1; n < offsets_.size(); ++n) {
    char entry[24];
    const char use = offsets_[n] != 0 ? 'n' : 'f';
    std::snprintf(entry, sizeof entry, "%010llu 00000 %c \n",
                  static_cast<unsigned long long>(offsets_[n]), use);
    table += entry;
  }
  table += "trailer\n<< /Size " + std::to_string(offsets_.size()) + "\n   /Root " +
           std::to_string(tree + 3) + " 0 R\n   /Info " + std::to_string(tree + 2) +
           " 0 R\n>>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
  put(table);
  flush();
  return error_;
}

}  // namespace kelbra
