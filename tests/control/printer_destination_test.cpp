// A printer that cannot be opened or written, as the user names it with
// --printer, reaches the failure handler as the device fault.
#include <gtest/gtest.h>

#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "control/failure_handler.h"
#include "control/program_parts.h"
#include "platform/failure.h"
#include "platform/printer.h"
#include "support/screen_grid.h"
#include "support/scripted_console.h"

namespace kelbra {
namespace {

using testing::ScriptedConsole;

struct Destination {
  const char* what;
  const char* name;
};

void PrintTo(const Destination& d, std::ostream* out) {
  *out << d.what;
}

class UnusablePrinter : public ::testing::TestWithParam<Destination> {
 protected:
  void SetUp() override { previous_ = std::signal(SIGPIPE, SIG_IGN); }
  void TearDown() override { std::signal(SIGPIPE, previous_); }

 private:
  void (*previous_)(int) = SIG_DFL;
};

TEST_P(UnusablePrinter, IsReportedAsTheDeviceFaultWithAbortOrRetry) {
  ScriptedConsole console;
  console.keys("a");
  DevicePrinter printer(GetParam().name);
  ProgramParts parts(console, printer);
  parts.output.choice.printer = true;
  parts.session.at(20140);
  // More than a pipe holds, so a command that reads nothing fails at a write.
  const std::string line(1024, 'x');
  EXPECT_THROW(
      {
        for (int i = 0; i < 1024; ++i) parts.output.toPrinter(line);
      },
      ProgramEnd);
  EXPECT_SCREEN(console, R"(
 20140|
Device I/O error.  Printer not on line or out of paper.|
|
Enter <{A}>bort, or <{R}>etry|
^|
)");
}

INSTANTIATE_TEST_SUITE_P(Destinations, UnusablePrinter,
                         ::testing::Values(Destination{"a folder that does not exist",
                                                       "/nonexistent-kelbra/printer.prn"},
                                           Destination{"a full device", "/dev/full"},
                                           Destination{"a command that fails", "|false"}));

// Each chart's printout ends with the chart: the command has taken all of it.
TEST(PrinterCommand, HasTheWholePrintoutWhenTheChartEnds) {
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("kelbra-printout-" + std::to_string(::getpid()));
  ScriptedConsole console;
  DevicePrinter printer("|cat > '" + file.string() + "'");
  ProgramParts parts(console, printer);
  parts.output.choice.printer = true;
  parts.output.toPrinter("one");
  parts.output.endPrintout();
  std::ifstream in(file, std::ios::binary);
  const std::string printed((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::filesystem::remove(file);
  EXPECT_EQ(printed, "one\r\n");
}

TEST(PrinterCommand, ThatFailsAtTheEndOfThePrintoutIsTheDeviceFault) {
  ScriptedConsole console;
  console.keys("r");
  DevicePrinter printer("|cat > /dev/null; exit 3");
  ProgramParts parts(console, printer);
  parts.output.choice.printer = true;
  parts.output.toPrinter("one");
  parts.session.at(20595);
  parts.output.endPrintout();
  EXPECT_SCREEN(console, R"(
 20595|
Device I/O error.  Printer not on line or out of paper.|
|
Enter <{A}>bort, or <{R}>etry|
^|
)");
}

}  // namespace
}  // namespace kelbra
