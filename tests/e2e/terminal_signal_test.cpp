// Signals in a real terminal while the index is built and while a chart is
// written: the program ends at once with 128 + the signal, the terminal as it
// was, and its files end on whole records and whole lines holding all that was
// made before the signal.
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "index/index_entry.h"
#include "support/paf_builder.h"
#include "support/scenario.h"
#include "support/temp_folder.h"
#include "tmux_session.h"

namespace kelbra {
namespace {

namespace fs = std::filesystem;
using testing::eventually;
using testing::readText;
using testing::shellQuoted;
using testing::TempFolder;
using testing::TmuxSession;

const std::string kPathQuestion = "Enter drive:\\path of PAF data files ?";

std::uint64_t sizeOf(const fs::path& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 ? static_cast<std::uint64_t>(info.st_size) : 0;
}

pid_t childOf(pid_t shell) {
  std::ifstream children("/proc/" + std::to_string(shell) + "/task/" + std::to_string(shell) +
                         "/children");
  pid_t child = 0;
  children >> child;
  return child;
}

// The pane runs timeout, which runs the shell, which runs kelbra.
pid_t kelbraIn(TmuxSession& tmux) {
  return childOf(childOf(std::stoi(tmux.format("#{pane_pid}"))));
}

class TerminalSignal : public ::testing::Test {
 protected:
  static constexpr int kGenerations = 24;
  void SetUp() override {
    if (!testing::tmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
    testing::PafBuilder paf;
    // Two persons a generation: 24 generations give 16 million index records,
    // a build long enough that the signal surely comes while it runs.
    testing::addPedigreeCollapse(paf, kGenerations);
    fs::create_directory(data());
    paf.writeTo(data());
  }

  fs::path data() const { return folder_.path() / "data"; }
  fs::path file(const char* name) const { return data() / name; }

  // kelbra in a shell that notes the terminal settings before and after it and
  // its exit status.
  std::string shellCommand() const {
    const std::string kelbra = shellQuoted(KELBRA_BINARY) + " --printer " +
                               shellQuoted((folder_.path() / "printout.prn").string());
    return "timeout --foreground 60 /bin/sh -c " +
           shellQuoted("stty -a > before; " + kelbra + "; echo $? > status; stty -a > after");
  }

  // Freezes kelbra as soon as `growing` has taken its first block, so that the
  // signal surely comes while the work goes on; returns the size it had then.
  std::uint64_t stopWhenWritten(pid_t kelbra, const fs::path& growing) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (sizeOf(growing) == 0 && std::chrono::steady_clock::now() < end) {
    }
    // A moment more, so that the buffer holds what is not yet on disk.
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ::kill(kelbra, SIGSTOP);
    return sizeOf(growing);
  }

  // Sends the signal to the frozen program and lets it go on; true when the
  // program itself ended within the deadline, timed from the signal to its exit
  // alone: the shell's work after it and the polling of files are left out, as
  // they grow long on a loaded machine. The shell then notes the terminal.
  bool signalAndWaitForTheEnd(pid_t kelbra, int signal, std::chrono::milliseconds deadline) {
    const int exited = static_cast<int>(::syscall(SYS_pidfd_open, kelbra, 0));
    if (exited < 0) ADD_FAILURE() << "no pidfd for " << kelbra;
    const auto start = std::chrono::steady_clock::now();
    ::kill(kelbra, signal);
    ::kill(kelbra, SIGCONT);
    pollfd ended{exited, POLLIN, 0};
    const bool inTime = exited >= 0 && ::poll(&ended, 1, static_cast<int>(deadline.count())) == 1;
    ended_ = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - start);
    if (exited >= 0) ::close(exited);
    EXPECT_TRUE(eventually([&] { return !readText(folder_.path() / "after").empty(); }))
        << "the shell noted no terminal settings after the program";
    return inTime;
  }

  // Waits for the path question, notes kelbra's process and types the data
  // folder.
  void answerThePathQuestion(TmuxSession& tmux, pid_t& kelbra) {
    ASSERT_TRUE(tmux.waitForText(kPathQuestion));
    kelbra = kelbraIn(tmux);
    ASSERT_GT(kelbra, 0);
    tmux.type(data().string() + "/");
    tmux.sendKeys({"Enter"});
  }

  void expectTerminalAsItWas() {
    EXPECT_FALSE(readText(folder_.path() / "before").empty());
    EXPECT_EQ(readText(folder_.path() / "after"), readText(folder_.path() / "before"));
  }

  TempFolder folder_;
  std::chrono::milliseconds ended_{0};
};

TEST_F(TerminalSignal, DuringTheBuildTheRecordsBuiltAreKeptWholeAndTheTerminalRestored) {
  for (const int signal : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(signal);
    fs::remove(file("kelbra.idx"));
    fs::remove(folder_.path() / "after");
    TmuxSession tmux(folder_.path(), shellCommand());
    pid_t kelbra = 0;
    ASSERT_NO_FATAL_FAILURE(answerThePathQuestion(tmux, kelbra));
    ASSERT_TRUE(tmux.waitForText("RIN"));
    tmux.sendKeys({"Enter"});
    tmux.type(std::to_string(kGenerations));
    tmux.sendKeys({"Enter"});
    const std::uint64_t atTheSignal = stopWhenWritten(kelbra, file("kelbra.idx"));
    ASSERT_TRUE(signalAndWaitForTheEnd(kelbra, signal, std::chrono::seconds(1)))
        << "still running " << ended_.count() << " ms after the signal";
    EXPECT_EQ(readText(folder_.path() / "status"), std::to_string(128 + signal) + "\n");
    expectTerminalAsItWas();
    const std::uint64_t kept = sizeOf(file("kelbra.idx"));
    EXPECT_EQ(kept % 12, 0u);
    // The records still in memory went out too (none, when the signal came just
    // after a block had gone to disk).
    EXPECT_GE(kept, atTheSignal);
    EXPECT_LT(kept, 12u * ((1u << kGenerations) - 1));  // the build had not ended
    // Every record in its place, those still going to disk behind included.
    std::string expected;
    for (double n = 1; expected.size() < kept; ++n) {
      const IndexFile::Record record = encodeIndexEntry({n, testing::pedigreeCollapseRin(n)});
      expected.append(record.begin(), record.end());
    }
    EXPECT_TRUE(readText(file("kelbra.idx")) == expected) << "records lost or out of place";
  }
}

// The last line of the printer stream that the chart file holds as well, whole
// with the line ends around it. The page breaks (the form feed, the page number
// and the empty lines about them) go to the printer alone, and the signal may
// come just after one.
std::string lastChartLine(const std::string& printed) {
  const std::string pageNumber = std::string(35, ' ') + "Page ";
  for (std::size_t end = printed.rfind("\r\n"); end != std::string::npos && end > 0;) {
    const std::size_t start = printed.rfind("\r\n", end - 1);
    if (start == std::string::npos) break;
    const std::string line = printed.substr(start + 2, end - start - 2);
    if (!line.empty() && line.find('\f') == std::string::npos && !line.starts_with(pageNumber)) {
      return "\r\n" + line + "\r\n";
    }
    end = start;
  }
  return {};
}

TEST_F(TerminalSignal, DuringAChartTheLinesShownAreKeptWholeAndTheTerminalRestored) {
  {  // the index, built once
    TmuxSession tmux(folder_.path(), shellCommand());
    ASSERT_TRUE(tmux.waitForText(kPathQuestion));
    tmux.type(data().string() + "/");
    tmux.sendKeys({"Enter"});
    ASSERT_TRUE(tmux.waitForText("RIN"));
    tmux.sendKeys({"Enter"});
    tmux.type("18");
    tmux.sendKeys({"Enter"});
    ASSERT_TRUE(tmux.waitForText("<D>escendant chart"));
    tmux.type("q");
    ASSERT_TRUE(eventually([&] { return !readText(folder_.path() / "after").empty(); }));
  }
  for (const int signal : {SIGTERM, SIGHUP, SIGQUIT}) {
    SCOPED_TRACE(signal);
    fs::remove(file("AHNENTAF.TXT"));
    fs::remove(folder_.path() / "printout.prn");
    fs::remove(folder_.path() / "after");
    TmuxSession tmux(folder_.path(), shellCommand());
    pid_t kelbra = 0;
    ASSERT_NO_FATAL_FAILURE(answerThePathQuestion(tmux, kelbra));
    ASSERT_TRUE(tmux.waitForText("<E>xisting"));
    tmux.type("EAB");
    stopWhenWritten(kelbra, file("AHNENTAF.TXT"));
    ASSERT_TRUE(signalAndWaitForTheEnd(kelbra, signal, std::chrono::seconds(1)))
        << "still running " << ended_.count() << " ms after the signal";
    EXPECT_EQ(readText(folder_.path() / "status"), std::to_string(128 + signal) + "\n");
    expectTerminalAsItWas();
    const std::string disk = readText(file("AHNENTAF.TXT"));
    EXPECT_TRUE(disk.ends_with("\r\n"));
    EXPECT_LT(disk.size(), 60'000'000u);  // the chart had not ended
    // Every entry that went to the printer is in the file as well.
    const std::string printed = readText(folder_.path() / "printout.prn");
    const std::string last = lastChartLine(printed);
    ASSERT_FALSE(last.empty());
    EXPECT_NE(disk.find(last), std::string::npos) << last;
  }
}

}  // namespace
}  // namespace kelbra
