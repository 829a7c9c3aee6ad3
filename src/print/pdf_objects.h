#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelbra {

// The objects of a PDF written whole, with one cross-reference table, as the
// drawing module writes it: where each lies, and what the trailer names.

struct PdfObjectSpan {
  int number = 0;
  std::size_t begin = 0;
  std::size_t end = 0;
};

struct PdfObjectTable {
  std::vector<PdfObjectSpan> objects;  // in the order they lie in the file
  int size = 0;                        // as the trailer's /Size says
  int catalog = 0;
  int info = 0;
  std::uint64_t xref = 0;  // where the cross-reference table starts

  const PdfObjectSpan* find(int number) const;
};

// The table of the PDF's one cross-reference section "0 N"; nullopt when there is
// none such or it points outside the file.
std::optional<PdfObjectTable> readObjectTable(std::string_view pdf);

std::string_view objectText(std::string_view pdf, const PdfObjectSpan& span);

// The number after `key` in text, as in "/Root 17 0 R"; nullopt without it.
std::optional<long long> numberAfter(std::string_view text, std::string_view key);

// The number at `at`, after any blanks and line ends; nullopt without one.
std::optional<long long> numberAt(std::string_view text, std::size_t at);

// An object's text split where its stream begins, just after its dictionary's
// ">>": `head` is all before, `stream` the line "stream", the stream's bytes and
// what follows them; `stream` is empty for an object without one.
struct PdfObjectParts {
  std::string_view head;
  std::string_view stream;
};
PdfObjectParts splitAtStream(std::string_view object);

// The bytes of an object's stream and what follows them; empty without a stream.
std::string_view streamBytes(std::string_view object);

// Appends one 20-byte entry of a cross-reference section: the object at `offset`,
// or a free number.
void appendCrossReference(std::string& out, std::uint64_t offset, bool used);

// The dictionary that starts at the first "<<" of text, to the ">>" that closes it;
// empty without one.
std::string_view dictionaryOf(std::string_view text);

}  // namespace kelbra
