#include "platform/replacement_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>  // renameat2
#include <cstring>
#include <filesystem>

#include "platform/failure.h"

namespace kelbra {

namespace {

// ".NAME.XXXXXX" in the destination's folder: hidden, and on the same disk, so
// that the rename is one step.
std::string namePattern(const std::string& destination) {
  // "out/a.txt" gives "out/.a.txt.XXXXXX"; a bare "a.txt" gives "./.a.txt.XXXXXX".
  const std::filesystem::path path(destination);
  const std::string folder = path.parent_path().string();
  return (folder.empty() ? "." : folder) + "/." + path.filename().string() + ".XXXXXX";
}

void setUsualPermissions(int fd) {
  // The umask can only be read by setting it, so it is put back at once.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  ::fchmod(fd, 0666 & ~mask);
}

}  // namespace

ReplacementFile::ReplacementFile(const std::string& destination) {
  const std::string pattern = namePattern(destination);
  name_ = std::make_unique<char[]>(pattern.size() + 1);
  std::memcpy(name_.get(), pattern.c_str(), pattern.size() + 1);
  removal_.emplace(ExitStage::Files, &ReplacementFile::removeOnSignal, this);
  fd_ = ::mkostemp(name_.get(), O_CLOEXEC);
  if (fd_ < 0) {
    placed_ = true;  // nothing to remove
    throw Failure(kDeviceFault, systemCause(errno, destination));
  }
  setUsualPermissions(fd_);
}

ReplacementFile::~ReplacementFile() {
  if (fd_ >= 0) ::close(fd_);
  if (!placed_) ::unlink(name_.get());
}

bool ReplacementFile::finishWriting(Flush flush) {
  flushedLater_ = flush == Flush::Later;
  const bool synced = flush == Flush::Later || ::fsync(fd_) == 0;
  if (!synced) error_ = errno;
  const bool closed = ::close(fd_) == 0;
  if (synced && !closed) error_ = errno;
  fd_ = -1;
  return synced && closed;
}

bool ReplacementFile::renameTo(const std::string& destination) {
  if (flushedLater_ && exchangeWith(destination)) return true;
  if (::rename(name_.get(), destination.c_str()) != 0) {
    error_ = errno;
    return false;
  }
  placed_ = true;
  return true;
}

// A rename over a file that is not yet on the disk makes ext4 start writing the new
// one out first (its guard for files replaced without a flush), which took longer
// than a whole small chart. Exchanged with the file it replaces, which then goes
// under the hidden name, it takes the place just as whole, without that wait. A
// destination that is no plain file, or a file system without the exchange, takes
// the plain rename.
bool ReplacementFile::exchangeWith(const std::string& destination) {
  struct stat info {};
  if (::lstat(destination.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
  if (::renameat2(AT_FDCWD, name_.get(), AT_FDCWD, destination.c_str(), RENAME_EXCHANGE) != 0) {
    return false;
  }
  // Until it is placed, a signal removes what the hidden name holds: now the old file.
  ::unlink(name_.get());
  placed_ = true;
  return true;
}

void ReplacementFile::removeOnSignal(void* self) {
  const auto& file = *static_cast<const ReplacementFile*>(self);
  if (!file.placed_.load()) ::unlink(file.name_.get());
}

}  // namespace kelbra
