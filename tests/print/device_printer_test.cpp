#include "print/device_printer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>
#include <sstream>
#include <string>

#include "platform/failure.h"
#include "support/temp_folder.h"

namespace kelbra {
namespace {

using testing::readText;
using testing::TempFolder;
using testing::writeText;

const std::string kChartBytes = std::string("\x1b@\x1b:line one\r\n\0\xb3\r\n\x0c", 20);

// As in kelbra itself: a command that stops reading makes a write fail, not a signal.
class SigpipeIgnored {
 public:
  SigpipeIgnored() : previous_(std::signal(SIGPIPE, SIG_IGN)) {}
  ~SigpipeIgnored() { std::signal(SIGPIPE, previous_); }
  SigpipeIgnored(const SigpipeIgnored&) = delete;
  SigpipeIgnored& operator=(const SigpipeIgnored&) = delete;

 private:
  void (*previous_)(int);
};

// Sends the bytes and closes; the fault code of whichever step failed, else 0.
int printAndClose(Printer& printer, const std::string& bytes) {
  try {
    printer.send(bytes);
    printer.close();
  } catch (const Failure& failure) {
    return failure.code;
  }
  return 0;
}

TEST(DevicePrinter, ACommandReceivesTheExactBytes) {
  TempFolder folder;
  DevicePrinter printer("|cat > '" + (folder / "out.prn") + "'");
  EXPECT_EQ(printAndClose(printer, kChartBytes), 0);
  EXPECT_EQ(readText(folder.path() / "out.prn"), kChartBytes);
}

TEST(DevicePrinter, AFileGetsTheBytesAppended) {
  TempFolder folder;
  writeText(folder.path() / "printout.prn", "before|");
  DevicePrinter printer(folder / "PRINTOUT.PRN");
  EXPECT_EQ(printAndClose(printer, kChartBytes), 0);
  EXPECT_EQ(readText(folder.path() / "printout.prn"), "before|" + kChartBytes);
}

TEST(DevicePrinter, APrinterThatCannotTakeTheBytesIsADeviceFault) {
  const SigpipeIgnored sigpipeIgnored;
  TempFolder folder;
  for (const std::string& destination :
       {folder / "no folder/printout.prn", std::string("/dev/full"), std::string("|false"),
        std::string("|exit 3"), std::string("|kill -9 $$")}) {
    DevicePrinter printer(destination);
    EXPECT_EQ(printAndClose(printer, kChartBytes), kDeviceFault) << destination;
  }
}

// A command that cannot run, or ends before it takes anything, fails at the first
// bytes sent to it, not when the printout ends; the cause is its own message.
TEST(DevicePrinter, ACommandThatEndsAtOnceFailsAtTheFirstBytesWithItsCause) {
  const SigpipeIgnored sigpipeIgnored;
  const struct {
    const char* command;
    const char* cause;
  } cases[] = {
      {"|kelbra-no-such-printer -o raw", "kelbra-no-such-printer: not found"},
      {"|echo 'out of toner' >&2; exit 3", "out of toner"},
      {"|exit 4", "the printer command ended with status 4"},
      {"|true", "the printer command ended before it took the printout"},
  };
  for (const auto& c : cases) {
    DevicePrinter printer(c.command);
    try {
      printer.send("a");
      ADD_FAILURE() << c.command << ": the first bytes went";
    } catch (const Failure& failure) {
      EXPECT_EQ(failure.code, kDeviceFault) << c.command;
      EXPECT_EQ(failure.cause, c.cause) << c.command;
    }
  }
}

// A printer file whose folder went while the chart printed into it has lost the
// stream: closing it is a device fault, not a printout.
TEST(DevicePrinter, AFileWhoseFolderWentWhileItWasPrintedIsADeviceFault) {
  TempFolder folder;
  std::filesystem::create_directory(folder.path() / "printer");
  DevicePrinter printer(folder / "printer/printout.prn");
  printer.send(kChartBytes);
  std::filesystem::remove_all(folder.path() / "printer");
  try {
    printer.close();
    ADD_FAILURE() << "the close did not fail";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.code, kDeviceFault);
  }
}

TEST(DevicePrinter, RetryAfterAFaultOpensThePrinterAfresh) {
  TempFolder folder;
  DevicePrinter printer(folder / "later/printout.prn");
  EXPECT_EQ(printAndClose(printer, "lost"), kDeviceFault);
  std::filesystem::create_directory(folder.path() / "later");
  EXPECT_EQ(printAndClose(printer, "kept"), 0);
  EXPECT_EQ(readText(folder.path() / "later/printout.prn"), "kept");
}

// A named pipe as the printer (a spooler reads it): with nobody reading it is the
// device fault at once, not an open that waits; once a reader is there Retry
// prints, and the reader gets every byte.
TEST(DevicePrinter, AFifoWithoutAReaderIsADeviceFaultAndRetryPrintsOnceOneReads) {
  TempFolder folder;
  const std::filesystem::path fifo = folder.path() / "spool";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0666), 0);
  DevicePrinter printer(fifo.string());
  EXPECT_EQ(printAndClose(printer, kChartBytes), kDeviceFault);
  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(reader, 0);
  EXPECT_EQ(printAndClose(printer, kChartBytes), 0);
  std::string received(kChartBytes.size() + 1, '\0');
  const ssize_t n = ::read(reader, received.data(), received.size());
  ::close(reader);
  ASSERT_GE(n, 0);
  received.resize(static_cast<std::size_t>(n));
  EXPECT_EQ(received, kChartBytes);
}

// Retry after a fault at the end of a job: the printer is closed again.
int closeAgain(Printer& printer) {
  try {
    printer.close();
  } catch (const Failure& failure) {
    return failure.code;
  }
  return 0;
}

// A command that fails the first time it runs and prints into out.prn the next.
std::string failingOnce(const TempFolder& folder, const std::string& firstRun) {
  return "|if [ -e '" + (folder / "ran") + "' ]; then cat > '" + (folder / "out.prn") +
         "'; else touch '" + (folder / "ran") + "'; " + firstRun + "; exit 1; fi";
}

TEST(DevicePrinter, RetryAfterACommandFailedAtTheEndRunsTheWholeJobAgain) {
  TempFolder folder;
  DevicePrinter printer(failingOnce(folder, "cat >/dev/null"));
  EXPECT_EQ(printAndClose(printer, "one\r\n"), kDeviceFault);
  EXPECT_EQ(closeAgain(printer), 0);
  EXPECT_EQ(readText(folder.path() / "out.prn"), "one\r\n");
  // The next job starts empty.
  EXPECT_EQ(printAndClose(printer, "two\r\n"), 0);
  EXPECT_EQ(readText(folder.path() / "out.prn"), "two\r\n");
}

TEST(DevicePrinter, RetryAfterACommandStoppedReadingSendsTheJobFromItsStart) {
  const SigpipeIgnored sigpipeIgnored;
  TempFolder folder;
  DevicePrinter printer(failingOnce(folder, "head -c 1 >/dev/null"));
  const std::string large(1 << 20, 'x');  // more than a pipe holds
  printer.send("first\r\n");
  try {
    printer.send(large);
    ADD_FAILURE() << "the command stopped reading, yet the bytes went";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.code, kDeviceFault);
  }
  EXPECT_EQ(printAndClose(printer, large), 0);
  const std::string printed = readText(folder.path() / "out.prn");
  EXPECT_EQ(printed.size(), 7 + large.size());
  EXPECT_TRUE(printed == "first\r\n" + large) << printed.substr(0, 20);
}

TEST(DevicePrinter, ACommandThatKeepsFailingIsAFaultAtEveryRetry) {
  DevicePrinter printer("|cat >/dev/null; exit 1");
  EXPECT_EQ(printAndClose(printer, kChartBytes), kDeviceFault);
  for (int retry = 0; retry < 2; ++retry) EXPECT_EQ(closeAgain(printer), kDeviceFault);
}

// kelbra ignores SIGPIPE for itself; a printer command must not inherit that.
TEST(DevicePrinter, TheCommandGetsTheDefaultActionForSIGPIPEBack) {
  TempFolder folder;
  {
    const SigpipeIgnored sigpipeIgnored;
    DevicePrinter printer("|cat >/dev/null; grep '^SigIgn:' /proc/self/status > '" +
                          (folder / "status") + "'");
    EXPECT_EQ(printAndClose(printer, "x"), 0);
  }
  std::istringstream status(readText(folder.path() / "status"));
  std::string label;
  unsigned long long ignored = ~0ull;
  status >> label >> std::hex >> ignored;
  EXPECT_EQ(label, "SigIgn:");
  EXPECT_EQ(ignored & (1ull << (SIGPIPE - 1)), 0u) << std::hex << ignored;
}

}  // namespace
}  // namespace kelbra
