/*
 * Keeps printed pages in the order they were added and plays them back to a visitor. Each page is
 * packed to the end of held_, and once that reaches the spill size the whole buffer moves to the
 * scratch file, where spooled_ counts the valid bytes. Playback unpacks the file first and then
 * held_. Only whole pages are ever moved, so the file's valid part ends on a page boundary.
 */
#include "print/page_spool.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <utility>

#include "platform/descriptor_io.h"

namespace kelbra {

namespace {

constexpr std::size_t kSpillSize = 1 << 20;
// Line, x, pitch and length ahead of the characters: 4 + 8 + 8 + 4 = 24 bytes. A page with one
// text of 5 characters thus takes 4 + 24 + 5 = 33. appendPage and readPage must agree on this
// order.
constexpr std::size_t kTextHeader = 2 * sizeof(std::uint32_t) + 2 * sizeof(double);

// The file lives only as long as this process and is read back by it alone, so
// its numbers are in the machine's own byte order.
void appendNumber(std::string& out, std::uint32_t number) {
  char bytes[sizeof number];
  std::memcpy(bytes, &number, sizeof number);
  out.append(bytes, sizeof number);
}

void appendPosition(std::string& out, double position) {
  char bytes[sizeof position];
  std::memcpy(bytes, &position, sizeof position);
  out.append(bytes, sizeof position);
}

std::uint32_t numberAt(std::string_view bytes, std::size_t offset) {
  std::uint32_t number = 0;
  // Copied because texts of any length leave the numbers unaligned; the caller has checked that
  // the bytes are there.
  std::memcpy(&number, bytes.data() + offset, sizeof number);
  return number;
}

double positionAt(std::string_view bytes, std::size_t offset) {
  double position = 0;
  std::memcpy(&position, bytes.data() + offset, sizeof position);
  return position;
}

void appendPage(std::string& out, const PrintedPage& page) {
  appendNumber(out, static_cast<std::uint32_t>(page.texts.size()));
  for (const PrintedText& text : page.texts) {
    appendNumber(out, static_cast<std::uint32_t>(text.line));
    appendPosition(out, text.x);
    appendPosition(out, text.pitch);
    appendNumber(out, static_cast<std::uint32_t>(text.bytes.size()));
    out += text.bytes;
  }
}

// Reads one whole page from the front of bytes; 0 when bytes end before it does.
std::size_t readPage(std::string_view bytes, PrintedPage& page) {
  if (bytes.size() < sizeof(std::uint32_t)) return 0;
  const std::uint32_t count = numberAt(bytes, 0);
  std::size_t offset = sizeof(std::uint32_t);
  page.texts.clear();
  for (std::uint32_t i = 0; i < count; ++i) {
    // offset never passes the size, so the subtraction cannot wrap.
    if (bytes.size() - offset < kTextHeader) return 0;
    PrintedText text;
    text.line = static_cast<int>(numberAt(bytes, offset));
    text.x = positionAt(bytes, offset + 4);
    text.pitch = positionAt(bytes, offset + 4 + sizeof(double));
    const std::size_t length = numberAt(bytes, offset + 4 + 2 * sizeof(double));
    offset += kTextHeader;
    if (bytes.size() - offset < length) return 0;
    text.bytes.assign(bytes.substr(offset, length));
    offset += length;
    page.texts.push_back(std::move(text));
  }
  return offset;
}

// Visits the whole pages at the front of bytes; returns how many bytes they took.
std::size_t visitPages(std::string_view bytes,
                       const std::function<void(const PrintedPage&)>& visit) {
  PrintedPage page;
  std::size_t done = 0;
  // Even a page without texts takes 4 bytes, so 0 can only mean a cut page or the end.
  while (const std::size_t length = readPage(bytes.substr(done), page)) {
    visit(page);
    done += length;
  }
  return done;
}

}  // namespace

PageSpool::PageSpool() : fd_(openScratchFile()) {}

PageSpool::~PageSpool() {
  if (fd_ >= 0) ::close(fd_);
}

void PageSpool::add(const PrintedPage& page) {
  appendPage(held_, page);
  addPrintedBytes(page, printed_);
  ++pages_;
  if (held_.size() >= kSpillSize) spill();
}

void PageSpool::clear() {
  held_.clear();
  pages_ = 0;
  printed_.reset();
  if (spooled_ > 0 && fd_ >= 0) (void)::ftruncate(fd_, 0);
  // Reset even if the truncation failed: reading stops at spooled_ and the next spill overwrites
  // from 0.
  spooled_ = 0;
}

void PageSpool::spill() {
  // After a short write both held_ and spooled_ stand, so the next add tries again at the same
  // offset, over the partial bytes.
  if (fd_ < 0 || writeAllAt(fd_, held_, spooled_) != held_.size()) return;
  spooled_ += held_.size();
  held_.clear();
}

bool PageSpool::forEach(const std::function<void(const PrintedPage&)>& visit) {
  std::string chunk;
  std::size_t offset = 0;
  while (offset < spooled_) {
    const std::size_t kept = chunk.size();
    // The kept bytes are the start of a page cut by the previous read; the new ones complete it.
    chunk.resize(kept + std::min(kSpillSize, spooled_ - offset));
    const ssize_t n =
        ::pread(fd_, chunk.data() + kept, chunk.size() - kept, static_cast<off_t>(offset));
    if (n < 0 && errno == EINTR) {
      chunk.resize(kept);
      continue;
    }
    // Pages visited before the failure are not taken back.
    if (n <= 0) return false;
    chunk.resize(kept + static_cast<std::size_t>(n));
    offset += static_cast<std::size_t>(n);
    chunk.erase(0, visitPages(chunk, visit));
  }
  chunk += held_;
  visitPages(chunk, visit);
  return true;
}

}  // namespace kelbra
