#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "paf/family_tables.h"
#include "platform/record_file.h"
#include "platform/replacement_file.h"

namespace kelbra {

// The names of the database's files in one data folder.
struct DataFileNames {
  std::string individuals;  // INDIV2.DAT
  std::string marriages;    // MARR2.DAT
  std::string names;        // NAME2.DAT, the name pieces
  std::string index;        // the descent index
};

// kelbra-import's mark on a folder whose database it is switching to a new one:
// while it stands, the folder holds a mixed set, and kelbra reads none of it.
inline constexpr std::string_view kSwitchMarkerName = "KELBRA-IMPORT.SWITCH";

// Every file name of a data path (one that ends in its folder separator).
DataFileNames dataFileNamesIn(std::string_view dataPath);

enum class DataFile { Individuals, Marriages, Names, Index };

// The PAF database of the data folder the user named and its descent index: the
// file names, formed from the data path, and the files while they are open. A
// file asked for while it is closed fails as not open (kFileNotOpen).
class Database {
 public:
  // The data path always ends in "\" or "/"; the file names are formed from it.
  void useDataPath(std::string dataPath);
  void clearDataPath();
  const std::string& dataPath() const { return dataPath_; }
  // A file of the data folder by its DOS name, such as a chart's text file.
  std::string pathOf(std::string_view dosName) const { return dataPath_ + std::string(dosName); }
  const DataFileNames& fileNames() const { return names_; }

  // The index of the data path in force becomes the one the program uses, until
  // the next index question: a later run that finds no data still erases it.
  void useIndexOfDataPath() { indexName_ = names_.index; }
  // Empty until the first index question of the execution.
  const std::string& indexName() const { return indexName_; }

  // Each opens its file afresh, read-only, closing it first when it is open.
  void openIndividuals();
  void openMarriages();
  void openNamesFile();
  // Opens the index in use for the build: read and written, created when it is
  // missing, and never one of the PAF files.
  void openIndex();
  // Opens a new, empty index for the build beside the index in use, which stays as
  // it is until finishIndexBuild() puts the new one in its place. Closed any other
  // way, or left by a signal, the new one is removed.
  void openIndexBeside();
  // The build is whole: the index is closed and, built beside, replaces the one in
  // use.
  void finishIndexBuild();
  // Opens the index in use for a chart, which only reads it, so that an index on
  // read-only media serves.
  void openIndexForReading();
  // The PAF files of the data path as they lie on the disk, whatever names or
  // links lead to them: no file the program writes may be one of them.
  FileIdentities pafIdentities() const;

  const PafFile& individuals() const { return openFile(individuals_); }
  const PafFile& marriages() const { return openFile(marriages_); }
  const PafFile& namesFile() const { return openFile(namesFile_); }
  IndexFile& index();
  bool isOpen(DataFile file) const;

  void closeIndividuals() { individuals_.reset(); }
  // What the index file holds reaches the disk; a disk that refuses it fails here.
  // An index built beside that was not finished is removed instead.
  void closeIndex();
  // Closes the PAF files and the index, and forgets the family tables.
  void closeAll();
  // The children of each marriage and the marriages of each person, read from the
  // individuals file (open) and the marriages file at the first call after the
  // files were opened, and kept until they are closed.
  const FamilyTables& familyTables(int lastYearShown) const;
  // Writes what the index buffers hold, when it is open.
  void flushIndex();

 private:
  static const PafFile& openFile(const std::optional<PafFile>& file);
  // Closes the index file where it lies; what it holds reaches the disk.
  void closeIndexFile();

  std::string dataPath_;
  DataFileNames names_;
  std::string indexName_;
  std::optional<PafFile> individuals_;
  std::optional<PafFile> marriages_;
  std::optional<PafFile> namesFile_;
  std::optional<IndexFile> index_;
  std::unique_ptr<ReplacementFile> indexBeside_;  // while a build writes beside
  mutable std::optional<FamilyTables> families_;
};

}  // namespace kelbra
