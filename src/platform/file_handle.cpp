/*
 * Wraps a POSIX file descriptor for regular files and turns system errors into Failure. The
 * constructor opens without cutting, has refuseUnusable look at what was really opened, and only
 * then truncates, so a protected file reached through a link keeps its content. Reads and writes
 * carry their own offset and so depend on no shared file position. Free functions tell which file
 * a path or descriptor leads to, and flush a folder's entries.
 */
#include "platform/file_handle.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <limits>
#include <utility>

#include "platform/failure.h"
#include "platform/host_path.h"

namespace kelbra {

namespace {
// O_NONBLOCK: a FIFO or a device in place of a file must not hold the open up.
int openFlags(FileHandle::Mode mode) {
  switch (mode) {
    case FileHandle::Mode::ReadOnly:
      return O_RDONLY | O_NONBLOCK;
    case FileHandle::Mode::ReadWrite:
      return O_RDWR | O_NONBLOCK;
    case FileHandle::Mode::CreateReadWrite:
      return O_RDWR | O_CREAT | O_NONBLOCK;
    case FileHandle::Mode::Truncate:
    // No O_TRUNC here: it would empty the file before refuseUnusable could compare its identity.
    case FileHandle::Mode::Overwrite:
      return O_WRONLY | O_CREAT | O_NONBLOCK;
  }
  return O_RDONLY | O_NONBLOCK;
}

// The default argument is evaluated at the call, so fail() takes the errno of the system call just
// before it.
[[noreturn]] void fail(int error = errno) {
  throw Failure(failureCodeOf(error), systemCause(error));
}

FileIdentity identityOf(const struct stat& info) {
  return {static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
}

constexpr std::uint64_t kUnlimited = std::numeric_limits<std::uint64_t>::max();

std::uint64_t roomUnderSizeLimit(std::uint64_t fileEnd) {
  rlimit limit{};
  if (::getrlimit(RLIMIT_FSIZE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return kUnlimited;
  const auto most = static_cast<std::uint64_t>(limit.rlim_cur);
  // With a limit of 1000 bytes and a file ending at 900, 100 remain; past the limit the answer is
  // 0, where the unsigned subtraction would wrap.
  return most > fileEnd ? most - fileEnd : 0;
}

// The file system's own blocks (extents, directories) come out of the same space.
constexpr std::uint64_t kFileSystemMargin = 1024 * 1024;

std::uint64_t freeOnFileSystem(int fd) {
  struct statvfs info {};
  if (::fstatvfs(fd, &info) != 0) return kUnlimited;
  // f_bavail counts blocks open to unprivileged users, in units of f_frsize: 1000 blocks of 4096
  // give 4096000 bytes.
  return static_cast<std::uint64_t>(info.f_bavail) * info.f_frsize;
}

std::uint64_t roomOnFileSystem(int fd) {
  const std::uint64_t free = freeOnFileSystem(fd);
  // Testing first keeps the subtraction from wrapping: with 512 KiB free the room is 0, with 5 MiB
  // it is 4 MiB.
  return free > kFileSystemMargin ? free - kFileSystemMargin : 0;
}
}  // namespace

std::optional<FileIdentity> identityOf(const std::filesystem::path& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return std::nullopt;
  return identityOf(info);
}

std::optional<FileIdentity> identityOfDescriptor(int fd) {
  struct stat info {};
  if (::fstat(fd, &info) != 0) return std::nullopt;
  return identityOf(info);
}

FileHandle::FileHandle(const std::filesystem::path& path, Mode mode,
                       std::span<const FileIdentity> untouchable) {
  do {
    fd_ = ::open(path.c_str(), openFlags(mode) | O_CLOEXEC, 0666);
  } while (fd_ < 0 && errno == EINTR);
  if (fd_ < 0) {
    // Saved first, as building the message may change errno.
    const int error = errno;
    throw Failure(failureCodeOf(error), systemCause(error, path.string()));
  }
  refuseUnusable(mode, untouchable);
  // Reads and writes of a regular file never wait anyway; the flag is for opening.
  ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) & ~O_NONBLOCK);
  // Cutting a file to nothing makes ext4 write all of it out when it is closed (its
  // guard for files rewritten in place); a new, empty file needs no cutting.
  if (mode == Mode::Truncate && size() > 0) truncate(0);
}

void FileHandle::refuseUnusable(Mode mode, std::span<const FileIdentity> untouchable) {
  struct stat info {};
  if (::fstat(fd_, &info) != 0) {
    // close may overwrite errno, so it is kept for the failure.
    const int error = errno;
    close();
    fail(error);
  }
  if (!S_ISREG(info.st_mode)) {
    // The destructor does not run when the constructor throws, so each refusal closes the
    // descriptor itself.
    close();
    throw Failure(kPathAccessError);
  }
  if (mode == Mode::ReadOnly) return;
  if (std::find(untouchable.begin(), untouchable.end(), identityOf(info)) != untouchable.end()) {
    close();
    throw Failure(kPermissionDenied);
  }
}

// The source is left at -1, so its destructor closes nothing.
FileHandle::FileHandle(FileHandle&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

FileHandle& FileHandle::operator=(FileHandle&& other) noexcept {
  if (this != &other) {
    close();
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

FileHandle::~FileHandle() {
  close();
}

FileIdentity FileHandle::identity() const {
  struct stat info {};
  if (::fstat(fd_, &info) != 0) fail();
  return identityOf(info);
}

std::uint64_t FileHandle::size() const {
  struct stat info {};
  if (::fstat(fd_, &info) != 0) fail();
  return static_cast<std::uint64_t>(info.st_size);
}

std::size_t FileHandle::readAt(std::uint64_t offset, std::span<std::uint8_t> out) const {
  std::size_t done = 0;
  while (done < out.size()) {
    const ssize_t n =
        ::pread(fd_, out.data() + done, out.size() - done, static_cast<off_t>(offset + done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) fail();
    // End of file: the caller gets a count below out.size().
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  return done;
}

void FileHandle::writeAt(std::uint64_t offset, std::span<const std::uint8_t> bytes,
                         std::size_t* written) {
  std::size_t done = 0;
  auto count = [&] {
    if (written != nullptr) *written = done;
  };
  while (done < bytes.size()) {
    const ssize_t n =
        ::pwrite(fd_, bytes.data() + done, bytes.size() - done, static_cast<off_t>(offset + done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A write that takes nothing sets no errno; treating it as a full disk also keeps the loop
      // from spinning.
      const int error = n < 0 ? errno : ENOSPC;
      // The count is stored before the throw, so the caller knows how far the file was changed.
      count();
      fail(error);
    }
    done += static_cast<std::size_t>(n);
  }
  count();
}

void FileHandle::truncate(std::uint64_t length) {
  int result = 0;
  do {
    result = ::ftruncate(fd_, static_cast<off_t>(length));
  } while (result != 0 && errno == EINTR);
  if (result != 0) fail();
}

std::uint64_t FileHandle::room(std::uint64_t fileEnd) const {
  return std::min(roomUnderSizeLimit(fileEnd), roomOnFileSystem(fd_));
}

bool FileHandle::isRemoved() const {
  struct stat info {};
  // A failed fstat gives false, so true means the link count was really read as 0.
  return ::fstat(fd_, &info) == 0 && info.st_nlink == 0;
}

std::uint64_t FileHandle::freeSpace() const {
  return freeOnFileSystem(fd_);
}

void FileHandle::flushToDisk() {
  int result = 0;
  do {
    result = ::fsync(fd_);
  } while (result != 0 && errno == EINTR);
  if (result != 0) fail();
}

void FileHandle::close() {
  // fd_ is -1 before the descriptor goes, so a second close does nothing.
  if (fd_ >= 0) ::close(std::exchange(fd_, -1));
}

void flushFolderToDisk(const std::filesystem::path& folder) {
  int fd = -1;
  do {
    fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) fail();
  int result = 0;
  do {
    result = ::fsync(fd);
  } while (result != 0 && errno == EINTR);
  // Kept before close, which may change errno.
  const int error = errno;
  ::close(fd);
  // fsync answers EINVAL or ENOTSUP where a folder cannot be flushed; other errors, such as EIO,
  // are thrown.
  if (result != 0 && error != EINVAL && error != ENOTSUP) throw Failure(failureCodeOf(error));
}

}  // namespace kelbra
