#include <gtest/gtest.h>

#include <string>

#include "charts/ahnentafel_fixture.h"
#include "control/failure_handler.h"
#include "support/screen_grid.h"

namespace kelbra {
namespace {

namespace fixture = testing::ahnentafel;

using fixture::addSmiths;
using fixture::entriesOf;
using fixture::textOf;
using testing::renderScreen;
using testing::Scenario;

constexpr std::string_view kFaultReport =
    "|\nDevice I/O error.  Printer not on line or out of paper.|\n|\n"
    "Enter <{A}>bort, or <{R}>etry|\n^|";

// The Smiths' records 1, 2 and 3 to disk and printer; the printer refuses its
// n-th send, once. The script stops at the Abort/Retry prompt.
void runWithFaultAt(Scenario& scenario, int send) {
  addSmiths(scenario.paf);
  scenario.writePaf();
  scenario.writeIndex(entriesOf({1, 2, 3}));
  scenario.printer.failAt(send);
  scenario.console.line(scenario.dataPath()).keys("EAB");
}

TEST(AhnentafelPrinterFault, RetryPrintsTheLineThatFailedAndGoesOn) {
  Scenario scenario;
  runWithFaultAt(scenario, 10);  // after the set-up and the six opening lines
  scenario.console.keys("R").keys("QK");
  EXPECT_EQ(scenario.run(), 0);
  const std::string atPrompt = renderScreen(scenario.console.screenAtWait(5));
  EXPECT_NE(atPrompt.find("                     d: Abt  1910 York, England|\n 22200" +
                          std::string(kFaultReport)),
            std::string::npos)
      << atPrompt;
  // The paper holds the chart whole, as though nothing had failed.
  const std::string& paper = scenario.printer.bytes();
  const std::string afterHeader =
      "++++\r\n 1  SMITH, John William (1) b: 12 Mar 1850 Leeds, Yorkshire, England\r\n"
      "                     d: Abt  1910 York, England\r\n"
      "    Spouse: JONES, Mary (8)  b: 1852 Wakefield\r\n";
  EXPECT_NE(paper.find(afterHeader), std::string::npos) << paper;
  EXPECT_TRUE(paper.ends_with(std::string("\x12\x1bl", 3) + '\0'));
  // The disk file is whole.
  const std::string disk = textOf(scenario.fileBytes("AHNENTAF.TXT"));
  EXPECT_NE(disk.find(" 1  SMITH, John William (1)"), std::string::npos);
  EXPECT_TRUE(
      disk.ends_with("Chart printed by KELBRA.EXE, a chart printer for PAF 2 databases\r\n"));
}

TEST(AhnentafelPrinterFault, AbortEndsTheProgramAndKeepsTheDiskLinesWritten) {
  Scenario scenario;
  runWithFaultAt(scenario, 12);  // the spouse's line
  scenario.console.keys("a");
  EXPECT_EQ(scenario.run(), kAbortStatus);
  EXPECT_EQ(textOf(scenario.fileBytes("AHNENTAF.TXT")),
            "                            AHNENTAFEL CHART\r\n"
            "\r\n" +
                std::string(29, '+') + " Generation  1" + std::string(32, '+') +
                "\r\n"
                " 1  SMITH, John William (1) b: 12 Mar 1850 Leeds, Yorkshire, England\r\n"
                "                     d: Abt  1910 York, England\r\n"
                "    Spouse: JONES, Mary (8)  b: 1852 Wakefield\r\n"
                "                     d: 30 Nov 1920 Wakefield\r\n");
  EXPECT_FALSE(scenario.output.diskFileOpen());
  const std::string screen = renderScreen(scenario.console.screen());
  EXPECT_NE(screen.find("d: 30 Nov 1920 Wakefield|\n 22200" + std::string(kFaultReport)),
            std::string::npos)
      << screen;
}

// Each printer step reports its own location number.
TEST(AhnentafelPrinterFault, TheReportNamesTheStepThatPrinted) {
  struct Case {
    int send;
    const char* location;
    const char* what;
  };
  for (const Case c :
       {Case{1, " 20140", "the first set-up sequence"},
        Case{3, " 20142", "the third set-up sequence"},
        Case{9, " 20180", "the first generation header"},
        Case{11, " 22220", "the base individual's death line"},
        Case{15, " 20270", "the second generation header"}, Case{20, " 20450", "the end line"},
        Case{22, " 20550", "the credit line"}, Case{23, " 20560", "the form feed"},
        Case{25, " 20590", "the last reset sequence"}}) {
    Scenario scenario;
    runWithFaultAt(scenario, c.send);
    scenario.console.keys("R").keys("QK");
    EXPECT_EQ(scenario.run(), 0) << c.what;
    // A row of its own, the first one when the fault comes before the title.
    const std::string atPrompt = "\n" + renderScreen(scenario.console.screenAtWait(5));
    EXPECT_NE(atPrompt.find(std::string("\n") + c.location + std::string(kFaultReport)),
              std::string::npos)
        << c.what << "\n"
        << atPrompt;
    // The failed send is made again: one more than the chart's 25.
    EXPECT_EQ(scenario.printer.sends(), 26) << c.what;
  }
}

}  // namespace
}  // namespace kelbra
