#include "import/database_folder.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>
#include <random>
#include <span>
#include <string_view>
#include <system_error>
#include <utility>

#include "paf/database.h"
#include "platform/failure.h"
#include "platform/file_handle.h"
#include "platform/held_signals.h"
#include "platform/removed_on_signal.h"

namespace kelbra::import {

namespace {

namespace fs = std::filesystem;

// The order is shared: StagedFiles forms its paths in it, and writeDatabaseFolder passes 0, 1 and
// 2 for individuals, marriages and names.
constexpr std::array<std::string_view, 3> kDatabaseNames = {"INDIV2.DAT", "MARR2.DAT", "NAME2.DAT"};
constexpr std::string_view kIndexName = "KELBRA.IDX";

std::string upper(std::string text) {
  // The cast to unsigned char is needed because toupper is undefined for negative values, which
  // bytes above 127 can be where char is signed.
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

// Names in the folder that `keep` accepts, sorted.
template <typename Keep>
std::vector<std::string> namesIn(const fs::path& folder, Keep keep) {
  std::vector<std::string> names;
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    std::string name = it->path().filename().string();
    if (keep(name)) names.push_back(std::move(name));
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Names in the folder whose upper-case form is one of `wanted`.
std::vector<std::string> namesMatching(const fs::path& folder,
                                       std::span<const std::string_view> wanted) {
  return namesIn(folder, [&](const std::string& name) {
    return std::find(wanted.begin(), wanted.end(), upper(name)) != wanted.end();
  });
}

std::string randomLetters() {
  std::random_device seed;
  std::mt19937 random(seed());
  constexpr std::string_view kLetters = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::string letters;
  for (int i = 0; i < 8; ++i) letters += kLetters[random() % kLetters.size()];
  return letters;
}

// The new files are written as NAME.kelbra-new-SUFFIX, the old ones renamed aside
// as NAME.kelbra-old-SUFFIX: names kelbra never reads.
constexpr std::string_view kNewPart = ".kelbra-new-";
constexpr std::string_view kOldPart = ".kelbra-old-";

// Where a run with `suffix` writes the new file `name` before the switch.
fs::path stagedPathOf(const fs::path& folder, std::string_view name, std::string_view suffix) {
  return folder / (std::string(name) + std::string(kNewPart) + std::string(suffix));
}

bool isSuffix(std::string_view suffix) {
  return suffix.size() == 8 &&
         suffix.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789") == std::string_view::npos;
}

// On the disk before the switch, so that a power cut leaves the old file or the
// new. Throws Failure.
void writeFlushed(const fs::path& path, std::span<const std::uint8_t> bytes) {
  FileHandle file(path, FileHandle::Mode::Truncate);
  file.writeAt(0, bytes);
  file.flushToDisk();
  file.close();
}

// `shownPath` names the file in a message: the final name, not the staged one.
void writeFile(const fs::path& path, const fs::path& shownPath,
               std::span<const std::uint8_t> bytes) {
  try {
    writeFlushed(path, bytes);
  } catch (const Failure& failure) {
    throw ImportError("cannot write " + shownPath.string() + ": " + reasonOf(failure.code));
  }
}

std::error_code flushFolder(const fs::path& folder) {
  try {
    flushFolderToDisk(folder);
  } catch (const Failure&) {
    return std::make_error_code(std::errc::io_error);
  }
  return {};
}

// Names in the folder that end in `ending`.
std::vector<std::string> namesEndingIn(const fs::path& folder, std::string_view ending) {
  return namesIn(folder, [&](const std::string& name) {
    return name.size() > ending.size() && name.ends_with(ending);
  });
}

// Files an earlier run left when it was ended before it could remove them:
// staged new files and old files renamed aside, which no mark points at.
bool isStrayFile(std::string_view name) {
  for (std::string_view part : {kNewPart, kOldPart}) {
    const std::size_t at = name.rfind(part);
    if (at == std::string_view::npos || !isSuffix(name.substr(at + part.size()))) continue;
    const std::string base = upper(std::string(name.substr(0, at)));
    if (base == kIndexName ||
        std::find(kDatabaseNames.begin(), kDatabaseNames.end(), base) != kDatabaseNames.end()) {
      return true;
    }
  }
  return false;
}

void removeStrayFiles(const fs::path& folder) {
  for (const std::string& name : namesIn(folder, isStrayFile)) {
    std::error_code ignored;
    fs::remove(folder / name, ignored);
  }
}

// One replacement of a folder's database: the new files staged beside their
// final names, then switched in as one.
class DatabaseSwitch {
 public:
  DatabaseSwitch(const fs::path& folder, FolderSteps* steps)
      : folder_(folder), steps_(steps), suffix_(randomLetters()) {
    std::vector<std::string> paths;
    for (std::string_view name : kDatabaseNames) paths.push_back(stagedPath(name).string());
    removedOnSignal_.emplace(std::move(paths));
  }
  DatabaseSwitch(const DatabaseSwitch&) = delete;
  DatabaseSwitch& operator=(const DatabaseSwitch&) = delete;
  ~DatabaseSwitch() {
    std::error_code ignored;
    for (std::string_view name : kDatabaseNames) fs::remove(stagedPath(name), ignored);
  }

  void stage(std::string_view name, std::span<const std::uint8_t> bytes) {
    const std::string what = "write " + std::string(name);
    step(what, [&] {
      writeFile(stagedPath(name), folder_ / name, bytes);
      return std::error_code{};
    });
  }

  FolderWritten switchIn() {
    const EndingSignalsHeld held;
    FolderWritten written;
    try {
      mark();
      for (const std::string& name : oldFiles()) {
        step("rename " + name + " aside", [&] { return renamed(folder_ / name, asidePath(name)); });
        aside_.push_back(name);
        written.removedIndex = written.removedIndex || upper(name) == kIndexName;
        written.replacedDatabase = written.replacedDatabase || upper(name) != kIndexName;
      }
      for (std::string_view name : kDatabaseNames) {
        step("put " + std::string(name) + " in place",
             [&] { return renamed(stagedPath(name), folder_ / name); });
        placed_.emplace_back(name);
      }
      step("flush the folder", [&] { return flushFolder(folder_); });
    } catch (const ImportError& error) {
      throw ImportError(error.what() + undo());
    }
    unmark();
    for (const std::string& name : aside_) {
      step("remove the old " + name, [&] {
        std::error_code ignored;
        fs::remove(asidePath(name), ignored);
        return std::error_code{};
      });
    }
    return written;
  }

 private:
  fs::path stagedPath(std::string_view name) const { return stagedPathOf(folder_, name, suffix_); }
  fs::path asidePath(std::string_view name) const {
    return folder_ / (std::string(name) + std::string(kOldPart) + suffix_);
  }
  fs::path markPath() const { return folder_ / kSwitchMarkerName; }

  static std::error_code renamed(const fs::path& from, const fs::path& to) {
    std::error_code error;
    fs::rename(from, to, error);
    return error;
  }

  // The database's files in every letter case and the descent index.
  std::vector<std::string> oldFiles() const {
    std::vector<std::string> names = namesMatching(folder_, kDatabaseNames);
    const std::array<std::string_view, 1> index = {kIndexName};
    for (std::string& name : namesMatching(folder_, index)) names.push_back(std::move(name));
    return names;
  }

  // Runs one operation between the test's looks; a failure is an ImportError
  // that names it.
  template <typename Operation>
  void step(const std::string& what, Operation operation) {
    ++count_;
    std::error_code error = steps_ != nullptr ? steps_->before(count_, what) : std::error_code{};
    if (!error) error = operation();
    if (error) throw ImportError("cannot " + what + ": " + error.message());
    if (steps_ != nullptr) steps_->after(count_);
  }

  // The mark holds the suffix, so that the next run can undo what it names.
  void mark() {
    step("mark " + folder_.string() + " as being replaced", [&] {
      try {
        const std::string text = suffix_ + "\n";
        writeFlushed(markPath(),
                     std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
      } catch (const Failure&) {
        std::error_code ignored;
        fs::remove(markPath(), ignored);
        return std::make_error_code(std::errc::io_error);
      }
      marked_ = true;
      return flushFolder(folder_);
    });
  }

  void unmark() {
    step("remove the mark " + std::string(kSwitchMarkerName), [&] {
      std::error_code error;
      fs::remove(markPath(), error);
      if (!error) error = flushFolder(folder_);
      return error;
    });
  }

  // Puts the old files back; the text that tells what the folder then holds.
  std::string undo() {
    std::string failed;
    auto attempt = [&](const std::string& what, std::error_code error) {
      if (error && failed.empty()) failed = what + ": " + error.message();
    };
    for (const std::string& name : placed_) {
      std::error_code error;
      fs::remove(folder_ / name, error);
      attempt("removing the new " + name, error);
    }
    for (const std::string& name : aside_) {
      attempt("renaming " + name + " back", renamed(asidePath(name), folder_ / name));
    }
    if (!failed.empty()) {
      return "; undoing it failed too (" + failed +
             "): the folder stays marked as being "
             "replaced, and kelbra reads none of it until kelbra-import is run on it again";
    }
    if (marked_) {
      std::error_code error = flushFolder(folder_);
      if (!error) fs::remove(markPath(), error);
      if (!error) error = flushFolder(folder_);
      attempt("removing the mark " + std::string(kSwitchMarkerName), error);
    }
    if (!failed.empty()) {
      return "; the old database is back in place, but " + failed +
             ": kelbra reads the folder once the mark is removed";
    }
    return aside_.empty() && placed_.empty() && !hadOldFiles()
               ? "; no new file was kept"
               : "; the old database is kept as it was, and no new file was kept";
  }

  bool hadOldFiles() const { return !namesMatching(folder_, kDatabaseNames).empty(); }

  fs::path folder_;
  FolderSteps* steps_;
  std::string suffix_;
  std::optional<RemovedOnSignal> removedOnSignal_;
  int count_ = 0;
  bool marked_ = false;
  std::vector<std::string> aside_;   // old files renamed aside, in order
  std::vector<std::string> placed_;  // new files renamed into place
};

void makeFolder(const fs::path& folder) {
  std::error_code error;
  if (fs::is_directory(folder, error)) return;
  if (fs::exists(folder, error)) throw ImportError(folder.string() + " is not a folder");
  // Makes missing parent folders as well.
  fs::create_directories(folder, error);
  if (error)
    throw ImportError("cannot make the folder " + folder.string() + ": " + error.message());
}

}  // namespace

std::vector<std::string> databaseFilesIn(const fs::path& folder) {
  return namesMatching(folder, kDatabaseNames);
}

// Changes nothing on disk, so it can be called ahead of the import. A folder that does not exist
// passes, since makeFolder creates it later.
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
                                  Replace replace, FolderSteps* steps) {
  makeFolder(folder);
  const bool undid = undoInterruptedSwitch(folder);
  if (replace == Replace::No) {
    try {
      refuseExistingDatabase(folder);
    } catch (const ImportError& error) {
      if (!undid) throw;
      throw ImportError(std::string(error.what()) +
                        " (a replacement of it that was cut off was undone first)");
    }
  }
  removeStrayFiles(folder);
  DatabaseSwitch databaseSwitch(folder, steps);
  databaseSwitch.stage(kDatabaseNames[0], database.individualsFile());
  databaseSwitch.stage(kDatabaseNames[1], database.marriagesFile());
  databaseSwitch.stage(kDatabaseNames[2], database.namesFile());
  FolderWritten written = databaseSwitch.switchIn();
  written.undidInterrupted = undid;
  return written;
}

bool undoInterruptedSwitch(const fs::path& folder) {
  const fs::path markPath = folder / kSwitchMarkerName;
  std::error_code error;
  if (!fs::exists(markPath, error)) return false;
  std::string suffix = readWholeFile(markPath);
  while (!suffix.empty() && (suffix.back() == '\n' || suffix.back() == '\r')) suffix.pop_back();
  auto fail = [&](const std::string& what, const std::error_code& cause) {
    throw ImportError(folder.string() + " holds a replacement that was cut off, and " + what +
                      " failed: " + cause.message());
  };
  // A mark without its suffix was cut off while it was written, before any rename.
  if (isSuffix(suffix)) {
    for (std::string_view name : kDatabaseNames) {
      // A staged file gone means it was renamed into place: that file is the new one.
      const fs::path staged = stagedPathOf(folder, name, suffix);
      if (!fs::exists(staged, error) && fs::exists(folder / name, error)) {
        fs::remove(folder / name, error);
        if (error) fail("removing the new " + std::string(name), error);
      }
    }
    const std::string aside = std::string(kOldPart) + suffix;
    for (const std::string& name : namesEndingIn(folder, aside)) {
      fs::rename(folder / name, folder / name.substr(0, name.size() - aside.size()), error);
      if (error) fail("renaming " + name + " back", error);
    }
  }
  removeStrayFiles(folder);
  if ((error = flushFolder(folder))) fail("flushing the folder", error);
  fs::remove(markPath, error);
  if (error) fail("removing the mark " + std::string(kSwitchMarkerName), error);
  if ((error = flushFolder(folder))) fail("flushing the folder", error);
  return true;
}

std::string readWholeFile(const fs::path& path) {
  std::error_code error;
  if (fs::is_directory(path, error)) throw ImportError(path.string() + " is a folder");
  try {
    FileHandle file(path, FileHandle::Mode::ReadOnly);
    // Read straight into a string of the file's size.
    std::string bytes(static_cast<std::size_t>(file.size()), '\0');
    std::size_t filled = 0;
    while (filled < bytes.size()) {
      const auto free = std::span<std::uint8_t>(
          reinterpret_cast<std::uint8_t*>(bytes.data()) + filled, bytes.size() - filled);
      const std::size_t count = file.readAt(filled, free);
      if (count == 0) break;
      filled += count;
    }
    bytes.resize(filled);
    // A file that grew meanwhile is read to its end all the same, through a block
    // aside: one that did not costs one short read, not a larger copy of itself.
    std::array<std::uint8_t, 1 << 16> more;
    while (const std::size_t count = file.readAt(filled, more)) {
      bytes.append(reinterpret_cast<const char*>(more.data()), count);
      filled += count;
    }
    return bytes;
  } catch (const Failure& failure) {
    throw ImportError("cannot read " + path.string() + ": " + reasonOf(failure.code));
  }
}

}  // namespace kelbra::import
