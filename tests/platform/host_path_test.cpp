/*
 * Checks how a file name with either separator and in any case is matched to the spelling on disk,
 * and how files are probed and deleted by such names. Each test fills its own temporary folder.
 * The tests need a file system that tells capitals from small letters, because some put two
 * spellings of one name side by side.
 */
#include "platform/host_path.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/failure.h"
#include "support/temp_folder.h"

namespace kelbra {
namespace {

using testing::namesIn;
using testing::TempFolder;
using testing::writeText;

// Turns the leading slash as well, so the whole path has to be understood with backslashes.
std::string dosStyle(std::string name) {
  std::replace(name.begin(), name.end(), '/', '\\');
  return name;
}

TEST(HostPath, MatchesEachPartWithoutRegardToCaseWithEitherSeparator) {
  TempFolder folder;
  std::filesystem::create_directory(folder.path() / "Paf");
  writeText(folder.path() / "Paf" / "Indiv2.Dat", "x");
  const auto expected = folder.path() / "Paf" / "Indiv2.Dat";
  const std::string base = folder.path().string();
  for (const std::string& name :
       {base + "/Paf/Indiv2.Dat", base + "/PAF/INDIV2.DAT", base + "/paf/indiv2.dat",
        base + "/pAf\\iNDIV2.dat", dosStyle(base + "/PAF/INDIV2.DAT")}) {
    EXPECT_EQ(hostPath(name), expected) << name;
  }
}

// With both spellings on disk, the one asked for wins. No file matches "Kelbra.Idx", so that name
// comes back unchanged for a file yet to be created.
TEST(HostPath, PrefersTheExactSpellingAndKeepsTheSpellingOfANewName) {
  TempFolder folder;
  writeText(folder.path() / "indiv2.dat", "lower");
  writeText(folder.path() / "INDIV2.DAT", "upper");
  EXPECT_EQ(hostPath(folder / "INDIV2.DAT"), folder.path() / "INDIV2.DAT");
  EXPECT_EQ(hostPath(folder / "indiv2.dat"), folder.path() / "indiv2.dat");
  EXPECT_EQ(hostPath(folder / "Kelbra.Idx"), folder.path() / "Kelbra.Idx");
}

// Of two spellings that differ from the one asked for, the capitals PAF writes win.
TEST(HostPath, PrefersTheCapitalsOfAFileNameOverAnotherSpelling) {
  TempFolder folder;
  writeText(folder.path() / "Name2.dat", "mixed");
  writeText(folder.path() / "NAME2.DAT", "capitals");
  EXPECT_EQ(hostPath(folder / "name2.dat"), folder.path() / "NAME2.DAT");
}

// A file is missing only if its folder exists. Without the folder, with a file in the folder's
// place, or with a folder under the name itself, the state is unusable.
TEST(HostPath, ProbeTellsTheFourStatesAndCreatesNothing) {
  TempFolder folder;
  writeText(folder.path() / "EMPTY.DAT", "");
  writeText(folder.path() / "FULL.DAT", "data");
  std::filesystem::create_directory(folder.path() / "sub");
  const struct {
    std::string name;
    FileState state;
  } cases[] = {
      {folder / "missing.dat", FileState::Missing},
      {folder / "empty.dat", FileState::Empty},
      {folder / "Full.Dat", FileState::Present},
      {folder / "nofolder/indiv2.dat", FileState::Unusable},
      {dosStyle(folder / "nofolder/indiv2.dat"), FileState::Unusable},
      {folder / "FULL.DAT/indiv2.dat", FileState::Unusable},
      {folder / "SUB", FileState::Unusable},
  };
  for (const auto& [name, state] : cases) EXPECT_EQ(probeFile(name), state) << name;
  // The listing shows that asking for the missing names left no new file or folder behind.
  EXPECT_EQ(namesIn(folder.path()), (std::vector<std::string>{"EMPTY.DAT", "FULL.DAT", "sub"}));
}

// The second call finds nothing left to delete and must stay quiet, while an empty name is an
// error and not a missing file.
TEST(HostPath, DeleteRemovesTheFileInAnyCaseAndAMissingFileIsNoFailure) {
  TempFolder folder;
  writeText(folder.path() / "kelbra.idx", "x");
  deleteFile(folder / "KELBRA.IDX");
  EXPECT_TRUE(namesIn(folder.path()).empty());
  EXPECT_NO_THROW(deleteFile(folder / "KELBRA.IDX"));
  try {
    deleteFile("");
    ADD_FAILURE() << "deleting the empty name must fail";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.code, kBadFileName);
  }
}

}  // namespace
}  // namespace kelbra
