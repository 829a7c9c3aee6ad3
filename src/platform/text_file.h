#pragma once

#include <string>
#include <string_view>

#include "platform/file_handle.h"

namespace kelbra {

// A chart's disk file: created empty (an earlier file of the same name, in any
// letter case, is replaced), written line by line through a buffer, CR LF line ends.
class TextFile {
 public:
  explicit TextFile(std::string_view dosName);
  TextFile(TextFile&&) noexcept = default;
  TextFile& operator=(TextFile&&) noexcept = default;
  ~TextFile();

  void writeLine(std::string_view line);
  void flush();
  void close();

 private:
  FileHandle file_;
  std::string buffer_;
};

}  // namespace kelbra
