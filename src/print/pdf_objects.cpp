/*
 * Finds the objects of a PDF held in memory and cuts them into dictionary and stream.
 * readObjectTable starts from the end of the bytes: startxref leads to the cross-reference
 * section, whose entries tell where objects begin, and the trailer after it names the catalog. The
 * other functions work on pieces of such text. The views returned point into the caller's bytes,
 * which must outlive them.
 */
#include "print/pdf_objects.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

namespace kelbra {

// A scan from the front, since readObjectTable sorts the objects by position and not by number.
const PdfObjectSpan* PdfObjectTable::find(int number) const {
  for (const PdfObjectSpan& span : objects) {
    if (span.number == number) return &span;
  }
  return nullptr;
}

// An `at` past the end, npos included, gives nullopt, so a failed find() may be passed straight
// in. Reading stops at the first character that is no digit: " 17 0 R" gives 17.
std::optional<long long> numberAt(std::string_view text, std::size_t at) {
  while (at < text.size() && (text[at] == ' ' || text[at] == '\n' || text[at] == '\r')) ++at;
  if (at >= text.size()) return std::nullopt;
  long long value = 0;
  const auto [end, error] = std::from_chars(text.data() + at, text.data() + text.size(), value);
  if (error != std::errc{} || end == text.data() + at) return std::nullopt;
  return value;
}

std::optional<long long> numberAfter(std::string_view text, std::string_view key) {
  const std::size_t at = text.find(key);
  if (at == std::string_view::npos) return std::nullopt;
  return numberAt(text, at + key.size());
}

namespace {

// The brackets belong to the key, so that the word "stream" alone is not taken for the start of
// one.
constexpr std::string_view kStreamStart = ">>\nstream\n";

}  // namespace

PdfObjectParts splitAtStream(std::string_view object) {
  const std::size_t at = object.find(kStreamStart);
  if (at == std::string_view::npos) return {object, {}};
  // The 2 keeps ">>" in the head; head and stream joined give the object back unchanged.
  return {object.substr(0, at + 2), object.substr(at + 2)};
}

std::string_view streamBytes(std::string_view object) {
  const std::size_t at = object.find(kStreamStart);
  return at == std::string_view::npos ? std::string_view{}
                                      : object.substr(at + kStreamStart.size());
}

void appendCrossReference(std::string& out, std::uint64_t offset, bool used) {
  char entry[24];
  std::snprintf(entry, sizeof entry, "%010llu 00000 %c \n", static_cast<unsigned long long>(offset),
                used ? 'n' : 'f');
  out += entry;
}

std::string_view dictionaryOf(std::string_view text) {
  const std::size_t open = text.find("<<");
  if (open == std::string_view::npos) return {};
  int depth = 0;
  for (std::size_t i = open; i + 1 < text.size(); ++i) {
    if (text[i] == '<' && text[i + 1] == '<') {
      ++depth;
      // Steps over the pair's second bracket, so that ">>>>" closes two levels, not three.
      ++i;
    } else if (text[i] == '>' && text[i + 1] == '>') {
      ++i;
      if (--depth == 0) return text.substr(open, i + 1 - open);
    }
  }
  return {};
}

std::string_view objectText(std::string_view pdf, const PdfObjectSpan& span) {
  return pdf.substr(span.begin, span.end - span.begin);
}

std::optional<PdfObjectTable> readObjectTable(std::string_view pdf) {
  PdfObjectTable table;
  const std::size_t start = pdf.rfind("startxref");
  const std::optional<long long> xref =
      start == std::string_view::npos ? std::nullopt : numberAt(pdf, start + 9);
  if (!xref || *xref < 0 || static_cast<std::size_t>(*xref) >= pdf.size()) return std::nullopt;
  table.xref = static_cast<std::uint64_t>(*xref);
  const std::string_view section = pdf.substr(table.xref);
  if (!section.starts_with("xref")) return std::nullopt;
  std::size_t at = section.find('\n');
  const std::optional<long long> first = numberAt(section, at);
  const std::size_t countAt = section.find(' ', at + 1);
  const std::optional<long long> count = numberAt(section, countAt);
  if (!first || *first != 0 || !count || *count < 1) return std::nullopt;
  // Without a line end find() gives npos, which the + 1 turns into the 0 tested below.
  at = section.find('\n', countAt) + 1;
  constexpr std::size_t kEntry = 20;
  if (at == 0 || section.size() < at + static_cast<std::size_t>(*count) * kEntry) {
    return std::nullopt;
  }
  for (long long n = 1; n < *count; ++n) {
    const std::string_view entry =
        section.substr(at + static_cast<std::size_t>(n) * kEntry, kEntry);
    // Ten digits, a blank, five digits and a blank stand before the letter, which puts it at index
    // 17.
    if (entry[17] != 'n') continue;
    const std::optional<long long> offset = numberAt(entry, 0);
    // Objects must lie before the table, because its start closes the span of the last one.
    if (!offset || *offset < 0 || static_cast<std::uint64_t>(*offset) >= table.xref) {
      return std::nullopt;
    }
    table.objects.push_back({static_cast<int>(n), static_cast<std::size_t>(*offset), 0});
  }
  table.size = static_cast<int>(*count);
  // Entries hold no lengths, so each object is taken to reach to the next: with objects at 15 and
  // 300 and the table at 900, the spans are 15 to 300 and 300 to 900.
  std::sort(table.objects.begin(), table.objects.end(),
            [](const PdfObjectSpan& a, const PdfObjectSpan& b) { return a.begin < b.begin; });
  for (std::size_t i = 0; i < table.objects.size(); ++i) {
    table.objects[i].end = i + 1 < table.objects.size() ? table.objects[i + 1].begin : table.xref;
  }
  const std::string_view trailer = section.substr(at + static_cast<std::size_t>(*count) * kEntry);
  const std::optional<long long> root = numberAfter(trailer, "/Root");
  const std::optional<long long> info = numberAfter(trailer, "/Info");
  if (!root) return std::nullopt;
  table.catalog = static_cast<int>(*root);
  // 0 can stand for no information object, as number 0 heads the free list.
  table.info = info ? static_cast<int>(*info) : 0;
  return table;
}

}  // namespace kelbra
