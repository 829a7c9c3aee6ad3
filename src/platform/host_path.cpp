#include "platform/host_path.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/failure.h"

namespace kelbra {

namespace fs = std::filesystem;

namespace {

bool sameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // Folds only ASCII letters; other bytes, such as those of UTF-8 accented letters, must match
    // exactly.
    auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// The parts are views into name, which must outlive them. Empty parts vanish: "\PAF\\indiv2.dat"
// gives "PAF" and "indiv2.dat", so the leading separator is lost here and hostPath has to look for
// it itself.
std::vector<std::string_view> splitParts(std::string_view name) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  // The loop runs one step past the last character so that the final part is also stored.
  for (std::size_t i = 0; i <= name.size(); ++i) {
    if (i == name.size() || name[i] == '\\' || name[i] == '/') {
      if (i > start) parts.push_back(name.substr(start, i - start));
      start = i + 1;
    }
  }
  return parts;
}

std::string upperCase(std::string_view part) {
  std::string upper(part);
  for (char& c : upper) c = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
  return upper;
}

// The folder's name and the part after it, as fs::path's "/" joins them: the parts
// hold no separator. Made as text: every file the program opens is looked for here.
std::string joined(std::string_view folder, std::string_view part) {
  std::string path;
  path.reserve(folder.size() + 1 + part.size());
  path.append(folder);
  if (!path.empty() && path.back() != '/') path += '/';
  path.append(part);
  return path;
}

bool isThere(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0;
}

// The part as written, or in capitals as PAF writes its files, when that is there:
// found without reading the folder. The capitals are looked for only when they
// differ, so "." and ".." are only ever taken as written.
std::optional<fs::path> presentSpelling(std::string_view folder, std::string_view part) {
  if (std::string exact = joined(folder, part); isThere(exact)) return fs::path(std::move(exact));
  const std::string upper = upperCase(part);
  if (upper == part) return std::nullopt;
  if (std::string capitals = joined(folder, upper); isThere(capitals)) {
    return fs::path(std::move(capitals));
  }
  return std::nullopt;
}

fs::path matchPart(const fs::path& folder, std::string_view part) {
  if (part == "." || part == "..") return folder / fs::path(std::string(part));
  if (auto present = presentSpelling(folder.string(), part)) return *present;
  std::error_code error;
  for (fs::directory_iterator it(folder.empty() ? fs::path(".") : folder, error), end;
       !error && it != end; it.increment(error)) {
    const std::string entry = it->path().filename().string();
    if (sameIgnoringCase(entry, part)) return folder / entry;
  }
  return folder / fs::path(std::string(part));
}

// The name as written, or with its last part in capitals, when that is there:
// what the walk part by part would find, in one or two looks instead of one a part.
std::optional<fs::path> presentAsWritten(const fs::path& root,
                                         const std::vector<std::string_view>& parts) {
  if (parts.empty()) return std::nullopt;
  std::string folder = root.string();
  for (std::size_t i = 0; i + 1 < parts.size(); ++i) folder = joined(folder, parts[i]);
  // A last part of "." or ".." is there only when the folder is, as written.
  return presentSpelling(folder, parts.back());
}

// Opens and closes at once: reading a file changes nothing. O_NONBLOCK: should a
// FIFO have taken the file's place meanwhile, the open does not wait for a writer.
bool canRead(const fs::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

}  // namespace

fs::path hostPath(std::string_view dosName) {
  fs::path path;
  if (!dosName.empty() && (dosName.front() == '\\' || dosName.front() == '/')) path = "/";
  const std::vector<std::string_view> parts = splitParts(dosName);
  if (auto present = presentAsWritten(path, parts)) return *present;
  // Each step searches the folder matched by the step before, so the parts must be taken from left
  // to right.
  for (std::string_view part : parts) path = matchPart(path, part);
  return path;
}

FileState probeFile(std::string_view dosName) {
  const fs::path path = hostPath(dosName);
  std::error_code error;
  // A bare name such as "indiv2.dat" has an empty parent path, which is_directory would reject.
  const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
  if (!fs::is_directory(folder, error)) return FileState::Unusable;
  const auto status = fs::status(path, error);
  // Tested before error, because a missing file sets error as well and would otherwise count as
  // Unusable. Links are followed here, so a link without a target is Missing.
  if (status.type() == fs::file_type::not_found) return FileState::Missing;
  if (error || fs::is_directory(status)) return FileState::Unusable;
  const auto size = fs::file_size(path, error);
  if (error) return FileState::Unusable;
  if (size == 0) return FileState::Empty;
  // Permission bits alone do not settle whether reading is allowed, so the file is opened as a
  // trial.
  return canRead(path) ? FileState::Present : FileState::Unusable;
}

void deleteFile(std::string_view dosName) {
  if (dosName.empty()) throw Failure(kBadFileName);
  std::error_code error;
  // The error_code form does not throw for a failed removal, which lets the cause be turned into a
  // Failure below.
  fs::remove(hostPath(dosName), error);
  if (error) throw Failure(failureCodeOf(error.value()));
}

int failureCodeOf(int errnoValue) {
  switch (errnoValue) {
    case ENOSPC:
    // Passing the file size limit or a quota stops a write just as a full disk does, so all three
    // share one code.
    case EFBIG:
    case EDQUOT:
      return kDiskFull;
    case ENOENT:
      return kFileNotFound;
    case ENOTDIR:
      return kPathNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
      return kPermissionDenied;
    case ENAMETOOLONG:
    case EINVAL:
      return kBadFileName;
    case EISDIR:
      return kPathAccessError;
    default:
      return kDeviceIoError;
  }
}

}  // namespace kelbra
