// A printer that cannot be opened or written, as the user names it with
// --printer, reaches the failure handler as the device fault.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "control/failure_handler.h"
#include "control/program_parts.h"
#include "platform/failure.h"
#include "print/device_printer.h"
#include "print/pdf_printer.h"
#include "support/pdf_pages.h"
#include "support/screen_grid.h"
#include "support/scripted_console.h"
#include "support/temp_folder.h"
#include "support/test_year.h"

namespace kelbra {
namespace {

using testing::namesIn;
using testing::ScriptedConsole;
using testing::TempFolder;

struct Destination {
  const char* what;
  const char* name;
  const char* cause;  // the line under the message: what the system said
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
  ProgramParts parts(console, printer, testing::kTestYear);
  parts.output.open({.printer = true});
  parts.session.at(20140);
  // More than a pipe holds, so a command that reads nothing fails at a write.
  const std::string line(1024, 'x');
  EXPECT_THROW(
      {
        for (int i = 0; i < 1024; ++i) parts.output.toPrinter(line);
      },
      ProgramEnd);
  EXPECT_SCREEN(console,
                "\n 20140|\n"
                "Device I/O error.  Printer not on line or out of paper.|\n" +
                    std::string(GetParam().cause) +
                    "|\n"
                    "|\n"
                    "Enter <{A}>bort, or <{R}>etry|\n"
                    "^|\n");
}

INSTANTIATE_TEST_SUITE_P(
    Destinations, UnusablePrinter,
    ::testing::Values(Destination{"a folder that does not exist", "/nonexistent-kelbra/printer.prn",
                                  "No such file or directory: /nonexistent-kelbra/printer.prn"},
                      Destination{"a full device", "/dev/full", "No space left on device"},
                      Destination{"a command that fails", "|false",
                                  "the printer command ended with status 1"},
                      Destination{"a command that does not exist", "|kelbra-no-such-printer -o raw",
                                  "kelbra-no-such-printer: not found"}));

// Each chart's printout ends with the chart: the command has taken all of it.
TEST(PrinterCommand, HasTheWholePrintoutWhenTheChartEnds) {
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("kelbra-printout-" + std::to_string(::getpid()));
  ScriptedConsole console;
  DevicePrinter printer("|cat > '" + file.string() + "'");
  ProgramParts parts(console, printer, testing::kTestYear);
  parts.output.open({.printer = true});
  parts.output.toPrinter("one");
  parts.output.endPrintout();
  std::ifstream in(file, std::ios::binary);
  const std::string printed((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::filesystem::remove(file);
  EXPECT_EQ(printed, "one\r\n");
}

// Retry runs the command again on the whole printout: the first run's is lost.
TEST(PrinterCommand, ThatFailsAtTheEndOfThePrintoutIsTheDeviceFault) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("kelbra-failing-" + std::to_string(::getpid()));
  std::filesystem::create_directory(folder);
  const std::string ran = (folder / "ran").string(), out = (folder / "out.prn").string();
  ScriptedConsole console;
  console.keys("r");
  DevicePrinter printer("|if [ -e '" + ran + "' ]; then cat > '" + out + "'; else touch '" + ran +
                        "'; cat > /dev/null; exit 3; fi");
  ProgramParts parts(console, printer, testing::kTestYear);
  parts.output.open({.printer = true});
  parts.output.toPrinter("one");
  parts.session.at(20595);
  parts.output.endPrintout();
  std::ifstream in(out, std::ios::binary);
  const std::string printed((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::filesystem::remove_all(folder);
  EXPECT_EQ(printed, "one\r\n");
  EXPECT_SCREEN(console, R"(
 20595|
Device I/O error.  Printer not on line or out of paper.|
the printer command ended with status 3|
|
Enter <{A}>bort, or <{R}>etry|
^|
)");
}

// A console that runs `mend` just before the user presses the n-th key: what the
// user does about the fault while the prompt waits.
class MendingConsole : public ScriptedConsole {
 public:
  MendingConsole(int keyBeforeWhich, std::function<void()> mend)
      : keyBeforeWhich_(keyBeforeWhich), mend_(std::move(mend)) {}
  Key readKey() override {
    if (++keysRead_ == keyBeforeWhich_) mend_();
    return ScriptedConsole::readKey();
  }

 private:
  int keyBeforeWhich_;
  std::function<void()> mend_;
  int keysRead_ = 0;
};

// The PDF's folder is missing at the chart's end; the user makes it and retries.
TEST(VirtualPrinter, APdfThatCannotBeWrittenIsTheDeviceFaultAndRetryWritesItOnceItCan) {
  TempFolder folder;
  const std::filesystem::path pdf = folder.path() / "later" / "chart.pdf";
  MendingConsole console(2, [&] { std::filesystem::create_directory(pdf.parent_path()); });
  console.keys("rr");
  PdfPrinter printer(pdf.string(), PdfPrinter::Existing::Replace);
  ProgramParts parts(console, printer, testing::kTestYear);
  parts.output.open({.printer = true});
  parts.output.toPrinter("the only line");
  parts.session.at(20595);
  parts.output.endPrintout();
  const std::string report =
      " 20595|\n"
      "Device I/O error.  Printer not on line or out of paper.|\n"
      "No such file or directory: " +
      pdf.string() +
      "|\n"
      "|\n"
      "Enter <{A}>bort, or <{R}>etry|\n";
  EXPECT_SCREEN(console, "\n" + report + report + "^|\n");
  EXPECT_EQ(console.pending(), 0u);
  EXPECT_EQ(testing::printedLines(testing::pdfPageText(pdf, 1, 7.2)),
            std::vector<std::string>{"the only line"});
  EXPECT_EQ(namesIn(pdf.parent_path()), std::vector<std::string>{"chart.pdf"});
}

// The printer file's folder is missing at the first line; the user makes it while
// the prompt waits (at once, or after one more Retry) and the chart is printed whole.
TEST(PrinterFile, RetryOpensItAgainAndPrintsTheLineThatFailed) {
  for (const int keyThatFinds : {1, 2}) {
    SCOPED_TRACE(keyThatFinds);
    TempFolder folder;
    const std::filesystem::path file = folder.path() / "later" / "printer.prn";
    MendingConsole console(keyThatFinds,
                           [&] { std::filesystem::create_directory(file.parent_path()); });
    console.keys("rr");
    DevicePrinter printer(file.string());
    ProgramParts parts(console, printer, testing::kTestYear);
    parts.output.open({.printer = true});
    parts.session.at(20180);
    for (const char* line : {"one", "two", "three"}) parts.output.toPrinter(line);
    parts.output.endPrintout();
    EXPECT_EQ(console.pending(), keyThatFinds == 1 ? 1u : 0u);
    EXPECT_EQ(testing::readText(file), "one\r\ntwo\r\nthree\r\n");
  }
}

// The file size limit stops the line halfway; the user lifts it while the prompt
// waits. The half that the file took is given back, so the line stands there once.
TEST(PrinterFile, ALineTheFileTookInPartIsPrintedOnceAfterRetry) {
  TempFolder folder;
  const std::filesystem::path file = folder.path() / "printer.prn";
  testing::writeText(file, "old\r\n");
  rlimit before{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
  const auto previousSignal = std::signal(SIGXFSZ, SIG_IGN);
  rlimit limited = before;
  limited.rlim_cur = 10;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
  MendingConsole console(1, [&] { ::setrlimit(RLIMIT_FSIZE, &before); });
  console.keys("r");
  DevicePrinter printer(file.string());
  ProgramParts parts(console, printer, testing::kTestYear);
  parts.output.open({.printer = true});
  parts.output.toPrinter("0123456789");
  ::setrlimit(RLIMIT_FSIZE, &before);
  std::signal(SIGXFSZ, previousSignal);
  EXPECT_EQ(console.pending(), 0u);
  EXPECT_EQ(testing::readText(file), "old\r\n0123456789\r\n");
}

TEST(VirtualPrinter, AbortAtAPdfThatCannotBeWrittenLeavesNoFileBehind) {
  TempFolder folder;
  ScriptedConsole console;
  console.keys("a");
  PdfPrinter printer(folder / "later/chart.pdf", PdfPrinter::Existing::Replace);
  ProgramParts parts(console, printer, testing::kTestYear);
  parts.output.open({.printer = true});
  parts.output.toPrinter("lost with the folder");
  EXPECT_THROW(parts.output.endPrintout(), ProgramEnd);
  EXPECT_TRUE(namesIn(folder.path()).empty());
}

}  // namespace
}  // namespace kelbra
