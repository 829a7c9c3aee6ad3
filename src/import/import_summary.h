#pragma once

#include <cstddef>
#include <ostream>
#include <string>

#include "import/database_folder.h"
#include "import/gedcom_import.h"

namespace kelbra::import {

// What was written, the deepest ancestry and every kind of loss with its count.
void printSummary(std::ostream& out, const ImportResult& result, const std::string& folder,
                  const FolderWritten& written);

// The warnings with their line numbers, at most `most` of them, then how many more.
void printWarnings(std::ostream& out, const std::string& file, const ImportResult& result,
                   std::size_t most);

// "John William Smith": the person's given names and surname as stored, in UTF-8.
std::string personName(const PafDatabase& database, int rin);

}  // namespace kelbra::import
