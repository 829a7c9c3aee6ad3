// A chart file that is a link onto a PAF file (symbolic or hard) is never written
// through: the chart fails as though the file could not be created, and the
// database stays byte for byte as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "charts/descendant_family.h"
#include "support/scenario.h"
#include "support/screen_grid.h"

namespace kelbra {
namespace {

namespace fs = std::filesystem;
using testing::Scenario;

enum class Link { Symbolic, Hard };

struct Case {
  const char* chartFile;
  const char* pafFile;
  Link link;
};

void makeLink(const fs::path& target, const fs::path& link, Link kind) {
  if (kind == Link::Symbolic) {
    fs::create_symlink(target.filename(), link);
  } else {
    fs::create_hard_link(target, link);
  }
}

TEST(UntouchableFiles, AChartFileThatIsALinkOntoAPafFileFailsAtItsCreationAndWritesNothing) {
  const Case cases[] = {
      {"AHNENTAF.TXT", "INDIV2.DAT", Link::Symbolic}, {"AHNENTAF.TXT", "NAME2.DAT", Link::Hard},
      {"AHNENTAF.TXT", "MARR2.DAT", Link::Symbolic},  {"DESCDAT.TXT", "INDIV2.DAT", Link::Hard},
      {"DESCDAT.TXT", "MARR2.DAT", Link::Symbolic},   {"DESCDAT.TXT", "NAME2.DAT", Link::Symbolic},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.chartFile << " onto " << c.pafFile
                                      << (c.link == Link::Hard ? " (hard)" : " (symbolic)"));
    Scenario s;
    const testing::FatherLine line = testing::buildFatherLine(s.paf, 4);
    s.writePaf();
    s.writeIndex(line.index);
    const std::vector<std::uint8_t> before = s.fileBytes(c.pafFile);
    makeLink(s.folder() / c.pafFile, s.folder() / c.chartFile, c.link);
    const bool ahnentafel = std::string(c.chartFile) == "AHNENTAF.TXT";
    s.console.line(s.dataPath()).keys("E");
    if (ahnentafel) {
      s.console.keys("AD");
    } else {
      s.console.keys("D").line("7").keys("Y").line("1").keys("Y").keys("D");
    }
    s.console.keys("A");  // Abort at the failure
    s.run();
    EXPECT_EQ(s.fileBytes(c.pafFile), before);
    const std::string screen = testing::renderScreen(s.console.screen());
    const std::string report = std::string(ahnentafel ? " 20100" : " 3040") +
                               "|\nUnknown Error Encountered.  Program Terminating.|";
    EXPECT_NE(screen.find(report), std::string::npos) << screen;
  }
}

}  // namespace
}  // namespace kelbra
