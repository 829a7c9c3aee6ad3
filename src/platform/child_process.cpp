/*
 * Starts programs without a shell through posix_spawn and, when asked, gathers what they print.
 * runChild gives the child two pipes through startChild, reads both until they end, and only then
 * waits for the exit status, so a child with much to say does not block on a full pipe. A failure
 * to make the pipes or to spawn comes back in the returned struct, not as an exception. startChild
 * itself does not wait for the child.
 */
#include "platform/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <system_error>

extern char** environ;

namespace kelbra {

namespace {

// Both ends of a pipe, closed when it goes.
struct Pipe {
  // O_CLOEXEC keeps both ends out of the started program; the dup2 onto its standard streams makes
  // copies without that flag.
  Pipe() { made = ::pipe2(ends, O_CLOEXEC) == 0; }
  ~Pipe() {
    closeEnd(0);
    closeEnd(1);
  }
  Pipe(const Pipe&) = delete;
  Pipe& operator=(const Pipe&) = delete;
  void closeEnd(int end) {
    if (ends[end] >= 0) ::close(ends[end]);
    ends[end] = -1;
  }
  int ends[2] = {-1, -1};
  bool made = false;
};

// An inherited stream adds no action, so the child keeps this process's descriptor.
void addStream(posix_spawn_file_actions_t& actions, int stream, int target, int nullMode) {
  if (stream == kNullDevice) {
    posix_spawn_file_actions_addopen(&actions, target, "/dev/null", nullMode, 0);
  } else if (stream != kInheritedStream) {
    posix_spawn_file_actions_adddup2(&actions, stream, target);
  }
}

// Reads both pipes until the program has closed them.
void collect(int out, int err, ChildResult& result) {
  std::array<pollfd, 2> fds = {pollfd{out, POLLIN, 0}, pollfd{err, POLLIN, 0}};
  std::string* texts[2] = {&result.out, &result.err};
  char buffer[65536];
  int open = 2;
  while (open > 0) {
    if (::poll(fds.data(), fds.size(), -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    for (std::size_t i = 0; i < fds.size(); ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        // poll skips negative descriptors, so an ended pipe drops out while the other is still
        // read.
        fds[i].fd = -1;
        --open;
        continue;
      }
      texts[i]->append(buffer, static_cast<std::size_t>(n));
    }
  }
}

int waitFor(pid_t pid) {
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  // Follows the shell's convention: a program ended by SIGKILL, 9, gives 137.
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

}  // namespace

StartedChild startChild(const std::vector<std::string>& argv, ChildStreams streams) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  addStream(actions, streams.in, STDIN_FILENO, O_RDONLY);
  addStream(actions, streams.out, STDOUT_FILENO, O_WRONLY);
  addStream(actions, streams.err, STDERR_FILENO, O_WRONLY);
  // kelbra ignores SIGPIPE and SIGXFSZ; the program gets the usual behaviour back.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  sigaddset(&defaults, SIGXFSZ);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
  std::vector<char*> arguments;
  for (const std::string& argument : argv) arguments.push_back(const_cast<char*>(argument.c_str()));
  // The argument array must end with a null pointer; the strings stay owned by argv.
  arguments.push_back(nullptr);
  pid_t pid = -1;
  const int spawned =
      posix_spawn(&pid, argv[0].c_str(), &actions, &attributes, arguments.data(), environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  // posix_spawn returns the error number itself instead of setting errno.
  if (spawned != 0) return {.pid = -1, .error = spawned};
  return {.pid = pid, .error = 0};
}

ChildResult runChild(const std::vector<std::string>& argv) {
  ChildResult result;
  if (argv.empty()) return result;
  Pipe out, err;
  if (!out.made || !err.made) return result;
  const pid_t pid =
      startChild(argv, {.in = kNullDevice, .out = out.ends[1], .err = err.ends[1]}).pid;
  // These write ends must go before collect: while this process held one, its pipe would not reach
  // end of file and poll would wait forever.
  out.closeEnd(1);
  err.closeEnd(1);
  if (pid < 0) return result;
  result.started = true;
  collect(out.ends[0], err.ends[0], result);
  result.status = waitFor(pid);
  return result;
}

std::filesystem::path ownExecutableFolder() {
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return {};
  return self.parent_path();
}

}  // namespace kelbra
