/*
 * Forks a child that runs the work and sends the text it returns through a pipe; the parent drains
 * that pipe until end of file, which comes once no process holds the write end, and then collects
 * the exit status.
 */
#include "support/full_disk_child.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace kelbra::testing {

namespace {

void writeAll(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

std::string readAll(int fd) {
  std::string text;
  char buffer[65536];
  for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) != 0;) {
    if (n < 0) {
      if (errno == EINTR) continue;
      break;
    }
    text.append(buffer, static_cast<std::size_t>(n));
  }
  return text;
}

}  // namespace

ChildReport onAFullDisk(rlim_t limit, const std::function<std::string()>& work) {
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) return {false, "no pipe"};
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(pipeFds[0]);
    ::alarm(30);
    ::signal(SIGXFSZ, SIG_IGN);
    const rlimit fileSize{limit, limit};
    ::setrlimit(RLIMIT_FSIZE, &fileSize);
    writeAll(pipeFds[1], work());
    ::_exit(0);
  }
  ::close(pipeFds[1]);
  ChildReport report;
  // Reading comes before waiting: a text larger than the pipe can hold would otherwise leave the
  // child stuck in write and the parent in waitpid.
  report.text = readAll(pipeFds[0]);
  ::close(pipeFds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  report.exitedCleanly = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return report;
}

}  // namespace kelbra::testing
