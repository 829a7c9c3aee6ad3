#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace kelbra::testing {

// Compares actual byte for byte with the golden file tests/data/<name>, such as
// "ahnentafel/smiths.printer". With KELBRA_UPDATE_GOLDEN set in the environment
// the file is written instead, to be read and committed.
void expectGolden(std::string_view name, const std::string& actual);

// A whole file as it is on disk; empty when it cannot be read.
std::string readWholeFile(const std::filesystem::path& path);

}  // namespace kelbra::testing
