#include "index/index_builder.h"

#include <algorithm>
#include <cerrno>
#include <cmath>

#include "index/index_record_count.h"
#include "paf/paf_records.h"
#include "platform/failure.h"

namespace kelbra {

namespace {
constexpr std::string_view kSpinner = "-\\|/";
}  // namespace

IndexBuilder::IndexBuilder(Session& session, Database& database, const BuildRequest& request)
    : session_(session),
      index_(database.index()),
      individuals_(database.individuals()),
      marriages_(database.marriages()),
      numberLimit_(std::pow(2.0, std::min(request.generationLimit, kMostGenerations - 1))),
      database_(database),
      baseRin_(request.baseRin),
      allGenerations_(request.allGenerations) {}

void IndexBuilder::run() {
  showProgressScreen();
  refuseAnIndexThatCannotFit();
  writeSeed();
  while (runPass() && startNextPass()) {
  }
  finish();
}

void IndexBuilder::showProgressScreen() {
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
void IndexBuilder::refuseAnIndexThatCannotFit() {
  session_.at(kSeedWrite);
  const std::uint64_t room = index_.freeSpace() / IndexFile::kRecordLength;
  // Each record has an Ahnentafel number of its own, below twice the limit: when
  // that many records fit, the index does, and a small tree is not counted first.
  if (2 * numberLimit_ - 1 <= static_cast<double>(room)) return;
  const std::uint64_t records = countIndexRecords(individuals_, marriages_, baseRin_, numberLimit_);
  if (records > room) throw Failure(kDiskFull, systemCause(ENOSPC));
}

void IndexBuilder::writeSeed() {
  writeRecord(kSeedWrite, 1, baseRin_);
  first_ = last_ = 1;
}

bool IndexBuilder::runPass() {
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
bool IndexBuilder::startNextPass() {
  session_.at(1110);
  first_ = last_ + 1;
  last_ = index_.recordCount();
  return first_ <= last_;
}

// Records come in increasing number, so the first one at the limit means that
// every record still waiting is at it too. Only the base record can hold RIN 0.
IndexBuilder::Expansion IndexBuilder::expand(const IndexEntry& entry) {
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

void IndexBuilder::writeRecord(int location, double number, double rin) {
  session_.at(location);
  lastWriteLocation_ = location;
  index_.write(static_cast<double>(writePosition_), encodeIndexEntry({number, rin}));
  ++writePosition_;
}

void IndexBuilder::turnSpinner() {
  Screen& screen = session_.screen();
  screen.locate(6, 38);
  screen.write(kSpinner.substr(spinnerPosition_, 1));
  screen.endLine();
  spinnerPosition_ = (spinnerPosition_ + 1) % kSpinner.size();
}

void IndexBuilder::turnSpinnerBy(std::uint64_t turns) {
  if (turns == 0) return;
  spinnerPosition_ = (spinnerPosition_ + (turns - 1) % kSpinner.size()) % kSpinner.size();
  turnSpinner();
}

void IndexBuilder::showSpinnerAsAt(std::size_t position) {
  spinnerPosition_ = (position + kSpinner.size() - 1) % kSpinner.size();
  turnSpinner();
}

// The records still buffered go to disk here; a disk that refuses them fails at
// the write step that last wrote, and keeps the records it could take.
void IndexBuilder::finish() {
  session_.at(lastWriteLocation_);
  database_.finishIndexBuild();
}

}  // namespace kelbra
