#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "charts/descendant_chart.h"
#include "index/index_entry.h"
#include "platform/host_path.h"
#include "platform/screen.h"
#include "select/selection_form.h"
#include "support/paf_builder.h"
#include "support/recording_printer.h"
#include "support/scenario.h"

namespace kelbra::testing {

// A database in the scenario's folder, the program's parts pointing at it, and the
// selection form and the descendant chart run on their own, without the program flow.
struct SelectionFixture {
  SelectionFixture();

  // Writes paf into the folder; until then the folder is empty.
  void writeDatabase() { scenario.writePaf(); }
  void writeIndex(const std::vector<IndexEntry>& entries);

  // The form under the title; the RIN chosen is kept in chosenRin.
  Selection select(std::string_view title);
  ChartOutcome runChart() { return runDescendantChart(session, database, output); }
  // The bytes of a file of the data folder, found without regard to case.
  std::string fileBytes(std::string_view name) const;
  std::string printerStream() const { return spellOutPrinterBytes(printer.bytes()); }

  Scenario scenario;
  std::filesystem::path folder = scenario.folder();
  std::string dataPath = scenario.dataPath();  // with its final separator
  PafBuilder& paf = scenario.paf;
  WatchedConsole& console = scenario.console;
  RecordingPrinter& printer = scenario.printer;
  Session& session = scenario.session;
  Database& database = scenario.database;
  ChartOutput& output = scenario.output;
  double chosenRin = 0;
};

inline Person bornOn(Person person, DateBytes birth) {
  person.birth = birth;
  return person;
}

// Compares text with the golden file tests/data/descendant/<name>; with
// KELBRA_UPDATE_GOLDEN set in the environment the file is written instead.
void expectGolden(std::string_view name, const std::string& actual);

inline SelectionFixture::SelectionFixture() {
  scenario.useDataFolder();
}

inline void SelectionFixture::writeIndex(const std::vector<IndexEntry>& entries) {
  IndexFile index(database.indexName());
  double position = 1;
  for (const IndexEntry& entry : entries) index.write(position++, encodeIndexEntry(entry));
  index.close();
}

inline Selection SelectionFixture::select(std::string_view title) {
  const SelectionResult result = selectIndividual(session, database, title);
  chosenRin = result.rin;
  return result.outcome;
}

inline std::string readWholeFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

inline std::string SelectionFixture::fileBytes(std::string_view name) const {
  return readWholeFile(hostPath(dataPath + std::string(name)));
}

inline void expectGolden(std::string_view name, const std::string& actual) {
  const auto path = std::filesystem::path(KELBRA_TEST_DATA) / "descendant" / std::string(name);
  if (std::getenv("KELBRA_UPDATE_GOLDEN")) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << actual;
    return;
  }
  ASSERT_TRUE(std::filesystem::exists(path)) << path << " is missing";
  EXPECT_EQ(readWholeFile(path), actual) << "differs from " << path;
}

}  // namespace kelbra::testing
