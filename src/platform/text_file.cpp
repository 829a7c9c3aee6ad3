#include "platform/text_file.h"

#include <algorithm>
#include <string>

#include "platform/failure.h"
#include "platform/host_path.h"
#include "platform/long_output.h"

namespace kelbra {

namespace {
constexpr std::uint8_t kLineEnd[] = {'\r', '\n'};

std::span<const std::uint8_t> bytesOf(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}
}  // namespace

TextFile::TextFile(std::string_view dosName, std::span<const FileIdentity> untouchable) {
  if (dosName.empty()) throw Failure(kBadFileName);
  // Cutting an earlier file to nothing first would cost more than the whole chart
  // of a small tree, and makes ext4 write all of the new file out at its close.
  file_ = FileHandle(hostPath(dosName), FileHandle::Mode::Overwrite, untouchable);
  earlierLength_ = file_.size();
  buffer_ = std::make_unique<PendingBlock>(kFirstOutputBlock, 0);
  buffer_->attach(file_.descriptor());
  trusted_ = file_.room(0);
}

TextFile::~TextFile() {
  try {
    close();
  } catch (const Failure&) {
    // What the disk took stays written.
  }
}

void TextFile::writeLine(std::string_view text) {
  writeLine(text, {});
}

void TextFile::writeLine(std::string_view first, std::string_view second) {
  const std::size_t length = first.size() + second.size() + sizeof kLineEnd;
  const auto fits = [&] { return buffer_->fits(length) && buffer_->size() + length <= trusted_; };
  if (!fits()) flush();
  if (fits()) {
    buffer_->append(bytesOf(first), bytesOf(second), kLineEnd);
    return;
  }
  std::string line(first);
  line.append(second);
  line.append("\r\n");
  writeThrough(bytesOf(line));
}

// The line alone, at once: whether the disk takes it shows now, at its own step.
void TextFile::writeThrough(std::span<const std::uint8_t> line) {
  const std::uint64_t end = buffer_->offset();
  std::size_t written = 0;
  try {
    file_.writeAt(end, line, &written);
  } catch (const Failure&) {
    if (written > 0 || earlierLength_ > end) file_.truncate(end);
    throw;
  }
  buffer_->restartAt(end + line.size());
}

void TextFile::flush() {
  if (!file_.isOpen()) return;
  const std::uint64_t offset = buffer_->offset();
  const std::span<const std::uint8_t> bytes = buffer_->bytes();
  if (!bytes.empty()) {
    std::size_t written = 0;
    try {
      file_.writeAt(offset, bytes, &written);
    } catch (const Failure&) {
      keepWholeLinesOf(bytes, written);
      throw;
    }
    buffer_->restartAt(offset + bytes.size());
  }
  if (buffer_->capacity() < kLongOutputBlock && buffer_->offset() >= kLongOutput) takeLongBuffer();
  trusted_ = file_.room(buffer_->offset());
}

// Swapped while both are empty at the same offset: a signal meanwhile finds the
// file ending there whichever of them it reaches.
void TextFile::takeLongBuffer() {
  auto longer = std::make_unique<PendingBlock>(kLongOutputBlock, 0);
  longer->restartAt(buffer_->offset());
  longer->attach(file_.descriptor());
  buffer_->attach(-1);
  buffer_ = std::move(longer);
}

// The disk took only part of the buffer: the file is cut back to its last whole line.
void TextFile::keepWholeLinesOf(std::span<const std::uint8_t> bytes, std::size_t written) {
  const auto taken = bytes.first(written);
  const auto lastEnd = std::find(taken.rbegin(), taken.rend(), '\n');
  const std::size_t whole = static_cast<std::size_t>(taken.rend() - lastEnd);
  const std::uint64_t end = buffer_->offset() + whole;
  buffer_->restartAt(end);
  file_.truncate(end);
}

// What a longer earlier file held beyond the new end goes.
void TextFile::cutEarlierBytesAfter(std::uint64_t end) {
  if (earlierLength_ <= end) return;
  try {
    file_.truncate(end);
  } catch (const Failure&) {
    buffer_->attach(-1);
    file_.close();
    throw;
  }
  earlierLength_ = end;
}

void TextFile::close() {
  if (!file_.isOpen()) return;
  try {
    flush();
  } catch (const Failure&) {
    buffer_->attach(-1);
    file_.close();
    throw;
  }
  cutEarlierBytesAfter(buffer_->offset());
  buffer_->attach(-1);
  const bool removed = file_.isRemoved();
  file_.close();
  if (removed) throw Failure(kPathNotFound);
}

}  // namespace kelbra
