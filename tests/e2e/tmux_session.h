#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "support/shell_quoted.h"

namespace kelbra::testing {

// Runs a shell command (under a time limit) and returns what it wrote.
inline std::string commandOutput(const std::string& command) {
  std::string output;
  FILE* pipe = ::popen(("timeout 10 " + command + " 2>/dev/null").c_str(), "r");
  if (pipe == nullptr) return output;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
    output.append(buffer, n);
  ::pclose(pipe);
  return output;
}

inline bool tmuxAvailable() {
  return std::system("command -v tmux >/dev/null 2>&1") == 0;
}

// Polls until the condition holds or the deadline passes; returns whether it held.
inline bool eventually(const std::function<bool()>& condition,
                       std::chrono::milliseconds deadline = std::chrono::seconds(10)) {
  const auto end = std::chrono::steady_clock::now() + deadline;
  for (;;) {
    if (condition()) return true;
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

// One tmux server of its own (a private socket) with one window of 80 columns and
// 25 rows (or as many as asked) running a shell command in a folder. The server is
// killed when the session ends.
class TmuxSession {
 public:
  TmuxSession(const std::filesystem::path& folder, const std::string& command, int rows = 25)
      : socket_("kelbra-test-" + std::to_string(::getpid()) + "-" +
                std::to_string(std::chrono::steady_clock::now().time_since_epoch().count())),
        config_(folder / ".tmux.conf") {
    // The pane stays after its program ends, so that its last screen can be read.
    std::ofstream(config_) << "set -g remain-on-exit on\nset -g status off\n";
    run("new-session -d -x 80 -y " + std::to_string(rows) + " -s kelbra -c " +
        shellQuoted(folder.string()) + " " + shellQuoted(command));
  }
  ~TmuxSession() {
    const std::string socketPath = format("#{socket_path}");
    run("kill-server");
    // tmux leaves the socket file of a killed server behind.
    std::error_code ignored;
    if (!socketPath.empty()) std::filesystem::remove(socketPath, ignored);
  }
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  // The rows of the pane (25 at least), trailing blanks left out.
  std::vector<std::string> rows() {
    std::vector<std::string> lines;
    const std::string text = run("capture-pane -p -t kelbra");
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
      lines.push_back(text.substr(start, end - start));
    }
    lines.resize(std::max<std::size_t>(lines.size(), 25));
    return lines;
  }
  std::string row(int number) { return rows()[number - 1]; }
  // The row with its colours and attributes as escape sequences (SGR).
  std::string rowWithAttributes(int number) {
    const std::string text = run("capture-pane -e -p -t kelbra -S " + std::to_string(number - 1) +
                                 " -E " + std::to_string(number - 1));
    return text.substr(0, text.find('\n'));
  }
  bool screenContains(std::string_view text) {
    for (const auto& line : rows()) {
      if (line.find(text) != std::string::npos) return true;
    }
    return false;
  }
  // The pane with the rows that scrolled off into its history.
  std::string withHistory() { return run("capture-pane -p -S - -t kelbra"); }
  bool waitForText(std::string_view text) {
    return eventually([&] { return screenContains(text); });
  }

  // Keys by tmux name ("Up", "F1", "Enter", "C-c"), each its own argument.
  void sendKeys(std::initializer_list<std::string_view> keys) {
    std::string arguments;
    for (auto key : keys) arguments += " " + shellQuoted(key);
    run("send-keys -t kelbra" + arguments);
  }
  // Text typed as it is, character by character.
  void type(std::string_view text) { run("send-keys -l -t kelbra " + shellQuoted(text)); }
  void resize(int columns, int rows) {
    run("resize-window -t kelbra -x " + std::to_string(columns) + " -y " + std::to_string(rows));
  }
  std::string format(std::string_view name) {
    std::string value = run("display-message -p -t kelbra " + shellQuoted(name));
    if (!value.empty() && value.back() == '\n') value.pop_back();
    return value;
  }

 private:
  std::string run(const std::string& arguments) {
    return commandOutput("tmux -L " + socket_ + " -f " + shellQuoted(config_.string()) + " " +
                         arguments);
  }

  std::string socket_;
  std::filesystem::path config_;
};

}  // namespace kelbra::testing
