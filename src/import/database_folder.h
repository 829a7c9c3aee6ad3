#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "import/gedcom_import.h"

namespace kelbra::import {

enum class Replace { No, Yes };

// The file names kelbra finds in the folder that belong to a PAF database
// (INDIV2.DAT, MARR2.DAT, NAME2.DAT in any case), sorted.
std::vector<std::string> databaseFilesIn(const std::filesystem::path& folder);

// Throws ImportError when the folder holds a database already.
void refuseExistingDatabase(const std::filesystem::path& folder);

// Throws ImportError when the folder's name is taken by a file, or when it holds
// a database already that is not to be replaced.
void refuseUnusableFolder(const std::filesystem::path& folder, Replace replace);

struct FolderWritten {
  bool replacedDatabase = false;
  bool removedIndex = false;      // a descent index of the data that was there before
  bool undidInterrupted = false;  // an earlier replacement, cut off, was undone first
};

// What a test sees of the file operations that write a database into a folder,
// numbered from 1 in the order they are done.
class FolderSteps {
 public:
  virtual ~FolderSteps() = default;
  // Before each operation; an error returned stands for the operation's own.
  virtual std::error_code before(int /*step*/, std::string_view /*what*/) { return {}; }
  // After each operation done.
  virtual void after(int /*step*/) {}
};

// Writes the three files into the folder, which is created when missing, and
// switches them in as one: each is written beside its final name (a name kelbra
// never reads) and put on the disk; then, with the ending signals held, the folder
// is marked (kelbra reads nothing while the mark stands), the old database's files
// in every letter case and its descent index are renamed aside, the new files are
// renamed into place, the mark is removed and the old files after it. A failure
// on the way renames everything back: the folder holds the whole old database or
// the whole new one, and never an old index beside new data. A mark left by a
// power cut is undone by the next run (undoInterruptedSwitch). An existing
// database is replaced only with Replace::Yes. Throws ImportError with the reason
// and what was kept.
FolderWritten writeDatabaseFolder(const std::filesystem::path& folder, const PafDatabase& database,
                                  Replace replace, FolderSteps* steps = nullptr);

// When the folder holds the mark of a switch that was cut off, puts the old
// database back as it was and removes the new files; true when there was one.
// Throws ImportError when the folder cannot be put back.
bool undoInterruptedSwitch(const std::filesystem::path& folder);

// The whole file, or ImportError.
std::string readWholeFile(const std::filesystem::path& path);

}  // namespace kelbra::import
