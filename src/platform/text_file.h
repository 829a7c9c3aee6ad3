#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/file_handle.h"
#include "platform/signal_exit.h"

namespace kelbra {

// A chart's disk file: created empty (an earlier file of the same name, in any
// letter case, is replaced: written over, and cut at the new end when the file is
// closed, fails or the program ends on a signal), written line by line through a
// buffer, CR LF line ends. The file always ends on a whole line: a line the disk will not take
// fails at its own writeLine, and the file then ends with the line before it. A line is only held
// in the buffer while the disk is sure to have room for it; near the end of the room every line
// goes out at once. The buffer is written out on a signal that ends the program.
class TextFile {
 public:
  // Fails, leaving the file as it was, when the file is one of `untouchable`.
  explicit TextFile(std::string_view dosName, std::span<const FileIdentity> untouchable = {});
  TextFile(TextFile&&) noexcept = default;
  TextFile& operator=(TextFile&&) noexcept = default;
  ~TextFile();

  void writeLine(std::string_view line);
  // The two texts as one line.
  void writeLine(std::string_view first, std::string_view second);
  void flush();
  void close();

 private:
  void writeThrough(std::span<const std::uint8_t> line);
  void keepWholeLinesOf(std::span<const std::uint8_t> bytes, std::size_t written);
  void cutEarlierBytesAfter(std::uint64_t end);
  void takeLongBuffer();

  FileHandle file_;
  std::unique_ptr<PendingBlock> buffer_;
  std::uint64_t trusted_ = 0;        // bytes beyond the buffer's offset the disk is sure to take
  std::uint64_t earlierLength_ = 0;  // what the replaced file held, until cut
};

}  // namespace kelbra
