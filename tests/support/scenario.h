#pragma once

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "control/program_parts.h"
#include "index/index_entry.h"
#include "platform/screen.h"
#include "support/paf_builder.h"
#include "support/recording_printer.h"
#include "support/scripted_console.h"
#include "support/test_year.h"

namespace kelbra::testing {

// A scripted console that also keeps the screen as it stood at every wait for a
// key or a line, so that a test can look at any prompt of a run.
class WatchedConsole : public ScriptedConsole {
 public:
  Key readKey() override;
  std::string readLine() override;

  // The screen at the n-th wait of the run, counting from 1; every key read is a wait,
  // ignored keys included.
  const Screen& screenAtWait(std::size_t n) const;
  std::size_t waits() const { return screens_.size(); }

  // Called at every wait with its number, before the key or line is taken: a test
  // can look at the files while the program waits.
  std::function<void(std::size_t wait)> beforeEachWait;

 private:
  void noteWait();
  std::vector<Screen> screens_;
};

// One test's world: a fresh data folder, removed afterwards, a database to write
// into it, the scripted console, the recording printer and the program's parts.
class Scenario {
 public:
  Scenario();
  ~Scenario();
  Scenario(const Scenario&) = delete;
  Scenario& operator=(const Scenario&) = delete;

  std::filesystem::path folder() const { return folder_; }
  // What the user types at the path question: the folder with a final "/".
  std::string dataPath() const;

  PafBuilder paf;
  // Set when the test has filled the folder itself: run() then writes no database.
  bool writtenAlready = false;
  WatchedConsole console;
  RecordingPrinter printer;
  ProgramParts parts{console, printer, kTestYear};
  Session& session = parts.session;
  Database& database = parts.database;
  ChartOutput& output = parts.output;

  // Writes the database (unless written already) and runs the program. Returns its
  // exit status, or -1 when the script ran out (the test has failed then). A script
  // that is not used up fails the test too.
  int run();
  void writePaf();
  // Points the database at the folder and its index, as the path and index
  // questions do, for a test that runs a part of the program alone.
  void useDataFolder();

  // Scripts the way to the main menu through a new index, for a folder without one:
  // the data path, the base RIN and the number of generations.
  ScriptedConsole& answersForNewIndex(std::string_view baseRin, std::string_view generations);

  bool hasFile(std::string_view name) const;
  // A file of the data folder, by its exact name.
  std::vector<std::uint8_t> fileBytes(std::string_view name) const;
  // kelbra.idx decoded, whole records only.
  std::vector<IndexEntry> indexEntries() const;
  // Writes the index of the data folder holding the entries in their order,
  // replacing it.
  void writeIndex(const std::vector<IndexEntry>& entries) const;

  // A screen grid with $DATA standing for dataPath() and $FOLDER for folder().
  std::string withPaths(std::string_view grid) const;

 private:
  std::filesystem::path folder_;
};

// A scenario whose database points at its folder already, and its parts by name,
// for a test that runs one part of the program alone, without the flow.
struct PartFixture {
  PartFixture() { scenario.useDataFolder(); }

  // Writes paf into the folder; until then the folder is empty.
  void writeDatabase() { scenario.writePaf(); }
  void writeIndex(const std::vector<IndexEntry>& entries) const { scenario.writeIndex(entries); }

  Scenario scenario;
  std::filesystem::path folder = scenario.folder();
  std::string dataPath = scenario.dataPath();  // with its final separator
  PafBuilder& paf = scenario.paf;
  WatchedConsole& console = scenario.console;
  RecordingPrinter& printer = scenario.printer;
  Session& session = scenario.session;
  Database& database = scenario.database;
  ChartOutput& output = scenario.output;
};

// Fixture families. Each adds persons from RIN 1 (the base) to an empty builder.
// A complete tree: RIN n is the ancestor with Ahnentafel number n.
void addCompleteTree(PafBuilder& paf, int generations);
// A line of fathers: RIN k + 1 is the only parent of RIN k.
void addLineOfFathers(PafBuilder& paf, int persons);

// The index entries of a complete tree of `generations`: (n, rin(n)) for every n.
template <typename RinOf>
std::vector<IndexEntry> completeTreeEntries(int generations, RinOf rinOf) {
  std::vector<IndexEntry> entries;
  for (double n = 1; n < std::ldexp(1.0, generations); ++n) entries.push_back({n, rinOf(n)});
  return entries;
}

// The RIN at Ahnentafel number n in addPedigreeCollapse's family.
double pedigreeCollapseRin(double n);

}  // namespace kelbra::testing

namespace kelbra {
inline bool operator==(const IndexEntry& a, const IndexEntry& b) {
  return a.number == b.number && a.rin == b.rin;
}
std::ostream& operator<<(std::ostream& out, const IndexEntry& entry);
}  // namespace kelbra
