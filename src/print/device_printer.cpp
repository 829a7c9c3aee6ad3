#include "print/device_printer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <unordered_set>
#include <utility>

#include "platform/child_process.h"
#include "platform/descriptor_io.h"
#include "platform/failure.h"
#include "platform/host_path.h"

namespace kelbra {

namespace {
// A printer file removed while it was printed into (its folder gone) has lost
// the stream.
bool nameless(int fd) {
  struct stat info {};
  return ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_nlink == 0;
}

bool isPipe(const std::string& destination) {
  return !destination.empty() && destination[0] == '|';
}

bool writeAll(int fd, std::string_view bytes) {
  return writeAllTo(fd, bytes) == bytes.size();
}

// A command that cannot run (not found, not allowed) ends within this time; one
// that prints goes on reading until its job is sent.
constexpr int kStartWatchMilliseconds = 100;

// True when the child ended within the time, without reaping it.
bool endsWithin(pid_t child, int milliseconds) {
  const int pidfd = static_cast<int>(::syscall(SYS_pidfd_open, child, 0));
  if (pidfd < 0) return false;
  pollfd watch{pidfd, POLLIN, 0};
  int ready = 0;
  do {
    ready = ::poll(&watch, 1, milliseconds);
  } while (ready < 0 && errno == EINTR);
  ::close(pidfd);
  return ready > 0;
}

// How the ended child ended, as waitpid tells it.
int reap(pid_t child) {
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  return status;
}

// "sh: 1: lpr: not found" says "lpr: not found": the shell's name and line number
// tell the user nothing.
std::string withoutShellPrefix(std::string line) {
  for (const std::string_view shell : {"/bin/sh: ", "sh: "}) {
    if (!line.starts_with(shell)) continue;
    std::size_t rest = shell.size();
    while (rest < line.size() && std::isdigit(static_cast<unsigned char>(line[rest]))) ++rest;
    if (rest > shell.size() && line.compare(rest, 2, ": ") == 0) return line.substr(rest + 2);
    return line.substr(shell.size());
  }
  return line;
}

std::string exitCause(int status) {
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
    return "the printer command ended before it took the printout";
  }
  if (WIFSIGNALED(status)) {
    return "the printer command was ended by signal " + std::to_string(WTERMSIG(status));
  }
  return "the printer command ended with status " + std::to_string(WEXITSTATUS(status));
}

}  // namespace

DevicePrinter::DevicePrinter(std::string destination) : destination_(std::move(destination)) {}

DevicePrinter::~DevicePrinter() {
  closeQuietly();
  if (commandErrors_ >= 0) ::close(commandErrors_);
  if (keptJob_ >= 0) ::close(keptJob_);
}

void DevicePrinter::open() {
  if (isPipe(destination_)) {
    startCommand();
    sendKeptJob();
    return;
  }
  // O_NONBLOCK: a FIFO that nobody reads is a printer not on line (ENXIO), not an
  // open that waits for ever. Once open, writes wait for the printer as usual.
  do {
    fd_ = ::open(hostPath(destination_).c_str(),
                 O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NONBLOCK, 0666);
  } while (fd_ < 0 && errno == EINTR);
  if (fd_ < 0) throw Failure(kDeviceFault, systemCause(errno, destination_));
  const int flags = ::fcntl(fd_, F_GETFL);
  if (flags < 0 || ::fcntl(fd_, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    const int error = errno;
    ::close(std::exchange(fd_, -1));
    throw Failure(kDeviceFault, systemCause(error, destination_));
  }
  refuseKeptOffFile();
}

void DevicePrinter::refuseKeptOffFile() {
  const std::optional<FileIdentity> identity = identityOfDescriptor(fd_);
  if (!identity || std::find(keptOff_.begin(), keptOff_.end(), *identity) == keptOff_.end()) {
    return;
  }
  ::close(std::exchange(fd_, -1));
  throw Failure(kDeviceFault, "A file of the database cannot be the printer: " + destination_);
}

void DevicePrinter::startCommand() {
  if (commandErrors_ < 0) commandErrors_ = openScratchFile();
  struct stat errors {};
  errorsFrom_ = commandErrors_ >= 0 && ::fstat(commandErrors_, &errors) == 0 ? errors.st_size : 0;
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) throw Failure(kDeviceFault, systemCause(errno));
  // Written over the screen, a command's messages would garble it.
  const StartedChild started =
      startChild({"/bin/sh", "-c", destination_.substr(1)},
                 {.in = ends[0], .err = commandErrors_ >= 0 ? commandErrors_ : kNullDevice});
  ::close(ends[0]);
  if (started.pid < 0) {
    ::close(ends[1]);
    throw Failure(kDeviceFault, systemCause(started.error));
  }
  fd_ = ends[1];
  child_ = started.pid;
  if (endsWithin(child_, kStartWatchMilliseconds)) endedAtOnce();
}

// The job is lost on a command that has already ended: the fault is now, at the
// first line, with what the command said.
void DevicePrinter::endedAtOnce() {
  ::close(std::exchange(fd_, -1));
  const pid_t child = std::exchange(child_, -1);
  const int status = reap(child);
  throw Failure(kDeviceFault, commandCause(status));
}

// The first line the command wrote to its standard error this time, else how it ended.
std::string DevicePrinter::commandCause(int status) const {
  std::string said;
  if (commandErrors_ >= 0) {
    char buffer[512];
    const ssize_t n = ::pread(commandErrors_, buffer, sizeof buffer, errorsFrom_);
    if (n > 0) said.assign(buffer, static_cast<std::size_t>(n));
  }
  said = said.substr(0, said.find('\n'));
  if (said.empty()) return exitCause(status);
  return withoutShellPrefix(said);
}

void DevicePrinter::send(std::string_view bytes) {
  if (fd_ < 0) open();
  const std::size_t done = writeAllTo(fd_, bytes);
  if (done < bytes.size()) {
    // Closed, so that a Retry opens the printer (or starts the command) afresh
    // and sends the bytes whole.
    const int error = errno;
    takeBackPartOfFile(done);
    throw Failure(kDeviceFault, closedAfterRefusal(error));
  }
  if (child_ >= 0) keepForRetry(bytes);
}

// Kept in memory up to this size, then in the scratch file.
constexpr std::size_t kKeptTailLimit = 64 * 1024;

void DevicePrinter::keepForRetry(std::string_view bytes) {
  keptTail_.append(bytes);
  if (keptTail_.size() < kKeptTailLimit) return;
  if (keptJob_ < 0) keptJob_ = openScratchFile();
  if (keptJob_ < 0) return;  // then it all stays in memory
  const std::size_t done = writeAllAt(keptJob_, keptTail_, static_cast<std::uint64_t>(keptBytes_));
  keptBytes_ += static_cast<long long>(done);
  keptTail_.erase(0, done);
}

// The command started again gets what the one before it took, from the start.
void DevicePrinter::sendKeptJob() {
  char buffer[kKeptTailLimit];
  for (long long offset = 0; offset < keptBytes_;) {
    const ssize_t n = ::pread(keptJob_, buffer, sizeof buffer, static_cast<off_t>(offset));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0 || !writeAll(fd_, std::string_view(buffer, static_cast<std::size_t>(n)))) {
      throw Failure(kDeviceFault, closedAfterRefusal(errno));
    }
    offset += n;
  }
  if (!writeAll(fd_, keptTail_)) throw Failure(kDeviceFault, closedAfterRefusal(errno));
}

// A command that stopped reading says why on its standard error; a file or device
// has the system's word for it.
std::string DevicePrinter::closedAfterRefusal(int error) {
  if (child_ < 0) {
    closeQuietly();
    return systemCause(error);
  }
  ::close(std::exchange(fd_, -1));
  const pid_t child = std::exchange(child_, -1);
  const int status = reap(child);
  return commandCause(status);
}

void DevicePrinter::forgetKeptJob() {
  if (keptJob_ >= 0 && keptBytes_ > 0) (void)::ftruncate(keptJob_, 0);
  keptBytes_ = 0;
  keptTail_.clear();
}

// A file that took only the start of the bytes loses it again, so that the bytes
// sent whole at Retry stand there once.
void DevicePrinter::takeBackPartOfFile(std::size_t written) {
  struct stat status {};
  if (written == 0 || child_ >= 0 || ::fstat(fd_, &status) != 0) return;
  const auto taken = static_cast<off_t>(written);
  if (S_ISREG(status.st_mode) && status.st_size >= taken) {
    (void)::ftruncate(fd_, status.st_size - taken);
  }
}

// Retry after a command failed at the end of its job runs the job again, whole.
void DevicePrinter::close() {
  if (fd_ < 0 && !jobKept()) return;
  if (fd_ < 0) open();
  endStream();
  forgetKeptJob();
}

void DevicePrinter::endStream() {
  if (fd_ < 0) return;
  const bool removed = child_ < 0 && nameless(fd_);
  ::close(std::exchange(fd_, -1));
  if (removed) {
    throw Failure(kDeviceFault,
                  "The printer file was removed while it was printed: " + destination_);
  }
  if (child_ < 0) return;
  const pid_t child = std::exchange(child_, -1);
  const int status = reap(child);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    throw Failure(kDeviceFault, commandCause(status));
  }
}

// A command started again at each Retry says the same again: each line is passed
// on once, in the order it first came.
void DevicePrinter::passOnCommandErrors(int fd) const {
  if (commandErrors_ < 0) return;
  std::string said;
  char buffer[4096];
  off_t offset = 0;
  for (;;) {
    const ssize_t n = ::pread(commandErrors_, buffer, sizeof buffer, offset);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    said.append(buffer, static_cast<std::size_t>(n));
    offset += n;
  }
  if (!said.empty() && said.back() != '\n') said += '\n';
  std::unordered_set<std::string_view> passed;
  std::string out;
  for (std::size_t start = 0; start < said.size();) {
    const std::size_t end = said.find('\n', start) + 1;
    const std::string_view line(said.data() + start, end - start);
    if (passed.insert(line).second) out += line;
    start = end;
  }
  writeAllTo(fd, out);
}

void DevicePrinter::closeQuietly() {
  try {
    endStream();
  } catch (const Failure&) {
  }
}

}  // namespace kelbra
