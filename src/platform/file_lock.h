#pragma once

#include <filesystem>

namespace kelbra {

// An exclusive advisory lock on a file, made when missing, held until the
// object goes: two programs that take it on the same file run one after the
// other. Where the file system cannot lock, or the file cannot be made, it holds
// nothing (held() is false) and the caller goes on unlocked, as before.
class ExclusiveFileLock {
 public:
  explicit ExclusiveFileLock(const std::filesystem::path& file);
  ~ExclusiveFileLock();
  ExclusiveFileLock(const ExclusiveFileLock&) = delete;
  ExclusiveFileLock& operator=(const ExclusiveFileLock&) = delete;

  bool held() const { return descriptor_ >= 0; }

 private:
  int descriptor_ = -1;
};

}  // namespace kelbra
