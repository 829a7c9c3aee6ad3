#include "print/pdf_chain.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <optional>
#include <utility>
#include <vector>

namespace kelbra {

namespace {

// One object of the document: its number and where it lies.
struct ObjectSpan {
  int number = 0;
  std::size_t begin = 0;
  std::size_t end = 0;
};

struct Document {
  std::vector<ObjectSpan> objects;  // in the order they lie in the file
  int size = 0;
  int catalog = 0;
  int info = 0;
  int pages = 0;
  int pageCount = 0;
  std::string_view pagesBody;
  std::uint64_t xref = 0;
};

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

std::optional<long long> numberAt(std::string_view text, std::size_t at) {
  while (at < text.size() && (text[at] == ' ' || text[at] == '\n' || text[at] == '\r')) ++at;
  long long value = 0;
  const auto [end, error] = std::from_chars(text.data() + at, text.data() + text.size(), value);
  if (error != std::errc{} || end == text.data() + at) return std::nullopt;
  return value;
}

// The number after `key` in text, as in "/Root 17 0 R"; nullopt without it.
std::optional<long long> numberAfter(std::string_view text, std::string_view key) {
  const std::size_t at = text.find(key);
  if (at == std::string_view::npos) return std::nullopt;
  return numberAt(text, at + key.size());
}

// The object's dictionary: from its first "<<" to the ">>" that closes it.
std::string_view dictionaryOf(std::string_view object) {
  const std::size_t open = object.find("<<");
  if (open == std::string_view::npos) return {};
  int depth = 0;
  for (std::size_t i = open; i + 1 < object.size(); ++i) {
    if (object[i] == '<' && object[i + 1] == '<') {
      ++depth;
      ++i;
    } else if (object[i] == '>' && object[i + 1] == '>') {
      ++i;
      if (--depth == 0) return object.substr(open, i + 1 - open);
    }
  }
  return {};
}

std::string_view objectText(std::string_view pdf, const ObjectSpan& span) {
  return pdf.substr(span.begin, span.end - span.begin);
}

const ObjectSpan* findObject(const Document& document, int number) {
  for (const ObjectSpan& span : document.objects) {
    if (span.number == number) return &span;
  }
  return nullptr;
}

// The cross-reference table at the end: one section "0 N" of N entries.
bool readCrossReferences(std::string_view pdf, Document& document) {
  const std::size_t start = pdf.rfind("startxref");
  const std::optional<long long> xref =
      start == std::string_view::npos ? std::nullopt : numberAt(pdf, start + 9);
  if (!xref || *xref < 0 || static_cast<std::size_t>(*xref) >= pdf.size()) return false;
  document.xref = static_cast<std::uint64_t>(*xref);
  std::string_view table = pdf.substr(document.xref);
  if (!table.starts_with("xref")) return false;
  std::size_t at = table.find('\n');
  const std::optional<long long> first = numberAt(table, at);
  const std::size_t countAt = table.find(' ', at + 1);
  const std::optional<long long> count = numberAt(table, countAt);
  if (!first || *first != 0 || !count || *count < 1) return false;
  at = table.find('\n', countAt) + 1;
  constexpr std::size_t kEntry = 20;
  if (at == 0 || table.size() < at + static_cast<std::size_t>(*count) * kEntry) return false;
  for (long long n = 1; n < *count; ++n) {
    const std::string_view entry = table.substr(at + static_cast<std::size_t>(n) * kEntry, kEntry);
    if (entry[17] != 'n') continue;
    const std::optional<long long> offset = numberAt(entry, 0);
    if (!offset || *offset < 0 || static_cast<std::uint64_t>(*offset) >= document.xref) {
      return false;
    }
    document.objects.push_back({static_cast<int>(n), static_cast<std::size_t>(*offset), 0});
  }
  document.size = static_cast<int>(*count);
  std::sort(document.objects.begin(), document.objects.end(),
            [](const ObjectSpan& a, const ObjectSpan& b) { return a.begin < b.begin; });
  for (std::size_t i = 0; i < document.objects.size(); ++i) {
    document.objects[i].end =
        i + 1 < document.objects.size() ? document.objects[i + 1].begin : document.xref;
  }
  const std::string_view trailer = table.substr(at + static_cast<std::size_t>(*count) * kEntry);
  const std::optional<long long> root = numberAfter(trailer, "/Root");
  const std::optional<long long> info = numberAfter(trailer, "/Info");
  if (!root) return false;
  document.catalog = static_cast<int>(*root);
  document.info = info ? static_cast<int>(*info) : 0;
  return true;
}

bool readPageTree(std::string_view pdf, Document& document) {
  const ObjectSpan* catalog = findObject(document, document.catalog);
  if (catalog == nullptr) return false;
  const std::optional<long long> pages = numberAfter(objectText(pdf, *catalog), "/Pages");
  const ObjectSpan* root = pages ? findObject(document, static_cast<int>(*pages)) : nullptr;
  if (root == nullptr) return false;
  document.pages = static_cast<int>(*pages);
  document.pagesBody = dictionaryOf(objectText(pdf, *root));
  const std::optional<long long> count = numberAfter(document.pagesBody, "/Count");
  if (document.pagesBody.empty() || !count) return false;
  document.pageCount = static_cast<int>(*count);
  return true;
}

std::optional<Document> readDocument(std::string_view pdf) {
  Document document;
  if (!pdf.starts_with("%PDF-") || !readCrossReferences(pdf, document) ||
      !readPageTree(pdf, document)) {
    return std::nullopt;
  }
  return document;
}

// Text with every reference "N 0 R" moved up by shift.
std::string renumbered(std::string_view text, int shift) {
  std::string out;
  out.reserve(text.size() + 16);
  std::size_t i = 0;
  while (i < text.size()) {
    const bool startsNumber = isDigit(text[i]) && (i == 0 || !isDigit(text[i - 1]));
    if (!startsNumber) {
      out += text[i++];
      continue;
    }
    std::size_t end = i;
    while (end < text.size() && isDigit(text[end])) ++end;
    if (text.substr(end, 4) == " 0 R" && (end + 4 == text.size() || !isDigit(text[end + 4]))) {
      out += std::to_string(std::stoll(std::string(text.substr(i, end - i))) + shift);
    } else {
      out += text.substr(i, end - i);
    }
    i = end;
  }
  return out;
}

// "<< /Type /Pages" becomes "<< /Parent P 0 R /Type /Pages".
std::string withParent(std::string_view dictionary, int parent) {
  std::string out(dictionary.substr(0, 2));
  out += " /Parent " + std::to_string(parent) + " 0 R";
  out += dictionary.substr(2);
  return out;
}

// Writes the pieces and counts their bytes, to know each object's offset.
class CountingWriter {
 public:
  CountingWriter(const std::function<bool(std::string_view)>& write, std::uint64_t at)
      : write_(write), at_(at) {}
  bool put(std::string_view bytes) {
    at_ += bytes.size();
    return write_(bytes);
  }
  std::uint64_t at() const { return at_; }

 private:
  const std::function<bool(std::string_view)>& write_;
  std::uint64_t at_;
};

struct Placed {
  int number;
  std::uint64_t offset;
};

// One object of the document under its new number: the dictionary renumbered, a
// stream's bytes as they are.
// A parent of 0 is none.
bool putObject(CountingWriter& out, std::string_view object, int shift, int number, int parent) {
  const std::size_t header = object.find("obj");
  if (header == std::string_view::npos) return false;
  std::string_view body = object.substr(header + 3);
  std::string_view data;
  if (const std::size_t stream = body.find(">>\nstream\n"); stream != std::string_view::npos) {
    data = body.substr(stream + 2);
    body = body.substr(0, stream + 2);
  }
  std::string text = std::to_string(number) + " 0 obj";
  if (parent != 0) {
    const std::string_view dictionary = dictionaryOf(body);
    const std::size_t at = body.find(dictionary);
    text += renumbered(body.substr(0, at), shift);
    text += withParent(renumbered(dictionary, shift), parent);
    text += renumbered(body.substr(at + dictionary.size()), shift);
  } else {
    text += renumbered(body, shift);
  }
  return out.put(text) && out.put(data);
}

std::string crossReferences(std::vector<Placed> placed) {
  std::sort(placed.begin(), placed.end(),
            [](const Placed& a, const Placed& b) { return a.number < b.number; });
  std::string out = "xref\n";
  for (std::size_t first = 0; first < placed.size();) {
    std::size_t last = first;
    while (last + 1 < placed.size() && placed[last + 1].number == placed[last].number + 1) ++last;
    out += std::to_string(placed[first].number) + " " + std::to_string(last - first + 1) + "\n";
    for (std::size_t i = first; i <= last; ++i) {
      char entry[24];
      std::snprintf(entry, sizeof entry, "%010llu 00000 n \n",
                    static_cast<unsigned long long>(placed[i].offset));
      out += entry;
    }
    first = last + 1;
  }
  return out;
}

bool startChain(PdfChainEnd& end, std::string_view pdf, const Document& document,
                const std::function<bool(std::string_view)>& write) {
  if (!write(pdf)) return false;
  end = {pdf.size(),
         document.size,
         document.catalog,
         document.pages,
         std::string(document.pagesBody),
         document.pageCount,
         document.info,
         document.xref};
  return true;
}

}  // namespace

bool appendPdf(PdfChainEnd& end, std::string_view pdf,
               const std::function<bool(std::string_view)>& write) {
  const std::optional<Document> document = readDocument(pdf);
  if (!document) return false;
  if (end.length == 0) return startChain(end, pdf, *document, write);

  const int shift = end.size - 1;
  const int root = end.size + document->size - 1;  // the new root of the page tree
  CountingWriter out(write, end.length);
  std::vector<Placed> placed;
  if (!out.put("\n")) return false;
  for (const ObjectSpan& span : document->objects) {
    placed.push_back({span.number + shift, out.at()});
    const int parent = span.number == document->pages ? root : 0;
    if (!putObject(out, objectText(pdf, span), shift, span.number + shift, parent)) return false;
  }
  // The file's page tree and the document's under one root, in that order.
  const int pageCount = end.pageCount + document->pageCount;
  const std::string rootBody = "<< /Type /Pages\n   /Kids [ " + std::to_string(end.pages) +
                               " 0 R " + std::to_string(document->pages + shift) +
                               " 0 R ]\n   /Count " + std::to_string(pageCount) + "\n>>";
  placed.push_back({end.pages, out.at()});
  if (!out.put(std::to_string(end.pages) + " 0 obj\n" + withParent(end.pagesBody, root) +
               "\nendobj\n")) {
    return false;
  }
  placed.push_back({root, out.at()});
  if (!out.put(std::to_string(root) + " 0 obj\n" + rootBody + "\nendobj\n")) return false;
  placed.push_back({end.catalog, out.at()});
  if (!out.put(std::to_string(end.catalog) + " 0 obj\n<< /Type /Catalog\n   /Pages " +
               std::to_string(root) + " 0 R\n>>\nendobj\n")) {
    return false;
  }
  const std::uint64_t xref = out.at();
  std::string trailer = crossReferences(std::move(placed));
  trailer += "trailer\n<< /Size " + std::to_string(root + 1) + "\n   /Root " +
             std::to_string(end.catalog) + " 0 R\n";
  if (end.info != 0) trailer += "   /Info " + std::to_string(end.info) + " 0 R\n";
  trailer += "   /Prev " + std::to_string(end.xref) + "\n>>\nstartxref\n" + std::to_string(xref) +
             "\n%%EOF\n";
  if (!out.put(trailer)) return false;
  end.length = out.at();
  end.size = root + 1;
  end.pages = root;
  end.pagesBody = rootBody;
  end.pageCount = pageCount;
  end.xref = xref;
  return true;
}

}  // namespace kelbra
