#pragma once

#include <filesystem>
#include <string>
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
  bool removedIndex = false;  // a descent index of the data that was there before
};

// Writes the three files into the folder, which is created when missing. Each is
// written beside its final name and renamed into place only when all three are
// whole, so a failure leaves the folder as it was. An existing database is
// replaced only with Replace::Yes; then the same names in other letter cases and
// the descent index built on the old data are removed too, since kelbra would
// find them. Throws ImportError with the reason.
FolderWritten writeDatabaseFolder(const std::filesystem::path& folder, const PafDatabase& database,
                                  Replace replace);

// The whole file, or ImportError.
std::string readWholeFile(const std::filesystem::path& path);

}  // namespace kelbra::import
