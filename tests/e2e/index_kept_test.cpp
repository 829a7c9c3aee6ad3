// A new index replaces the one in use only once it is whole. The real binary,
// asked to create a new index, is stopped at every question from the index
// question to the end of the build, by the end of its input, by a signal, by a
// failure and by Quit: the earlier kelbra.idx stays byte for byte, and nothing of
// the new one is left in the data folder.
#include <csignal>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "control/failure_handler.h"
#include "kelbra_child.h"
#include "support/paf_builder.h"
#include "support/temp_folder.h"

namespace kelbra {
namespace {

namespace fs = std::filesystem;
using testing::readText;

// Records that no build of the fixture writes: (1, RIN 7) and (2, RIN 9).
const std::string kEarlierIndex("\0\0\0\0\0\0\xF0\x3F\0\0\xE0\x40\0\0\0\0\0\0\0\x40\0\0\x10\x41",
                                24);

class EarlierIndexWorld {
 public:
  explicit EarlierIndexWorld(int generations) {
    fs::create_directory(data());
    testing::PafBuilder paf;
    testing::addPedigreeCollapse(paf, generations);
    paf.writeTo(data());
    testing::writeText(data() / "kelbra.idx", kEarlierIndex);
  }
  fs::path data() const { return root_.path() / "data"; }
  fs::path root() const { return root_.path(); }
  std::vector<std::string> dataFiles() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(data())) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }
  // A new index being written beside the earlier one, and holding records.
  bool newIndexGrowing() const {
    for (const auto& entry : fs::directory_iterator(data())) {
      const std::string name = entry.path().filename().string();
      std::error_code error;
      if (name.starts_with(".kelbra.idx.") && fs::file_size(entry.path(), error) > 0) return true;
    }
    return false;
  }

 private:
  testing::TempFolder root_;
};

struct Case {
  const char* where;
  std::string answers;  // after the data path
  int status;
  int signal = 0;            // sent once the screen shows marker
  const char* marker = "";   // or, without one, once the new index grows
  int generations = 4;       // of the fixture's pedigree collapse
  rlim_t fileSizeLimit = 0;  // a disk that fills up
};

const std::vector<std::string> kDataFiles = {"INDIV2.DAT", "MARR2.DAT", "NAME2.DAT", "kelbra.idx"};

TEST(EarlierIndex, StaysAsItWasUntilTheNewOneIsWhole) {
  const Case cases[] = {
      {"the end of input at the index question", "", 1},
      {"the end of input at the base question", "C", 1},
      {"the end of input at the base question asked again", "C\n99999\n", 1},
      {"the end of input at a candidate of the name search", "C\nHusband\n", 1},
      {"the end of input at the continue prompt", "C\nHusband\nN", 1},
      {"the end of input at the search-again prompt", "C\nNobody\n", 1},
      {"the end of input at the generations question", "C\n\n", 1},
      {"the end of input at the generations question asked again", "C\n\n0\n", 1},
      {"Quit at the search-again prompt", "C\nNobody\nQ", 0},
      {"Abort after a disk full during the build", "C\n\n12\na", kAbortStatus, 0, "", 12, 2000},
      {"SIGINT at the base question", "C", 128 + SIGINT, SIGINT, "Enter base RIN"},
      {"SIGHUP at a candidate", "C\nHusband\n", 128 + SIGHUP, SIGHUP, "Is this the individual"},
      {"SIGTERM at the generations question", "C\n\n", 128 + SIGTERM, SIGTERM,
       "Enter Number of Generations"},
      // 16 million records: the signal comes while they are written.
      {"SIGTERM during the build", "C\n\n24\n", 128 + SIGTERM, SIGTERM, "", 24},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    EarlierIndexWorld world(c.generations);
    testing::ChildRun child;
    child.folder = world.root();
    child.answers = world.data().string() + "/\n" + c.answers;
    if (c.fileSizeLimit != 0) {
      child.setUp = [limit = c.fileSizeLimit] { return testing::limitFileSize(limit); };
    }
    if (c.signal != 0) {
      testing::SignalAt point;
      point.signal = c.signal;
      point.marker = c.marker;
      if (*c.marker == '\0') point.reached = [&world] { return world.newIndexGrowing(); };
      child.signalAt = point;
    }
    const testing::ChildOutcome outcome = testing::runKelbraChild(child);
    ASSERT_TRUE(outcome.ended) << outcome.out;
    EXPECT_EQ(outcome.status, c.status) << outcome.err;
    EXPECT_EQ(outcome.out.find("<D>escendant chart"), std::string::npos) << "the build ended";
    EXPECT_EQ(readText(world.data() / "kelbra.idx"), kEarlierIndex);
    EXPECT_EQ(world.dataFiles(), kDataFiles);
  }
}

// The same build run to its end: the new index takes the earlier one's place.
TEST(EarlierIndex, IsReplacedWhenTheNewOneIsWhole) {
  EarlierIndexWorld world(3);
  testing::ChildRun child;
  child.folder = world.root();
  child.answers = world.data().string() + "/\nC\n\n3\nq";
  const testing::ChildOutcome outcome = testing::runKelbraChild(child);
  ASSERT_TRUE(outcome.ended) << outcome.out;
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_EQ(readText(world.data() / "kelbra.idx").size(), 7u * 12);
  EXPECT_EQ(world.dataFiles(), kDataFiles);
}

}  // namespace
}  // namespace kelbra
