#include "platform/text_file.h"

#include "platform/failure.h"
#include "platform/host_path.h"

namespace kelbra {

namespace {
constexpr std::size_t kFlushAt = 64 * 1024;

std::span<const std::uint8_t> bytesOf(const std::string& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}
}  // namespace

TextFile::TextFile(std::string_view dosName) {
  if (dosName.empty()) throw Failure(kBadFileName);
  file_ = FileHandle(hostPath(dosName), FileHandle::Mode::Truncate);
  buffer_.reserve(kFlushAt + 256);
}

TextFile::~TextFile() {
  try {
    close();
  } catch (const Failure&) {
    // What the disk took stays written.
  }
}

void TextFile::writeLine(std::string_view line) {
  buffer_.append(line);
  buffer_.append("\r\n");
  if (buffer_.size() >= kFlushAt) flush();
}

void TextFile::flush() {
  if (buffer_.empty() || !file_.isOpen()) return;
  std::string bytes;
  bytes.swap(buffer_);
  buffer_.reserve(kFlushAt + 256);
  file_.append(bytesOf(bytes));
}

void TextFile::close() {
  if (!file_.isOpen()) return;
  try {
    flush();
  } catch (const Failure&) {
    file_.close();
    throw;
  }
  file_.close();
}

}  // namespace kelbra
