#pragma once

// The real binary as a child process: its answers through a pipe, its screen and
// standard error to files, an optional set-up between fork and exec (a file size
// limit, another user, a read-only mount), and an optional pause at a prompt at
// which the test changes the world (removes a folder) before the rest is typed.
#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/temp_folder.h"

namespace kelbra::testing {

// The exit status of a child whose set-up could not be made on this machine.
inline constexpr int kCannotSetUp = 121;

struct ChildOutcome {
  bool ended = false;  // by itself, before the time limit
  int status = -1;     // exit status, or 128 + signal
  std::string out, err;
  std::chrono::milliseconds afterInput{0};  // from the end of the input to the exit
};

// The rest of the answers, typed once the screen shows `marker`, after `action`.
struct SecondPart {
  std::string marker;
  std::function<void()> action;
  std::string answers;
};

// A signal sent to the program once the screen shows `marker` or, with `reached`,
// once that holds.
struct SignalAt {
  int signal = 0;
  std::string marker;
  std::function<bool()> reached;
};

struct ChildRun {
  std::filesystem::path folder;  // the current folder
  // The binary run; a copy where another user can reach it, for a run as that user.
  std::filesystem::path program = KELBRA_BINARY;
  std::vector<std::string> arguments;
  std::string answers;
  std::function<bool()> setUp;  // in the child; false when it cannot be made
  std::optional<SecondPart> second;
  std::optional<SignalAt> signalAt;
  std::chrono::seconds limit{20};
};

inline bool writeAllTo(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = ::write(fd, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    text.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// The screen and standard error come back through pipes, which no file size
// limit of the child cuts short.
[[noreturn]] inline void execKelbra(const ChildRun& run, int input, int out, int err) {
  if (::chdir(run.folder.c_str()) != 0) ::_exit(kCannotSetUp);
  ::dup2(input, STDIN_FILENO);
  ::dup2(out, STDOUT_FILENO);
  ::dup2(err, STDERR_FILENO);
  if (run.setUp && !run.setUp()) ::_exit(kCannotSetUp);
  std::vector<char*> argv{const_cast<char*>(run.program.c_str())};
  for (const std::string& argument : run.arguments) {
    argv.push_back(const_cast<char*>(argument.c_str()));
  }
  argv.push_back(nullptr);
  ::execv(run.program.c_str(), argv.data());
  ::_exit(127);
}

// Collects what a pipe brings until it closes.
class PipeReader {
 public:
  explicit PipeReader(int fd) : thread_([this, fd] { readAll(fd); }) {}
  ~PipeReader() {
    if (thread_.joinable()) thread_.join();
  }
  std::string text() {
    std::lock_guard<std::mutex> lock(mutex_);
    return text_;
  }
  std::string finish() {
    thread_.join();
    return text_;
  }

 private:
  void readAll(int fd) {
    char buffer[4096];
    for (;;) {
      const ssize_t n = ::read(fd, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      std::lock_guard<std::mutex> lock(mutex_);
      text_.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
  }
  std::mutex mutex_;
  std::string text_;
  std::thread thread_;
};

inline bool waitForScreenText(PipeReader& out, const std::string& marker) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < end) {
    if (out.text().find(marker) != std::string::npos) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return false;
}

inline bool waitForSignalPoint(PipeReader& out, const SignalAt& point) {
  if (!point.reached) return waitForScreenText(out, point.marker);
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < end) {
    if (point.reached()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return false;
}

inline ChildOutcome runKelbraChild(const ChildRun& run) {
  int input[2], out[2], err[2];
  if (::pipe2(input, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0 ||
      ::pipe2(err, O_CLOEXEC) != 0) {
    return {};
  }
  const pid_t child = ::fork();
  if (child == 0) execKelbra(run, input[0], out[1], err[1]);
  ::close(input[0]);
  ::close(out[1]);
  ::close(err[1]);
  ::signal(SIGPIPE, SIG_IGN);
  PipeReader screen(out[0]);
  PipeReader errors(err[0]);
  writeAllTo(input[1], run.answers);
  if (run.second && waitForScreenText(screen, run.second->marker)) {
    run.second->action();
    writeAllTo(input[1], run.second->answers);
  }
  if (run.signalAt && waitForSignalPoint(screen, *run.signalAt)) {
    ::kill(child, run.signalAt->signal);
  }
  ::close(input[1]);
  const auto inputEnded = std::chrono::steady_clock::now();
  ChildOutcome outcome;
  int waitStatus = 0;
  const auto end = inputEnded + run.limit;
  while (::waitpid(child, &waitStatus, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() >= end) {
      ::kill(child, SIGKILL);
      ::waitpid(child, &waitStatus, 0);
      outcome.out = screen.finish();
      outcome.err = errors.finish();
      return outcome;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  outcome.afterInput = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now() - inputEnded);
  outcome.ended = true;
  outcome.status = WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : 128 + WTERMSIG(waitStatus);
  outcome.out = screen.finish();
  outcome.err = errors.finish();
  return outcome;
}

// Set-ups for the child.

inline bool limitFileSize(rlim_t bytes) {
  const rlimit limit{bytes, bytes};
  return ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

// Root may write anywhere; nobody may not.
inline bool withoutRootsRights() {
  if (::geteuid() != 0) return true;
  return ::setgid(65534) == 0 && ::setuid(65534) == 0 && ::geteuid() == 65534;
}

// A copy of the binary in folder, which another user can run when he can enter the
// folder: the build's own may lie in a checkout that only its owner enters.
inline std::filesystem::path programCopyIn(const std::filesystem::path& folder) {
  namespace fs = std::filesystem;
  const fs::path copy = folder / "kelbra";
  fs::copy_file(KELBRA_BINARY, copy, fs::copy_options::overwrite_existing);
  fs::permissions(copy, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                            fs::perms::others_read | fs::perms::others_exec);
  return copy;
}

// Without root's rights, and still able to run the program and to reach the folders:
// false (the run cannot be made) when a folder above them is closed to this user.
inline bool withoutRootsRightsReaching(const std::filesystem::path& program,
                                       const std::vector<std::filesystem::path>& folders) {
  if (!withoutRootsRights() || ::access(program.c_str(), X_OK) != 0) return false;
  return std::all_of(folders.begin(), folders.end(), [](const std::filesystem::path& folder) {
    return ::access(folder.c_str(), X_OK) == 0;
  });
}

inline bool writeToFile(const char* path, const std::string& text) {
  const int fd = ::open(path, O_WRONLY);
  if (fd < 0) return false;
  const bool written = writeAllTo(fd, text);
  ::close(fd);
  return written;
}

// A mount namespace of the child's own, through a user namespace when it is not
// root, so that the folder can be mounted read-only for it alone.
inline bool ownMountNamespace() {
  if (::geteuid() == 0 && ::unshare(CLONE_NEWNS) == 0) return true;
  const uid_t uid = ::geteuid();
  const gid_t gid = ::getegid();
  if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
  writeToFile("/proc/self/setgroups", "deny");
  return writeToFile("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") &&
         writeToFile("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1");
}

inline bool mountedReadOnly(const std::filesystem::path& folder) {
  const char* path = folder.c_str();
  return ownMountNamespace() && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
         ::mount(path, path, nullptr, MS_BIND, nullptr) == 0 &&
         ::mount(nullptr, path, nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
}

}  // namespace kelbra::testing
