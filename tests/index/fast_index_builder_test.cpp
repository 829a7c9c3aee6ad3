// The fast index build against its plain twin: the same index bytes, the same
// screen, the same failure at the same step, over families of every shape and
// over a disk that fills at every write step.
#include <sys/resource.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "index/descent_index_build.h"
#include "index/index_entry.h"
#include "paf/record_layout.h"
#include "platform/failure.h"
#include "support/full_disk_child.h"
#include "support/scenario.h"
#include "support/screen_grid.h"

namespace kelbra {
namespace {

using layout::individual::kParentsMarriage;
using testing::PafBuilder;
using testing::Scenario;
using Family = std::function<void(PafBuilder&)>;
using Build = void (*)(Session&, Database&, const BuildRequest&);

constexpr std::string_view kIndexFollows = "\n(the index file)\n";

// What a build leaves: how it ended and where, the screen, then the index file.
// The scenario's database is written already.
std::string outcomeOf(Scenario& s, const BuildRequest& request, Build build) {
  s.useDataFolder();
  openBuildFiles(s.database);
  std::string ended = "whole";
  try {
    build(s.session, s.database, request);
  } catch (const Failure& failure) {
    ended = "failure " + std::to_string(failure.code) + " (" + failure.cause + ")";
    try {
      s.database.closeIndex();
    } catch (const Failure&) {
      ended += ", and at the closing";
    }
  }
  const std::vector<std::uint8_t> bytes = s.fileBytes("kelbra.idx");
  return ended + " at " + std::to_string(s.session.location) + "\n" +
         testing::renderScreen(s.console.screen()) + std::string(kIndexFollows) +
         std::string(bytes.begin(), bytes.end());
}

std::string outcomeOf(const Family& family, const BuildRequest& request, Build build) {
  Scenario s;
  family(s.paf);
  s.writePaf();
  return outcomeOf(s, request, build);
}

// The outcomes are alike; where their index files differ, the first record that does.
void expectAlike(const std::string& fast, const std::string& plain) {
  ASSERT_NE(plain.find(kIndexFollows), std::string::npos);
  const std::size_t indexAt = plain.find(kIndexFollows) + kIndexFollows.size();
  EXPECT_EQ(fast.substr(0, indexAt), plain.substr(0, indexAt));
  EXPECT_EQ(fast.size(), plain.size()) << "index files of other lengths";
  const std::size_t length = std::min(fast.size(), plain.size());
  for (std::size_t at = indexAt; at < length; at += IndexFile::kRecordLength) {
    if (fast.compare(at, IndexFile::kRecordLength, plain, at, IndexFile::kRecordLength) != 0) {
      ADD_FAILURE() << "index record " << (at - indexAt) / IndexFile::kRecordLength + 1
                    << " differs";
      return;
    }
  }
}

BuildRequest generations(double limit, double baseRin = 1) {
  return {baseRin, limit, limit == kMostGenerations};
}

// Persons whose parents are a marriage of two persons drawn at random: partners
// married again and again, parents left out, and with `loops` ancestors who are
// their own descendants.
Family randomFamily(int persons, unsigned seed, bool loops) {
  return [=](PafBuilder& paf) {
    std::mt19937 random(seed);
    for (int rin = 1; rin <= persons; ++rin) paf.person({});
    for (int child = 1; child <= persons; ++child) {
      const int lowest = loops ? 1 : child + 1;
      if (lowest > persons || random() % 8 == 0) continue;
      auto partner = [&] {
        return random() % 6 == 0 ? 0 : lowest + static_cast<int>(random() % (persons - lowest + 1));
      };
      const int husband = partner();
      paf.parents(child, paf.marriage(husband, partner()));
    }
  };
}

// A person whose parents' marriage is stored as -1, which names no record: the
// build fails where it reads that marriage. In a complete tree RIN n is number n.
Family parentsMarriageBelowZeroAt(int rin) {
  return [rin](PafBuilder& paf) {
    testing::addCompleteTree(paf, 7);
    paf.setInt16(paf.individual(rin), kParentsMarriage, -1);
  };
}

TEST(FastIndexBuild, GivesWhatThePlainBuildGives) {
  const struct {
    const char* name;
    Family family;
    BuildRequest request;
  } cases[] = {
      {"a pedigree collapse of two blocks and more",
       [](PafBuilder& paf) { testing::addPedigreeCollapse(paf, 14); }, generations(14)},
      {"the same collapse cut by the generation limit",
       [](PafBuilder& paf) { testing::addPedigreeCollapse(paf, 14); }, generations(9)},
      {"a complete tree", [](PafBuilder& paf) { testing::addCompleteTree(paf, 12); },
       generations(12)},
      {"a line of fathers over all 53 generations",
       [](PafBuilder& paf) { testing::addLineOfFathers(paf, 56); }, generations(53)},
      {"remarriages and missing parents", randomFamily(400, 1, false), generations(53)},
      {"remarriages and missing parents, a smaller family", randomFamily(60, 2, false),
       generations(53)},
      {"pedigree loops, cut by the generation limit", randomFamily(40, 3, true), generations(11)},
      {"pedigree loops, another family", randomFamily(200, 4, true), generations(8)},
      {"a base from the middle of the family", randomFamily(300, 5, false), generations(40, 7)},
      {"a base of RIN 0", [](PafBuilder& paf) { testing::addCompleteTree(paf, 3); },
       generations(3, 0)},
      {"a base typed as a fraction", [](PafBuilder& paf) { testing::addCompleteTree(paf, 3); },
       generations(3, 2.5)},
      {"a base below 0", [](PafBuilder& paf) { testing::addCompleteTree(paf, 3); },
       generations(3, -5)},
      {"a base beyond the RINs a database holds",
       [](PafBuilder& paf) { testing::addCompleteTree(paf, 3); }, generations(3, 70000)},
      {"the base's parents' marriage names no record", parentsMarriageBelowZeroAt(1),
       generations(7)},
      {"a parents' marriage that names no record, after records that turned the spinner",
       parentsMarriageBelowZeroAt(45), generations(7)},
      {"a base the individuals file holds no record for",
       [](PafBuilder& paf) { testing::addCompleteTree(paf, 3); }, generations(3, 100)},
      {"a parent the individuals file holds no record for",
       [](PafBuilder& paf) {
         testing::addCompleteTree(paf, 3);
         paf.parents(4, paf.marriage(500, 3000));
       },
       generations(5)},
      {"a parents' marriage beyond the marriages file",
       [](PafBuilder& paf) {
         testing::addCompleteTree(paf, 3);
         paf.setInt16(paf.individual(2), kParentsMarriage, 30000);
       },
       generations(5)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    expectAlike(outcomeOf(c.family, c.request, buildDescentIndex),
                outcomeOf(c.family, c.request, buildDescentIndexPlainly));
  }
}

// The outcome of a build in a child process whose files may not grow beyond
// `limit` bytes, as a disk that fills up.
std::string outcomeOnAFullDisk(const Family& family, const BuildRequest& request, Build build,
                               rlim_t limit) {
  Scenario s;
  family(s.paf);
  s.writePaf();
  const testing::ChildReport report =
      testing::onAFullDisk(limit, [&] { return outcomeOf(s, request, build); });
  return report.exitedCleanly ? report.text : report.text + "\nthe child did not end well";
}

// The size of the index file in an outcome.
std::size_t indexSizeIn(const std::string& outcome) {
  return outcome.size() - (outcome.find(kIndexFollows) + kIndexFollows.size());
}

// The buffer holds 8192 records (98,304 bytes): the disk fills at the seed, within
// each block, whose last record a father or a mother wrote, and within the last
// records, which go out when the build ends (the seed's step when the base is
// alone); a disk full comes before a failure of the records that follow.
TEST(FastIndexBuild, FailsOnAFullDiskWhereThePlainBuildFails) {
  constexpr rlim_t kBlock = 8192 * IndexFile::kRecordLength;
  const struct {
    const char* name;
    Family family;
    BuildRequest request;
  } cases[] = {
      {"a collapse of 32,767 records",
       [](PafBuilder& paf) { testing::addPedigreeCollapse(paf, 15); }, generations(15)},
      {"a collapse of 16 buffers, more than go to disk behind at once",
       [](PafBuilder& paf) { testing::addPedigreeCollapse(paf, 17); }, generations(17)},
      {"a parents' marriage that names no record, reached after buffers went to disk",
       [](PafBuilder& paf) {
         testing::addPedigreeCollapse(paf, 15);
         paf.setInt16(paf.individual(27), kParentsMarriage, -1);  // a wife of generation 14
       },
       generations(15)},
      {"pedigree loops and missing parents", randomFamily(300, 6, true), generations(16)},
      {"the base alone", [](PafBuilder& paf) { testing::addCompleteTree(paf, 1); }, generations(3)},
  };
  std::string stepsSeen;
  for (const auto& c : cases) {
    const std::size_t size = indexSizeIn(outcomeOf(c.family, c.request, buildDescentIndex));
    std::vector<rlim_t> limits = {0, size - 1};
    for (rlim_t limit = 5; limit < size; limit += kBlock) limits.push_back(limit);
    for (const rlim_t limit : limits) {
      SCOPED_TRACE(::testing::Message() << c.name << ", " << limit << " bytes of " << size);
      const std::string plain =
          outcomeOnAFullDisk(c.family, c.request, buildDescentIndexPlainly, limit);
      ASSERT_TRUE(plain.starts_with("failure")) << plain.substr(0, 200);
      expectAlike(outcomeOnAFullDisk(c.family, c.request, buildDescentIndex, limit), plain);
      stepsSeen += plain.substr(plain.find(" at ") + 4, 4) + " ";
    }
  }
  for (const char* step : {"1080", "1212", "1280"}) {
    EXPECT_NE(stepsSeen.find(step), std::string::npos) << "no failure at " << step;
  }
}

}  // namespace
}  // namespace kelbra
