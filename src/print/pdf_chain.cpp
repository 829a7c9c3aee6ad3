/*
 * Joins whole PDFs into one growing file by means of incremental updates. appendPdf reads the new
 * document's object table and page tree; the first document goes out as it is, a later one has its
 * objects copied under shifted numbers, followed by a new page-tree root, the catalog, and a
 * cross-reference section linked to the previous one. CountingWriter follows the file offset,
 * which is noted in a Placed just before each object is written. PdfChainEnd carries what the next
 * update needs from call to call, so it must be the one left by the last successful call for the
 * same file.
 */
#include "print/pdf_chain.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "print/pdf_objects.h"

namespace kelbra {

namespace {

// What appendPdf needs from one parsed PDF. pagesBody is a view, so the bytes it looks into must
// outlive it; startChain copies it into a string for the chain.
struct Document {
  PdfObjectTable table;
  int pages = 0;
  int pageCount = 0;
  std::string_view pagesBody;
};

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// Goes from the trailer's catalog to /Pages and on to the root of the page tree. It fails when
// either object is absent or the root has no dictionary or no /Count, so later code can rely on
// pagesBody not being empty.
bool readPageTree(std::string_view pdf, Document& document) {
  const PdfObjectSpan* catalog = document.table.find(document.table.catalog);
  if (catalog == nullptr) return false;
  const std::optional<long long> pages = numberAfter(objectText(pdf, *catalog), "/Pages");
  const PdfObjectSpan* root = pages ? document.table.find(static_cast<int>(*pages)) : nullptr;
  if (root == nullptr) return false;
  document.pages = static_cast<int>(*pages);
  document.pagesBody = dictionaryOf(objectText(pdf, *root));
  const std::optional<long long> count = numberAfter(document.pagesBody, "/Count");
  if (document.pagesBody.empty() || !count) return false;
  document.pageCount = static_cast<int>(*count);
  return true;
}

std::optional<Document> readDocument(std::string_view pdf) {
  if (!pdf.starts_with("%PDF-")) return std::nullopt;
  std::optional<PdfObjectTable> table = readObjectTable(pdf);
  if (!table) return std::nullopt;
  Document document{std::move(*table), 0, 0, {}};
  if (!readPageTree(pdf, document)) return std::nullopt;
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
    // A run of digits counts as a reference only with " 0 R" after it: with a shift of 9, "/Kids [
    // 3 0 R ]" becomes "/Kids [ 12 0 R ]", while "/Count 3" keeps its 3.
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
  // Counting starts at the file's present length, because cross-reference offsets run from the
  // start of the file. The write function is held by reference and must outlive the writer.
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
  // The data is split off first because stream bytes that happen to look like a reference must not
  // be renumbered.
  const auto [body, data] = splitAtStream(object.substr(header + 3));
  std::string text = std::to_string(number) + " 0 obj";
  if (parent != 0) {
    const std::string_view dictionary = dictionaryOf(body);
    const std::size_t at = body.find(dictionary);
    text += renumbered(body.substr(0, at), shift);
    // The parent is already a number of the combined file, so it goes in after the renumbering;
    // put in before, it would be shifted too.
    text += withParent(renumbered(dictionary, shift), parent);
    text += renumbered(body.substr(at + dictionary.size()), shift);
  } else {
    text += renumbered(body, shift);
  }
  return out.put(text) && out.put(data);
}

// Takes the list by value to sort it, then writes one subsection for each run of consecutive
// numbers: 2, 5, 10, 11, 12 give the headings "2 1", "5 1" and "10 3".
std::string crossReferences(std::vector<Placed> placed) {
  std::sort(placed.begin(), placed.end(),
            [](const Placed& a, const Placed& b) { return a.number < b.number; });
  std::string out = "xref\n";
  for (std::size_t first = 0; first < placed.size();) {
    std::size_t last = first;
    while (last + 1 < placed.size() && placed[last + 1].number == placed[last].number + 1) ++last;
    out += std::to_string(placed[first].number) + " " + std::to_string(last - first + 1) + "\n";
    for (std::size_t i = first; i <= last; ++i) {
      appendCrossReference(out, placed[i].offset, true);
    }
    first = last + 1;
  }
  return out;
}

bool startChain(PdfChainEnd& end, std::string_view pdf, const Document& document,
                const std::function<bool(std::string_view)>& write) {
  if (!write(pdf)) return false;
  // The first document starts at offset 0, so its object numbers and its cross-reference offset
  // hold for the file unchanged.
  end = {pdf.size(),
         document.table.size,
         document.table.catalog,
         document.pages,
         std::string(document.pagesBody),
         document.pageCount,
         document.table.info,
         document.table.xref};
  return true;
}

}  // namespace

// When a write fails part of the way through an update, earlier pieces may already be in the file
// past end.length, while end still describes the file before them.
bool appendPdf(PdfChainEnd& end, std::string_view pdf,
               const std::function<bool(std::string_view)>& write) {
  const std::optional<Document> document = readDocument(pdf);
  if (!document) return false;
  if (end.length == 0) return startChain(end, pdf, *document, write);

  // With an end.size of 10 and a document of size 8, shift is 9: objects 1 to 7 become 10 to 16,
  // the new root is 17 and the new size 18.
  const int shift = end.size - 1;
  const int root = end.size + document->table.size - 1;  // the new root of the page tree
  CountingWriter out(write, end.length);
  std::vector<Placed> placed;
  if (!out.put("\n")) return false;
  for (const PdfObjectSpan& span : document->table.objects) {
    placed.push_back({span.number + shift, out.at()});
    const int parent = span.number == document->pages ? root : 0;
    if (!putObject(out, objectText(pdf, span), shift, span.number + shift, parent)) return false;
  }
  // The file's page tree and the document's under one root, in that order.
  const int pageCount = end.pageCount + document->pageCount;
  const std::string rootBody = "<< /Type /Pages\n   /Kids [ " + std::to_string(end.pages) +
                               " 0 R " + std::to_string(document->pages + shift) +
                               " 0 R ]\n   /Count " + std::to_string(pageCount) + "\n>>";
  // The old root is written again under its own number, and the newer cross-reference entry takes
  // the place of the earlier one. Its body already uses the file's numbers, so it is not
  // renumbered.
  placed.push_back({end.pages, out.at()});
  if (!out.put(std::to_string(end.pages) + " 0 obj\n" + withParent(end.pagesBody, root) +
               "\nendobj\n")) {
    return false;
  }
  placed.push_back({root, out.at()});
  if (!out.put(std::to_string(root) + " 0 obj\n" + rootBody + "\nendobj\n")) return false;
  // The catalog also keeps its number, so /Root stays the same while /Pages moves to the new root.
  placed.push_back({end.catalog, out.at()});
  if (!out.put(std::to_string(end.catalog) + " 0 obj\n<< /Type /Catalog\n   /Pages " +
               std::to_string(root) + " 0 R\n>>\nendobj\n")) {
    return false;
  }
  // Taken before the section is written, as startxref and the next update's /Prev both need the
  // place where it begins.
  const std::uint64_t xref = out.at();
  std::string trailer = crossReferences(std::move(placed));
  trailer += "trailer\n<< /Size " + std::to_string(root + 1) + "\n   /Root " +
             std::to_string(end.catalog) + " 0 R\n";
  if (end.info != 0) trailer += "   /Info " + std::to_string(end.info) + " 0 R\n";
  trailer += "   /Prev " + std::to_string(end.xref) + "\n>>\nstartxref\n" + std::to_string(xref) +
             "\n%%EOF\n";
  if (!out.put(trailer)) return false;
  // Every write has succeeded by now, so end may change. rootBody is kept without a parent for the
  // next call to add one; the page tree thus gets one level deeper with each update.
  end.length = out.at();
  end.size = root + 1;
  end.pages = root;
  end.pagesBody = rootBody;
  end.pageCount = pageCount;
  end.xref = xref;
  return true;
}

}  // namespace kelbra
