#include "import/database_folder.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>
#include <random>
#include <span>
#include <string_view>
#include <system_error>

#include "platform/failure.h"
#include "platform/file_handle.h"
#include "platform/removed_on_signal.h"

namespace kelbra::import {

namespace {

namespace fs = std::filesystem;

constexpr std::array<std::string_view, 3> kDatabaseNames = {"INDIV2.DAT", "MARR2.DAT", "NAME2.DAT"};
constexpr std::string_view kIndexName = "KELBRA.IDX";

std::string upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

std::string reasonOf(int failureCode) {
  switch (failureCode) {
    case kDiskFull:
      return "the disk is full";
    case kPermissionDenied:
      return "permission denied";
    case kFileNotFound:
      return "no such file";
    case kPathNotFound:
      return "no such folder";
    case kPathAccessError:
      // Folders are told apart before a file is opened: this is a pipe, a socket
      // or a device, which the file handle refuses without waiting on it.
      return "it is not a regular file";
    case kBadFileName:
      return "the name is not valid";
    default:
      return "an input/output error";
  }
}

// Names in the folder whose upper-case form is one of `wanted`.
std::vector<std::string> namesMatching(const fs::path& folder,
                                       std::span<const std::string_view> wanted) {
  std::vector<std::string> names;
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    if (std::find(wanted.begin(), wanted.end(), upper(name)) != wanted.end()) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::string randomSuffix() {
  std::random_device seed;
  std::mt19937 random(seed());
  constexpr std::string_view kLetters = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::string suffix = ".kelbra-import-";
  for (int i = 0; i < 8; ++i) suffix += kLetters[random() % kLetters.size()];
  return suffix;
}

// `shownPath` names the file in a message: the final name, not the staged one.
void writeFile(const fs::path& path, const fs::path& shownPath,
               const std::vector<std::uint8_t>& bytes) {
  try {
    FileHandle file(path, FileHandle::Mode::Truncate);
    file.writeAt(0, bytes);
    // On the disk before the rename, so that a crash leaves the old file or the new.
    file.flushToDisk();
    file.close();
  } catch (const Failure& failure) {
    throw ImportError("cannot write " + shownPath.string() + ": " + reasonOf(failure.code));
  }
}

// The temporary files beside the final names, removed unless they were renamed,
// also when a signal ends the program while they are written.
class StagedFiles {
 public:
  explicit StagedFiles(const fs::path& folder) : folder_(folder) {
    const std::string suffix = randomSuffix();
    std::vector<std::string> paths;
    for (std::string_view name : kDatabaseNames) {
      paths.push_back((folder / (std::string(name) + suffix)).string());
    }
    removedOnSignal_.emplace(std::move(paths));
  }
  StagedFiles(const StagedFiles&) = delete;
  StagedFiles& operator=(const StagedFiles&) = delete;
  ~StagedFiles() {
    if (!removedOnSignal_) return;
    std::error_code ignored;
    for (const std::string& path : removedOnSignal_->paths()) fs::remove(path, ignored);
  }

  // Writes the file of kDatabaseNames[index].
  void stage(std::size_t index, const std::vector<std::uint8_t>& bytes) {
    writeFile(removedOnSignal_->paths()[index], folder_ / kDatabaseNames[index], bytes);
  }

  void renameIntoPlace() {
    for (std::size_t i = 0; i < kDatabaseNames.size(); ++i) {
      std::error_code error;
      fs::rename(removedOnSignal_->paths()[i], folder_ / kDatabaseNames[i], error);
      if (error) {
        throw ImportError("cannot put " + std::string(kDatabaseNames[i]) +
                          " in place: " + error.message());
      }
    }
    removedOnSignal_.reset();
  }

 private:
  fs::path folder_;
  std::optional<RemovedOnSignal> removedOnSignal_;
};

void makeFolder(const fs::path& folder) {
  std::error_code error;
  if (fs::is_directory(folder, error)) return;
  if (fs::exists(folder, error)) throw ImportError(folder.string() + " is not a folder");
  fs::create_directories(folder, error);
  if (error)
    throw ImportError("cannot make the folder " + folder.string() + ": " + error.message());
}

// What kelbra would find besides the new files: other spellings of their names
// and a descent index of the data that was there before.
bool removeLeftovers(const fs::path& folder) {
  std::error_code ignored;
  for (const std::string& name : namesMatching(folder, kDatabaseNames)) {
    if (std::find(kDatabaseNames.begin(), kDatabaseNames.end(), name) == kDatabaseNames.end()) {
      fs::remove(folder / name, ignored);
    }
  }
  const std::array<std::string_view, 1> index = {kIndexName};
  bool removed = false;
  for (const std::string& name : namesMatching(folder, index)) {
    removed = fs::remove(folder / name, ignored) || removed;
  }
  return removed;
}

}  // namespace

std::vector<std::string> databaseFilesIn(const fs::path& folder) {
  return namesMatching(folder, kDatabaseNames);
}

void refuseUnusableFolder(const fs::path& folder, Replace replace) {
  std::error_code error;
  if (fs::exists(folder, error) && !fs::is_directory(folder, error)) {
    throw ImportError(folder.string() + " is not a folder");
  }
  if (replace == Replace::No) refuseExistingDatabase(folder);
}

void refuseExistingDatabase(const fs::path& folder) {
  const std::vector<std::string> existing = databaseFilesIn(folder);
  if (existing.empty()) return;
  throw ImportError(folder.string() + " holds a PAF database already (" + existing.front() +
                    "); --force replaces it");
}

FolderWritten writeDatabaseFolder(const fs::path& folder, const PafDatabase& database,
                                  Replace replace) {
  makeFolder(folder);
  FolderWritten written;
  written.replacedDatabase = !databaseFilesIn(folder).empty();
  if (replace == Replace::No) refuseExistingDatabase(folder);
  StagedFiles staged(folder);
  staged.stage(0, database.individualsFile());
  staged.stage(1, database.marriagesFile());
  staged.stage(2, database.namesFile());
  staged.renameIntoPlace();
  written.removedIndex = removeLeftovers(folder);
  return written;
}

std::string readWholeFile(const fs::path& path) {
  std::error_code error;
  if (fs::is_directory(path, error)) throw ImportError(path.string() + " is a folder");
  try {
    FileHandle file(path, FileHandle::Mode::ReadOnly);
    // Read straight into a string of the file's size; a file that grows meanwhile
    // is read to its end all the same.
    std::string bytes(static_cast<std::size_t>(file.size()), '\0');
    std::size_t filled = 0;
    for (;;) {
      if (filled == bytes.size()) bytes.resize(bytes.size() + (1 << 20));
      const auto free = std::span<std::uint8_t>(
          reinterpret_cast<std::uint8_t*>(bytes.data()) + filled, bytes.size() - filled);
      const std::size_t count = file.readAt(filled, free);
      if (count == 0) break;
      filled += count;
    }
    bytes.resize(filled);
    return bytes;
  } catch (const Failure& failure) {
    throw ImportError("cannot read " + path.string() + ": " + reasonOf(failure.code));
  }
}

}  // namespace kelbra::import
