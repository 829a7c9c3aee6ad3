#include "index/descent_index_build.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "index/index_entry.h"
#include "index/index_record_count.h"
#include "paf/paf_records.h"
#include "platform/failure.h"
#include "platform/host_path.h"

namespace kelbra {

namespace {

constexpr std::string_view kSpinner = "-\\|/";

constexpr int kSeedWrite = 1080;
constexpr int kFatherWrite = 1212;
constexpr int kMotherWrite = 1280;

enum class Expansion { Done, BuildEnds };

class IndexBuilder {
 public:
  IndexBuilder(Session& session, Database& database, const BuildRequest& request)
      : session_(session),
        database_(database),
        index_(database.index()),
        individuals_(database.individuals()),
        marriages_(database.marriages()),
        baseRin_(request.baseRin),
        numberLimit_(std::pow(2.0, std::min(request.generationLimit, kMostGenerations - 1))),
        allGenerations_(request.allGenerations) {}

  void run() {
    showProgressScreen();
    refuseAnIndexThatCannotFit();
    writeSeed();
    while (runPass() && startNextPass()) {
    }
    finish();
  }

 private:
  void showProgressScreen() {
    Screen& screen = session_.screen();
    screen.clear();
    screen.locate(1, 30);
    screen.write("***** STANDBY *****");
    screen.endLine();
    session_.at(1020);
    screen.locate(3, 30);
    screen.write("Creating Index File");
    screen.endLine();
    if (allGenerations_) {
      screen.locate(4, 30);
      screen.write(" of all 53 generations");
      screen.endLine();
    }
    spinnerPosition_ = 0;
  }

  // A pedigree loop or a deep collapse can ask for more records than the disk
  // holds; the build then fails as a full disk does, before it writes anything,
  // instead of running for hours until the disk is full.
  void refuseAnIndexThatCannotFit() {
    session_.at(kSeedWrite);
    const std::uint64_t records =
        countIndexRecords(individuals_, marriages_, baseRin_, numberLimit_);
    if (records > index_.freeSpace() / IndexFile::kRecordLength)
      throw Failure(kDiskFull, systemCause(ENOSPC));
  }

  void writeSeed() {
    writeRecord(kSeedWrite, 1, baseRin_);
    first_ = last_ = 1;
  }

  // Expands the records first_ to last_; false when an expansion ended the build.
  bool runPass() {
    for (std::uint64_t i = first_; i <= last_; ++i) {
      session_.at(1100);
      if (expand(readIndexEntry(index_, static_cast<double>(i))) == Expansion::BuildEnds) {
        return false;
      }
      if (i % 10 == 0) turnSpinner();
    }
    return true;
  }

  // The next pass expands what this one wrote; false when it wrote nothing.
  bool startNextPass() {
    session_.at(1110);
    first_ = last_ + 1;
    last_ = index_.recordCount();
    return first_ <= last_;
  }

  // Records come in increasing number, so the first one at the limit means that
  // every record still waiting is at it too. Only the base record can hold RIN 0.
  Expansion expand(const IndexEntry& entry) {
    session_.at(1200);
    if (numberLimit_ <= entry.number || entry.rin == 0) return Expansion::BuildEnds;
    const double fatherNumber = 2 * entry.number;
    session_.at(1202);
    const int parents = parentsMarriageIn(individuals_, entry.rin + 1);
    session_.at(1204);
    if (parents == 0) return Expansion::Done;
    session_.at(1205);
    const Couple marriage = coupleIn(marriages_, parents + 1.0);
    session_.at(1206);
    if (const int father = marriage.husbandRin; father != 0) {
      writeRecord(kFatherWrite, fatherNumber, father);
    }
    session_.at(kMotherWrite);
    if (const int mother = marriage.wifeRin; mother != 0) {
      writeRecord(kMotherWrite, fatherNumber + 1, mother);
    }
    session_.at(1340);
    return Expansion::Done;
  }

  void writeRecord(int location, double number, double rin) {
    session_.at(location);
    lastWriteLocation_ = location;
    index_.write(static_cast<double>(writePosition_), encodeIndexEntry({number, rin}));
    ++writePosition_;
  }

  void turnSpinner() {
    Screen& screen = session_.screen();
    screen.locate(6, 38);
    screen.write(kSpinner.substr(spinnerPosition_, 1));
    screen.endLine();
    spinnerPosition_ = (spinnerPosition_ + 1) % kSpinner.size();
  }

  // The records still buffered go to disk here; a disk that refuses them fails at
  // the write step that last wrote, and keeps the records it could take.
  void finish() {
    session_.at(lastWriteLocation_);
    database_.finishIndexBuild();
  }

  Session& session_;
  Database& database_;
  IndexFile& index_;
  const PafFile& individuals_;
  const PafFile& marriages_;
  const double baseRin_;
  const double numberLimit_;  // 2 raised to the generation limit
  const bool allGenerations_;
  std::uint64_t writePosition_ = 1;
  std::uint64_t first_ = 1;  // the records the current pass expands
  std::uint64_t last_ = 1;
  std::size_t spinnerPosition_ = 0;
  int lastWriteLocation_ = kSeedWrite;
};

}  // namespace

void openBuildFiles(Database& database) {
  database.openIndividuals();
  database.openMarriages();
  database.closeIndex();
  if (probeFile(database.indexName()) == FileState::Present) {
    database.openIndexBeside();
    return;
  }
  deleteFile(database.indexName());
  database.openIndex();
}

void buildDescentIndex(Session& session, Database& database, const BuildRequest& request) {
  IndexBuilder(session, database, request).run();
}

}  // namespace kelbra
