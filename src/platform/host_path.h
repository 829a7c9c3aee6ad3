#pragma once

#include <filesystem>
#include <string_view>

namespace kelbra {

// Turns a DOS-style name ("C:\PAF\indiv2.dat", "paf/INDIV2.DAT") into a host path.
// "\" and "/" both separate folders; a leading separator starts at the root. Each
// part is matched without regard to case against what its folder holds; a part
// with no match keeps its spelling, so a new file gets the name as written.
std::filesystem::path hostPath(std::string_view dosName);

// Unusable: the folder is not there, the name is not valid, or access is refused.
enum class FileState { Missing, Empty, Present, Unusable };

// Looks at a file without creating anything.
FileState probeFile(std::string_view dosName);

// Deletes a file; a missing file is no failure. Throws Failure when it cannot.
void deleteFile(std::string_view dosName);

// errno of a failed call as the program's failure code.
int failureCodeOf(int errnoValue);

}  // namespace kelbra
