#include "platform/replacement_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "platform/failure.h"

namespace kelbra {

namespace {

// ".NAME.XXXXXX" in the destination's folder: hidden, and on the same disk, so
// that the rename is one step.
std::string namePattern(const std::string& destination) {
  const std::filesystem::path path(destination);
  const std::string folder = path.parent_path().string();
  return (folder.empty() ? "." : folder) + "/." + path.filename().string() + ".XXXXXX";
}

void setUsualPermissions(int fd) {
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
  const bool synced = flush == Flush::Later || ::fsync(fd_) == 0;
  if (!synced) error_ = errno;
  const bool closed = ::close(fd_) == 0;
  if (synced && !closed) error_ = errno;
  fd_ = -1;
  return synced && closed;
}

bool ReplacementFile::renameTo(const std::string& destination) {
  if (::rename(name_.get(), destination.c_str()) != 0) {
    error_ = errno;
    return false;
  }
  placed_ = true;
  return true;
}

void ReplacementFile::removeOnSignal(void* self) {
  const auto& file = *static_cast<const ReplacementFile*>(self);
  if (!file.placed_.load()) ::unlink(file.name_.get());
}

}  // namespace kelbra
