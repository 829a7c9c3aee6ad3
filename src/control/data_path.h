#pragma once

#include <string>
#include <string_view>

namespace kelbra {

// The data path from the answer to the path question: the answer as typed, with "\"
// appended unless it already ends in a folder separator. "/" separates folders on
// this host, so a final "/" counts as one too.
std::string dataPathFrom(std::string_view answer);

// The data path without its final separator, as the index question shows it.
std::string_view folderOf(std::string_view dataPath);

}  // namespace kelbra
