// The whole scripted flow: a small PAF database, perhaps an index, and the answers
// a user types, all from the input. The program runs from its banner to its end
// (or to the end of the answers) with the screen as plain text and a printer that
// takes every byte. Any crash, sanitizer report or hang is a finding, and so is a
// PAF file that is not byte for byte what it was, or a file the program should
// never have written.
#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "control/program_flow.h"
#include "control/program_parts.h"
#include "fuzz_input.h"
#include "platform/failure.h"
#include "platform/printer.h"
#include "platform/stream_console.h"

namespace {

namespace fs = std::filesystem;
using kelbra::fuzz::Bytes;

class DiscardingPrinter : public kelbra::Printer {
 public:
  void send(std::string_view) override {}
};

const char* const kPafNames[] = {"INDIV2.DAT", "MARR2.DAT", "NAME2.DAT"};
// The index and the chart files, the ones of the charts beyond the original too.
const std::set<std::string> kWritable = {"kelbra.idx",   "DESCDAT.TXT", "AHNENTAF.TXT",
                                         "RELATION.TXT", "AHNONCE.TXT", "ENDLINES.TXT",
                                         "DESCENDS.TXT"};

Bytes readBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const fs::path& path, std::span<const std::uint8_t> bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

// A build of many generations over a pedigree collapse may rightly write far
// more than a run can take time for: files stop growing at a few megabytes, the
// disk being full as far as the program can tell.
void limitFileSizes() {
  constexpr rlim_t kMostBytes = 1 << 20;
  ::signal(SIGXFSZ, SIG_IGN);
  const rlimit limit{kMostBytes, kMostBytes};
  if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) std::abort();
}

const fs::path& dataFolder() {
  static const fs::path folder = [] {
    limitFileSizes();
    std::string pattern = (fs::temp_directory_path() / "kelbra-fuzz-XXXXXX").string();
    return fs::path(::mkdtemp(pattern.data()));
  }();
  return folder;
}

// The answers as standard input would give them, after the data path.
int answersFile(const std::string& dataPath, std::span<const std::uint8_t> answers) {
  const int fd = ::memfd_create("answers", MFD_CLOEXEC);
  if (fd < 0) std::abort();
  const std::string path = dataPath + "\n";
  if (::write(fd, path.data(), path.size()) != static_cast<ssize_t>(path.size())) std::abort();
  if (!answers.empty() &&
      ::write(fd, answers.data(), answers.size()) != static_cast<ssize_t>(answers.size()))
    std::abort();
  ::lseek(fd, 0, SEEK_SET);
  return fd;
}

void runProgramOn(int input) {
  static const int output = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  DiscardingPrinter printer;
  kelbra::StreamConsole console(input, output);
  // A fixed year, so that an input shows the same dates on every machine and day.
  constexpr int kYear = 2026;
  kelbra::ProgramParts parts(console, printer, kYear);
  try {
    kelbra::runProgram(parts);
  } catch (const kelbra::EndOfInput&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto parts = kelbra::fuzz::splitInput({data, size}, 4);
  const fs::path& folder = dataFolder();
  for (const auto& entry : fs::directory_iterator(folder)) fs::remove_all(entry.path());
  for (int i = 0; i < 3; ++i) writeBytes(folder / kPafNames[i], parts[i]);
  if (!parts[3].empty()) writeBytes(folder / "kelbra.idx", parts[3]);

  const int input = answersFile(folder.string() + "/", parts[4]);
  runProgramOn(input);
  ::close(input);

  for (int i = 0; i < 3; ++i) {
    const Bytes now = readBytes(folder / kPafNames[i]);
    if (!std::equal(now.begin(), now.end(), parts[i].begin(), parts[i].end())) std::abort();
  }
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (kWritable.count(name) == 0 && name != "INDIV2.DAT" && name != "MARR2.DAT" &&
        name != "NAME2.DAT")
      std::abort();
  }
  return 0;
}
