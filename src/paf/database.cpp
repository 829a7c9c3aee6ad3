#include "paf/database.h"

#include <utility>

#include "paf/paf_records.h"
#include "platform/failure.h"
#include "platform/host_path.h"

namespace kelbra {

DataFileNames dataFileNamesIn(std::string_view dataPath) {
  const std::string path(dataPath);
  return {path + "indiv2.dat", path + "marr2.dat", path + "name2.dat", path + "kelbra.idx"};
}

void Database::useDataPath(std::string dataPath) {
  families_.reset();
  dataPath_ = std::move(dataPath);
  names_ = dataFileNamesIn(dataPath_);
}

// Files already open and the index name in use are left as they are.
void Database::clearDataPath() {
  dataPath_.clear();
  names_ = {};
}

namespace {

// Read afresh into the memory the file held before, whose pages are in use already:
// the chart opens the individuals file again right after the index build.
void reopen(std::optional<PafFile>& file, const std::string& name, std::size_t recordLength) {
  FileBytes bytes = file ? file->giveUpBytes() : FileBytes{};
  file.reset();
  file.emplace(name, recordLength, std::move(bytes));
}

}  // namespace

void Database::openIndividuals() {
  reopen(individuals_, names_.individuals, IndividualRecord::kLength);
}

void Database::openMarriages() {
  reopen(marriages_, names_.marriages, MarriageRecord::kLength);
}

void Database::openNamesFile() {
  reopen(namesFile_, names_.names, NameRecord::kLength);
}

void Database::openIndex() {
  closeIndex();
  index_.emplace(indexName_, IndexFile::Access::Build, pafIdentities());
}

void Database::openIndexBeside() {
  closeIndex();
  const std::string destination = hostPath(indexName_).string();
  try {
    indexBeside_ = std::make_unique<ReplacementFile>(destination);
  } catch (const Failure&) {
    // The folder takes no new file: a disk fault, not the printer's.
    throw Failure(kPathAccessError);
  }
  index_.emplace(indexBeside_->name(), IndexFile::Access::Build, pafIdentities());
}

void Database::finishIndexBuild() {
  if (!indexBeside_) {
    closeIndex();
    return;
  }
  closeIndexFile();
  // The index is made from the PAF files and is made again at will: waiting for the
  // disk here cost every session more than its whole chart. The rename still puts
  // the whole new index in place at once for any way out but a power cut.
  if (!indexBeside_->finishWriting(ReplacementFile::Flush::Later)) {
    throw Failure(kDeviceIoError);
  }
  if (!indexBeside_->renameTo(hostPath(indexName_).string())) throw Failure(kPermissionDenied);
  indexBeside_.reset();
}

void Database::openIndexForReading() {
  closeIndex();
  index_.emplace(indexName_, IndexFile::Access::Read);
}

FileIdentities Database::pafIdentities() const {
  FileIdentities identities;
  for (const std::string* name : {&names_.individuals, &names_.marriages, &names_.names}) {
    // Names are empty until a data path is set and after it is cleared.
    if (name->empty()) continue;
    if (const auto identity = identityOf(hostPath(*name))) identities.push_back(*identity);
  }
  return identities;
}

const PafFile& Database::openFile(const std::optional<PafFile>& file) {
  if (!file) throw Failure(kFileNotOpen);
  return *file;
}

IndexFile& Database::index() {
  if (!index_) throw Failure(kFileNotOpen);
  return *index_;
}

bool Database::isOpen(DataFile file) const {
  switch (file) {
    case DataFile::Individuals:
      return individuals_.has_value();
    case DataFile::Marriages:
      return marriages_.has_value();
    case DataFile::Names:
      return namesFile_.has_value();
    case DataFile::Index:
      return index_.has_value();
  }
  return false;
}

void Database::closeIndex() {
  if (indexBeside_) {
    index_.reset();
    indexBeside_.reset();  // removes the unfinished index
    return;
  }
  closeIndexFile();
}

void Database::closeIndexFile() {
  if (!index_) return;
  IndexFile file = std::move(*index_);
  index_.reset();
  file.close();
}

const FamilyTables& Database::familyTables(int lastYearShown) const {
  if (families_) return *families_;
  if (marriages_) {
    families_.emplace(individuals(), *marriages_, lastYearShown);
  } else {
    const PafFile marriages(names_.marriages, MarriageRecord::kLength);
    families_.emplace(individuals(), marriages, lastYearShown);
  }
  return *families_;
}

void Database::closeAll() {
  families_.reset();
  individuals_.reset();
  marriages_.reset();
  namesFile_.reset();
  closeIndex();
}

void Database::flushIndex() {
  if (index_) index_->flush();
}

}  // namespace kelbra
