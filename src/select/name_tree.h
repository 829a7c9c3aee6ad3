#pragma once

#include <optional>
#include <string_view>

#include "platform/record_file.h"

namespace kelbra {

// Finds a search key (already upper-cased) in the name tree of the names file and
// returns its name number. The root's own text is taken as "NAME"; every other
// text is trimmed and upper-cased before it is compared. A tree whose links loop
// ends as not found once more records were visited than the file holds.
std::optional<int> lookupName(const PafFile& names, std::string_view key);

}  // namespace kelbra
