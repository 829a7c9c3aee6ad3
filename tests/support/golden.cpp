/*
 * Compares output with a stored file byte for byte, or stores it, reading and writing in binary
 * mode so that line ends stay untouched.
 */
#include "support/golden.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace kelbra::testing {

std::string readWholeFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void expectGolden(std::string_view name, const std::string& actual) {
  const auto path = std::filesystem::path(KELBRA_TEST_DATA) / std::string(name);
  // Only the presence of the variable counts, whatever its value.
  if (std::getenv("KELBRA_UPDATE_GOLDEN")) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << actual;
    return;
  }
  ASSERT_TRUE(std::filesystem::exists(path)) << path << " is missing";
  EXPECT_EQ(readWholeFile(path), actual) << "differs from " << path;
}

}  // namespace kelbra::testing
