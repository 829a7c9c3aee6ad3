#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <vector>

namespace kelbra {

// Which file a name or a descriptor leads to, whatever links lie on the way.
struct FileIdentity {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  bool operator==(const FileIdentity&) const = default;
};
using FileIdentities = std::vector<FileIdentity>;

// The identity of the file at path, links followed; none when there is no file.
std::optional<FileIdentity> identityOf(const std::filesystem::path& path);
// The identity of the file an open descriptor leads to; none when it cannot be told.
std::optional<FileIdentity> identityOfDescriptor(int fd);

// An open file descriptor. Every call loops until done and retries on EINTR;
// failures are thrown as Failure with the program's failure code.
class FileHandle {
 public:
  // Truncate empties the file only once it is known not to be one of the
  // untouchable files; Overwrite keeps what it holds, for the caller to write over
  // and cut at its own end.
  enum class Mode { ReadOnly, ReadWrite, CreateReadWrite, Truncate, Overwrite };

  FileHandle() = default;
  // Only a regular file is opened, and never by waiting: a FIFO, a device or a
  // folder fails with kPathAccessError. A file opened for writing that turns out
  // to be one of `untouchable` (through a symbolic or a hard link) is closed
  // unchanged and fails with kPermissionDenied, as a file that cannot be created.
  FileHandle(const std::filesystem::path& path, Mode mode,
             std::span<const FileIdentity> untouchable = {});
  FileHandle(FileHandle&& other) noexcept;
  FileHandle& operator=(FileHandle&& other) noexcept;
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;
  ~FileHandle();

  bool isOpen() const { return fd_ >= 0; }
  int descriptor() const { return fd_; }
  FileIdentity identity() const;
  std::uint64_t size() const;
  // Reads up to out.size() bytes at offset; returns how many there were.
  std::size_t readAt(std::uint64_t offset, std::span<std::uint8_t> out) const;
  // Writes every byte at offset. When the disk refuses some, throws Failure; the
  // bytes it took are counted in `written` when given.
  void writeAt(std::uint64_t offset, std::span<const std::uint8_t> bytes,
               std::size_t* written = nullptr);
  void truncate(std::uint64_t length);
  // How many more bytes a file that ends at fileEnd is sure to take, as far as the
  // process's file size limit and the free space of its file system tell.
  std::uint64_t room(std::uint64_t fileEnd) const;
  // The bytes free for this process on the file's file system, all of them.
  std::uint64_t freeSpace() const;
  // The file has no name left (its folder or the file itself was removed while it
  // was open): what is written into it is lost when it is closed.
  bool isRemoved() const;
  // Waits until what was written is on the disk; a disk that refuses it fails.
  void flushToDisk();
  void close();

 private:
  void refuseUnusable(Mode mode, std::span<const FileIdentity> untouchable);

  int fd_ = -1;
};

// Waits until the folder's entries (files made, renamed or removed in it) are on
// the disk. A file system that cannot flush a folder is no failure.
void flushFolderToDisk(const std::filesystem::path& folder);

}  // namespace kelbra
