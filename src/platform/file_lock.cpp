/*
 * Opens or creates the file and waits for an exclusive flock; the descriptor is kept only once the
 * lock is held.
 */
#include "platform/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace kelbra {

ExclusiveFileLock::ExclusiveFileLock(const std::filesystem::path& file) {
  const int descriptor = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (descriptor < 0) return;
  int status = 0;
  do {
    // A signal can interrupt the wait, so EINTR means trying again.
    status = ::flock(descriptor, LOCK_EX);
  } while (status != 0 && errno == EINTR);
  if (status != 0) {
    ::close(descriptor);
    return;
  }
  descriptor_ = descriptor;
}

ExclusiveFileLock::~ExclusiveFileLock() {
  if (descriptor_ >= 0) ::close(descriptor_);  // closing lets the lock go
}

}  // namespace kelbra
