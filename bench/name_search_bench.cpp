// The name search of the selection form over a database of 65,535 individuals
// (4,096 surnames and 256 given names in a balanced name tree), where the name
// typed is borne only by the last RIN: the form from the typed name to the
// accepted candidate, under 10 ms; and one lookup in the name tree, under 50 us.
//
//   name_search_bench [benchmark options]
#include <benchmark/benchmark.h>

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "bench_support.h"
#include "paf/database.h"
#include "paf/paf_records.h"
#include "platform/session.h"
#include "select/name_tree.h"
#include "select/selection_form.h"

namespace {

using namespace kelbra::bench;

constexpr int kIndividuals = 65535;
constexpr std::string_view kSurname = "Quaxley";
constexpr std::string_view kFirstName = "Zebedee";

// Syllables picked by the digits of n in base 16: "Bergarfen".
std::string nameFrom(int n, int syllables) {
  constexpr std::array<std::string_view, 16> kSyllables = {"ber", "dal", "fen", "gar", "hol", "kir",
                                                           "lan", "mor", "nes", "pol", "ros", "ste",
                                                           "tor", "vik", "wal", "zen"};
  std::string name;
  for (int i = 0; i < syllables; ++i, n /= 16) name += kSyllables[static_cast<std::size_t>(n % 16)];
  name[0] = static_cast<char>(name[0] - 32);
  return name;
}

void writeDatabase(const fs::path& folder) {
  PafBuilder paf;
  for (int rin = 1; rin < kIndividuals; ++rin) {
    paf.person(personOf(nameFrom(rin * 7919 % 4096, 3), nameFrom(rin % 256, 2)));
  }
  paf.person(personOf(std::string(kSurname), std::string(kFirstName)));
  paf.writeTo(folder);
}

struct SearchFolder {
  SearchFolder() { writeDatabase(folder.path()); }
  TempFolder folder;
};

// The selection form with the RIN left empty and the name typed, Y for the
// candidate; true when the last RIN was chosen.
bool searchThroughTheForm(const fs::path& folder) {
  AnsweringConsole console({"", std::string(kSurname), std::string(kFirstName)}, "Y");
  NoPrinter printer;
  kelbra::Session session(console, printer, kelbra::bench::kBenchYear);
  kelbra::Database database;
  database.useDataPath(folder.string() + "/");
  const kelbra::SelectionResult result = kelbra::selectIndividual(session, database, "Ancestor");
  return result.outcome == kelbra::Selection::Chosen && result.rin == kIndividuals;
}

void nameSearch(benchmark::State& state) {
  const SearchFolder search;
  bool found = true;
  for (auto _ : state) found = searchThroughTheForm(search.folder.path());
  if (!found) state.SkipWithError("the search did not choose the last RIN");
}

void nameTreeLookup(benchmark::State& state) {
  const SearchFolder search;
  const kelbra::PafFile names((search.folder.path() / "NAME2.DAT").string(),
                              kelbra::NameRecord::kLength);
  std::optional<int> found;
  for (auto _ : state) {
    found = kelbra::lookupName(names, "QUAXLEY");
    benchmark::DoNotOptimize(found);
  }
  if (!found) state.SkipWithError("the surname was not found");
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RegisterBenchmark("NameSearch/last_rin", nameSearch)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime();
  benchmark::RegisterBenchmark("NameTree/lookup", nameTreeLookup)
      ->Unit(benchmark::kMicrosecond)
      ->UseRealTime();
  const KeepingReporter results = runBenchmarks();
  if (const auto* search = results.find("NameSearch/last_rin")) {
    reportBelow("NameSearch/last_rin", search->seconds * 1e3, 10, "ms");
  }
  if (const auto* lookup = results.find("NameTree/lookup")) {
    reportBelow("NameTree/lookup", lookup->seconds * 1e6, 50, "us");
  }
  return 0;
}
