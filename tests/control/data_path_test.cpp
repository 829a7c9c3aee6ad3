/*
 * Checks how a typed path becomes the data path, and how folderOf takes the final separator off
 * again.
 */
#include "control/data_path.h"

#include <gtest/gtest.h>

namespace kelbra {
namespace {

TEST(DataPath, GetsABackslashUnlessItEndsInAFolderSeparator) {
  const struct {
    const char* typed;
    const char* dataPath;
    const char* folder;  // as the index question shows it
  } cases[] = {
      {"", "\\", ""},
      {"C:", "C:\\", "C:"},
      {"C:\\PAF\\", "C:\\PAF\\", "C:\\PAF"},
      {"C:\\PAF", "C:\\PAF\\", "C:\\PAF"},
      {"/home/ann/paf/", "/home/ann/paf/", "/home/ann/paf"},
      {"/home/ann/paf", "/home/ann/paf\\", "/home/ann/paf"},
      {" My Files, old ", " My Files, old \\", " My Files, old "},
  };
  // A final slash counts as a separator too, so it stays as typed. Spaces and commas are kept, and
  // an empty answer becomes a lone backslash.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    EXPECT_EQ(dataPathFrom(c.typed), c.dataPath);
    EXPECT_EQ(folderOf(dataPathFrom(c.typed)), c.folder);
  }
}

}  // namespace
}  // namespace kelbra
