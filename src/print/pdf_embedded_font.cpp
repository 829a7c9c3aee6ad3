/*
 * Takes the fonts out of a small PDF so that other pages can be written with them.
 * readEmbeddedFont goes from the catalog to the first page and its /Font dictionary, inflates the
 * page's content and lists the character codes shown there. It pairs those codes with the drawn
 * bytes purely by position, so the page must show each drawn byte once, in ascending order. Last
 * it gathers the font objects and all they refer to. Anything that does not fit gives no font at
 * all rather than a partial one.
 */
#include "print/pdf_embedded_font.h"

#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <set>

#include "print/pdf_objects.h"

namespace kelbra {

namespace {

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// The object numbers of the references "N 0 R" in text.
std::vector<int> referencesIn(std::string_view text) {
  std::vector<int> numbers;
  for (std::size_t at = text.find(" 0 R"); at != std::string_view::npos;
       at = text.find(" 0 R", at + 1)) {
    // The search lands on the space after the number, so the digits are found by walking back:
    // "/ToUnicode 19 0 R" gives 19. With no digit before the space there is no reference to take.
    std::size_t begin = at;
    while (begin > 0 && isDigit(text[begin - 1])) --begin;
    if (begin == at) continue;
    if (const std::optional<long long> number = numberAt(text, begin)) {
      numbers.push_back(static_cast<int>(*number));
    }
  }
  return numbers;
}

std::optional<std::string> inflated(std::string_view object) {
  const std::string_view data = streamBytes(object);
  if (data.empty()) return std::nullopt;
  z_stream z{};
  if (inflateInit(&z) != Z_OK) return std::nullopt;
  std::string out;
  char buffer[1 << 14];
  // The cast is there because zlib declares its input pointer without const; inflate only reads
  // from it.
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  z.avail_in = static_cast<uInt>(data.size());
  int status = Z_OK;
  // Each round empties one buffer into out, the last one included, since the status is tested only
  // after the append. Input that is cut short or damaged ends the loop with a status other than
  // Z_STREAM_END, and the partial text is then dropped.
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
  // An empty view stands for a missing key or object. readEmbeddedFont needs no check after each
  // step, because an empty resources text has no /Font and is refused there.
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
    // The name keeps its slash, "/f-0-0" in the example, because shownCodes compares it with names
    // read from the content, slash included.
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
    // Characters that are not hex digits, such as line breaks, are skipped: "<00 41>" gives the
    // two bytes 0x00 and 0x41. Without a closing ">" the string runs to the end of the text.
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
        // An octal escape has one to three digits: "\101" gives 65, the letter A.
        for (int digits = 0; digits < 3 && at < text.size() && text[at] >= '0' && text[at] <= '7';
             ++digits) {
          value = value * 8 + (text[at++] - '0');
        }
        // Steps back onto the last digit, as the loop's own ++at would otherwise skip the
        // character after the escape.
        --at;
        bytes += static_cast<char>(value);
      } else {
        constexpr std::string_view kEscaped = "nrtbf", kMeant = "\n\r\t\b\f";
        // The two strings match by position, so n gives a line feed. A character not listed, such
        // as a parenthesis or a backslash, stands for itself.
        const std::size_t which = kEscaped.find(next);
        bytes += which == std::string_view::npos ? next : kMeant[which];
      }
    } else if (c == '(') {
      ++depth;
      bytes += c;
    } else if (c == ')') {
      // Balanced parentheses inside the string belong to it; only a closing one at depth 0 ends
      // it.
      if (depth-- == 0) break;
      bytes += c;
    } else {
      bytes += c;
    }
  }
  // Passes the closing parenthesis. In a string that never closes this leaves at one beyond the
  // size, which the loop in shownCodes takes as the end.
  ++at;
  return bytes;
}

// One character code as raw bytes, with font as an index into the names given to shownCodes.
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
  // An index equal to names.size() means that no known font is selected. A string shown in that
  // state makes the whole result empty.
  std::size_t font = names.size();
  for (std::size_t at = 0; at < content.size();) {
    const char c = content[at];
    if (c == '/') {
      std::size_t end = at + 1;
      while (end < content.size() && content[end] != ' ' && content[end] != '\n') ++end;
      // The font's name comes before its operator, as in "/f-0-0 1 Tf", so the last name seen is
      // kept until Tf picks it up.
      lastName = content.substr(at, end - at);
      at = end;
    } else if (content.substr(at, 3) == "Tf\n" || content.substr(at, 3) == "Tf ") {
      font = std::find(names.begin(), names.end(), lastName) - names.begin();
      at += 2;
    } else if (c == '(' || (c == '<' && content.substr(at, 2) != "<<")) {
      const std::string bytes = stringAt(content, at);
      if (font >= names.size()) return {};
      const std::size_t width = composite[font] ? 2 : 1;
      // One string may hold several codes: four bytes are two codes in a composite font and four
      // in a simple one.
      for (std::size_t i = 0; i + width <= bytes.size(); i += width) {
        codes.push_back({font, bytes.substr(i, width)});
      }
    } else {
      ++at;
    }
  }
  return codes;
}

// Escapes a code for use inside a literal string, without the enclosing parentheses. Byte 0x9c
// becomes "\234", and the two bytes 0x00 0x41 become "\000A". The octal form has three digits
// every time, so a digit that follows cannot be read as part of it.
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
    // An object can be reached by several references, or refer back to an earlier one; taking each
    // number once avoids copies and lets the loop end.
    if (!seen.insert(number).second) continue;
    const PdfObjectSpan* span = table.find(number);
    // One missing object empties the whole result, which readEmbeddedFont takes as failure.
    if (span == nullptr) return {};
    const std::string_view text = objectText(pdf, *span);
    objects.push_back({number, std::string(text)});
    // Only the part before the stream is searched, since compressed data may contain the bytes of
    // a reference by chance.
    for (const int next : referencesIn(splitAtStream(text).head)) todo.push_back(next);
  }
  std::sort(objects.begin(), objects.end(),
            [](const auto& a, const auto& b) { return a.number < b.number; });
  return objects;
}

}  // namespace

std::optional<EmbeddedFont> readEmbeddedFont(std::string_view pdf, const PrintedBytes& drawn) {
  const std::optional<PdfObjectTable> table = readObjectTable(pdf);
  if (!table) return std::nullopt;
  const PdfObjectSpan* catalog = table->find(table->catalog);
  if (catalog == nullptr) return std::nullopt;
  const std::string_view pages = referredObject(pdf, *table, objectText(pdf, *catalog), "/Pages");
  // The bracket is part of the key, so the number read is that of the first page in the list.
  const std::string_view page = referredObject(pdf, *table, pages, "/Kids [");
  const std::string_view resources = referredObject(pdf, *table, page, "/Resources");
  const std::size_t fontsAt = resources.find("/Font");
  if (fontsAt == std::string_view::npos) return std::nullopt;
  EmbeddedFont font;
  font.fonts = dictionaryOf(resources.substr(fontsAt));
  std::vector<int> numbers;
  std::vector<bool> composite;
  // names, numbers and composite grow together, so one index means the same font in all three, in
  // ShownCode and in fontOf.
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
  // Pairing by position works only when there are as many codes as drawn bytes. The font count
  // stays below kNoFont so that no real index is mistaken for that mark.
  if (codes.size() != drawn.count() || font.names.size() >= EmbeddedFont::kNoFont) {
    return std::nullopt;
  }
  font.fontOf.fill(EmbeddedFont::kNoFont);
  auto code = codes.begin();
  // Walks the bytes upwards and moves to the next code only for a drawn one: if just 65 and 66
  // were drawn, the first code goes to 65 and the second to 66.
  for (std::size_t byte = 0; byte < font.code.size(); ++byte) {
    if (!drawn.test(byte)) continue;
    font.fontOf[byte] = static_cast<std::uint8_t>(code->font);
    font.code[byte] = asLiteral(code->bytes);
    ++code;
  }
  font.objects = fontObjects(pdf, *table, numbers);
  if (font.objects.empty()) return std::nullopt;
  // A PDF's /Size is one more than its highest object number, so numbers from here on do not clash
  // with the font objects, which keep theirs.
  font.firstFree = table->size;
  return font;
}

}  // namespace kelbra
