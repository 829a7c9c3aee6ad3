#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>

namespace kelbra {

// An open file descriptor. Every call loops until done and retries on EINTR;
// failures are thrown as Failure with the program's failure code.
class FileHandle {
 public:
  enum class Mode { ReadOnly, ReadWrite, CreateReadWrite, Truncate, Append };

  FileHandle() = default;
  FileHandle(const std::filesystem::path& path, Mode mode);
  FileHandle(FileHandle&& other) noexcept;
  FileHandle& operator=(FileHandle&& other) noexcept;
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;
  ~FileHandle();

  bool isOpen() const { return fd_ >= 0; }
  std::uint64_t size() const;
  // Reads up to out.size() bytes at offset; returns how many there were.
  std::size_t readAt(std::uint64_t offset, std::span<std::uint8_t> out) const;
  void writeAt(std::uint64_t offset, std::span<const std::uint8_t> bytes);
  void append(std::span<const std::uint8_t> bytes);
  void close();

 private:
  int fd_ = -1;
};

}  // namespace kelbra
