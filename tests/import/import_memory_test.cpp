// The importer's memory grows with the persons and families, not with the lines:
// its peak allocation, counted by the test binary's operator new, on a file of
// many short lines.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "import/gedcom_import.h"

// The sanitizers keep their own operator new, which finds more than a count would.
#if !defined(__SANITIZE_ADDRESS__)

namespace {

// Each block carries its size in front, so that delete can count it off.
constexpr std::size_t kHeader = alignof(std::max_align_t);
std::atomic<std::size_t> allocated{0};
std::atomic<std::size_t> peak{0};

void* counted(std::size_t size) {
  void* block = std::malloc(size + kHeader);
  if (block == nullptr) throw std::bad_alloc();
  *static_cast<std::size_t*>(block) = size;
  const std::size_t now = allocated.fetch_add(size) + size;
  std::size_t seen = peak.load();
  while (now > seen && !peak.compare_exchange_weak(seen, now)) {
  }
  return static_cast<char*>(block) + kHeader;
}

void uncounted(void* pointer) {
  if (pointer == nullptr) return;
  void* block = static_cast<char*>(pointer) - kHeader;
  allocated.fetch_sub(*static_cast<std::size_t*>(block));
  std::free(block);
}

}  // namespace

void* operator new(std::size_t size) {
  return counted(size);
}
void* operator new[](std::size_t size) {
  return counted(size);
}
void operator delete(void* pointer) noexcept {
  uncounted(pointer);
}
void operator delete[](void* pointer) noexcept {
  uncounted(pointer);
}
void operator delete(void* pointer, std::size_t) noexcept {
  uncounted(pointer);
}
void operator delete[](void* pointer, std::size_t) noexcept {
  uncounted(pointer);
}

namespace kelbra::import {
namespace {

// 20 MB: persons of a name and 150 pairs of short custom lines each.
std::string shortLines() {
  std::string text = "0 HEAD\n1 CHAR UTF-8\n";
  std::string lines;
  for (int i = 0; i < 150; ++i) lines += "1 _X 1\n2 _Y 2\n";
  for (int i = 1; text.size() < 20 * 1000 * 1000; ++i) {
    text += "0 @I" + std::to_string(i) + "@ INDI\n1 NAME A" + std::to_string(i) + " /B/\n";
    text += lines;
  }
  return text + "0 TRLR\n";
}

// Valid UTF-8 is read where it lies; a file with a byte that is not (read as
// Windows-1252) is decoded into one copy. Either stays under twice the file.
TEST(ImportMemory, TwentyMegabytesOfShortLinesNeedLessThanTwiceTheirSize) {
  for (const bool decoded : {false, true}) {
    SCOPED_TRACE(decoded ? "a byte to decode" : "valid UTF-8");
    std::string text = shortLines();
    if (decoded) text.insert(text.find("NAME A") + 6, "\xE9");
    const std::size_t before = allocated.load();
    peak.store(before);
    const ImportResult result = importGedcom(text);
    const std::size_t most = peak.load() - before;
    EXPECT_GT(result.database.individuals.size(), 9000u);
    // What the records take is small beside the file. Held line by line, the
    // lines alone took over ten times the file.
    EXPECT_LT(most, 2 * text.size()) << most / 1000000 << " MB at the most";
    if (decoded) {
      EXPECT_GT(most, text.size() / 2) << "the count misses the text's copy";
    }
  }
}

}  // namespace
}  // namespace kelbra::import

#else

TEST(ImportMemory, TwentyMegabytesOfShortLinesNeedLessThanTwiceTheirSize) {
  GTEST_SKIP() << "the sanitizer build keeps its own operator new and counts no allocations";
}

#endif
