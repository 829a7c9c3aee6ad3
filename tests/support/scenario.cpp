/*
 * Runs the whole program, or a part of it, against a temporary data folder. run() puts the built
 * database there, starts the program on the scripted console and the recording printer, then
 * checks that the script was used up. WatchedConsole copies the screen before each read, and the
 * file helpers work on the same folder, so a test can compare screens, files and exit status. The
 * family builders number their persons so that expected RINs can be computed.
 */
#include "support/scenario.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

#include "control/program_flow.h"
#include "support/screen_grid.h"

namespace kelbra::testing {

namespace {

namespace fs = std::filesystem;

// A short name keeps a typed path on one screen row beside the path question.
fs::path makeFreshFolder() {
  const fs::path base = fs::is_directory("/tmp") ? fs::path("/tmp") : fs::temp_directory_path();
  std::random_device seed;
  std::mt19937 random(seed());
  constexpr std::string_view kLetters = "abcdefghijklmnopqrstuvwxyz0123456789";
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = "kb-";
    for (int i = 0; i < 6; ++i) name += kLetters[random() % kLetters.size()];
    // create_directory returns false when the name is taken; the loop then draws another.
    if (fs::create_directory(base / name)) return base / name;
  }
  throw std::runtime_error("cannot make a scenario folder");
}

void replaceAll(std::string& text, std::string_view from, std::string_view to) {
  // The search goes on behind the inserted text, so a replacement is not itself searched again.
  for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

}  // namespace

// Must run before the base class takes the script item: the stored screen then shows the prompt
// without the echoed answer. The screen is stored before the hook is called, so the hook can
// already pass its number to screenAtWait.
void WatchedConsole::noteWait() {
  screens_.push_back(screen());
  if (beforeEachWait) beforeEachWait(screens_.size());
}

Key WatchedConsole::readKey() {
  noteWait();
  return ScriptedConsole::readKey();
}

std::string WatchedConsole::readLine() {
  noteWait();
  return ScriptedConsole::readLine();
}

const Screen& WatchedConsole::screenAtWait(std::size_t n) const {
  if (n < 1 || n > screens_.size()) {
    ADD_FAILURE() << "the run waited " << screens_.size() << " times, not " << n;
    static const Screen kBlank;
    return kBlank;
  }
  return screens_[n - 1];
}

Scenario::Scenario() : folder_(makeFreshFolder()) {}

// The error_code overload keeps a failed removal from throwing out of the destructor.
Scenario::~Scenario() {
  std::error_code ignored;
  fs::remove_all(folder_, ignored);
}

std::string Scenario::dataPath() const {
  return folder_.string() + "/";
}

// Only the first call writes; persons added to paf after it do not reach the folder.
void Scenario::writePaf() {
  if (writtenAlready) return;
  paf.writeTo(folder_);
  writtenAlready = true;
}

int Scenario::run() {
  writePaf();
  int status = -1;
  try {
    status = runProgram(parts);
  } catch (const EndOfInput&) {
    return -1;  // the console has reported it with the screen
  }
  // Unused items fail the test, but the program's own status is still returned.
  if (console.pending() != 0) {
    ADD_FAILURE() << "the program ended with " << console.pending()
                  << " script items unused; screen:\n"
                  << renderScreen(console.screen());
  }
  return status;
}

void Scenario::useDataFolder() {
  database.useDataPath(dataPath());
  database.useIndexOfDataPath();
}

ScriptedConsole& Scenario::answersForNewIndex(std::string_view baseRin,
                                              std::string_view generations) {
  return console.line(dataPath()).line(baseRin).line(generations);
}

bool Scenario::hasFile(std::string_view name) const {
  return fs::exists(folder_ / name);
}

std::vector<std::uint8_t> Scenario::fileBytes(std::string_view name) const {
  std::ifstream in(folder_ / name, std::ios::binary);
  if (!in) {
    ADD_FAILURE() << "no file " << name << " in the data folder";
    return {};
  }
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A missing index file fails the test in fileBytes and gives an empty list here.
std::vector<IndexEntry> Scenario::indexEntries() const {
  const std::vector<std::uint8_t> bytes = fileBytes("kelbra.idx");
  std::vector<IndexEntry> entries;
  for (std::size_t at = 0; at + IndexFile::kRecordLength <= bytes.size();
       at += IndexFile::kRecordLength) {
    IndexFile::Record record;
    std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(at), record.size(), record.begin());
    entries.push_back(decodeIndexEntry(record));
  }
  return entries;
}

void Scenario::writeIndex(const std::vector<IndexEntry>& entries) const {
  IndexFile index(dataFileNamesIn(dataPath()).index);
  double position = 1;
  for (const IndexEntry& entry : entries) index.write(position++, encodeIndexEntry(entry));
  index.close();
}

std::string Scenario::withPaths(std::string_view grid) const {
  std::string text(grid);
  replaceAll(text, "$DATA", dataPath());
  replaceAll(text, "$FOLDER", folder_.string());
  return text;
}

// For 3 generations, (1 << 3) - 1 = 7 persons are added; then the couples 2 and 3, 4 and 5, 6 and
// 7 become the parents of 1, 2 and 3. The persons come first because the marriages name them by
// RIN, and the numbers fit only if the builder was empty.
void addCompleteTree(PafBuilder& paf, int generations) {
  const int persons = (1 << generations) - 1;
  for (int n = 1; n <= persons; ++n) {
    paf.person(personOf("Tree", "P" + std::to_string(n), "", n > 1 && n % 2 ? 'F' : 'M'));
  }
  for (int n = 1; 2 * n + 1 <= persons; ++n) paf.parents(n, paf.marriage(2 * n, 2 * n + 1));
}

void addLineOfFathers(PafBuilder& paf, int persons) {
  for (int k = 1; k <= persons; ++k) paf.person(personOf("Line", std::to_string(k)));
  // Wife 0 leaves the mother out; the last person gets no parents.
  for (int k = 1; k < persons; ++k) paf.parents(k, paf.marriage(k + 1, 0));
}

// Even numbers fall on the first RIN of their generation and odd ones on the second. For n = 5
// ilogb gives 2, so the generation is 3 and the RIN 2 * 3 - 1 = 5; n = 4 and n = 6 both give 4.
double pedigreeCollapseRin(double n) {
  if (n == 1) return 1;
  const int generation = std::ilogb(n) + 1;
  return std::fmod(n, 2) == 0 ? 2 * generation - 2 : 2 * generation - 1;
}

}  // namespace kelbra::testing

namespace kelbra {
// Lets GoogleTest print an entry readably when a comparison fails.
std::ostream& operator<<(std::ostream& out, const IndexEntry& entry) {
  return out << "(" << entry.number << ", " << entry.rin << ")";
}
}  // namespace kelbra
