#include "paf/database.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "paf/paf_records.h"
#include "platform/failure.h"
#include "support/failure_code.h"
#include "support/paf_builder.h"
#include "support/scenario.h"

namespace kelbra {
namespace {

using testing::addCompleteTree;
using testing::failureCodeOf;
using testing::PafBuilder;
using testing::Scenario;

// A file asked for while it is closed is the failure the flow reports (code 52),
// never an access to a file that is not there.
TEST(Database, AFileThatIsNotOpenFailsAsNotOpen) {
  Database database;
  const struct {
    const char* file;
    std::function<void()> use;
  } cases[] = {
      {"individuals", [&] { database.individuals(); }},
      {"marriages", [&] { database.marriages(); }},
      {"names", [&] { database.namesFile(); }},
      {"index", [&] { database.index(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    try {
      c.use();
      ADD_FAILURE() << "no failure";
    } catch (const Failure& failure) {
      EXPECT_EQ(failure.code, kFileNotOpen);
    }
  }
}

TEST(Database, FormsEveryFileNameFromTheDataPath) {
  Database database;
  database.useDataPath("C:\\PAF\\");
  const DataFileNames& names = database.fileNames();
  EXPECT_EQ(names.individuals, "C:\\PAF\\indiv2.dat");
  EXPECT_EQ(names.marriages, "C:\\PAF\\marr2.dat");
  EXPECT_EQ(names.names, "C:\\PAF\\name2.dat");
  EXPECT_EQ(names.index, "C:\\PAF\\kelbra.idx");
  EXPECT_EQ(database.pathOf("DESCDAT.TXT"), "C:\\PAF\\DESCDAT.TXT");
}

// The index in use is the one of the last index question, whatever data path
// was typed since.
TEST(Database, KeepsTheIndexInUseUntilTheNextIndexQuestion) {
  Database database;
  database.useDataPath("A/");
  EXPECT_EQ(database.indexName(), "");
  database.useIndexOfDataPath();
  database.clearDataPath();
  database.useDataPath("B/");
  EXPECT_EQ(database.indexName(), "A/kelbra.idx");
  database.useIndexOfDataPath();
  EXPECT_EQ(database.indexName(), "B/kelbra.idx");
}

TEST(Database, OpensAndClosesEachFile) {
  Scenario s;
  addCompleteTree(s.paf, 2);
  s.writePaf();
  s.useDataFolder();
  Database& database = s.database;
  database.openIndividuals();
  database.openMarriages();
  database.openNamesFile();
  database.openIndex();
  for (DataFile file :
       {DataFile::Individuals, DataFile::Marriages, DataFile::Names, DataFile::Index}) {
    EXPECT_TRUE(database.isOpen(file));
  }
  EXPECT_EQ(database.individuals().recordCount(), 4u);  // the header and three persons
  database.closeAll();
  for (DataFile file :
       {DataFile::Individuals, DataFile::Marriages, DataFile::Names, DataFile::Index}) {
    EXPECT_FALSE(database.isOpen(file));
  }
  EXPECT_TRUE(s.hasFile("kelbra.idx"));  // created empty by the opening
}

// Each opening reads the file as it is now, also into the memory of the one before.
TEST(Database, OpeningAFileAgainReadsItAsItIsNow) {
  Scenario s;
  addCompleteTree(s.paf, 2);
  s.writePaf();
  s.useDataFolder();
  Database& database = s.database;
  database.openIndividuals();
  EXPECT_EQ(database.individuals().recordCount(), 4u);
  PafBuilder larger;
  addCompleteTree(larger, 3);
  larger.writeTo(s.folder());
  database.openIndividuals();
  EXPECT_EQ(database.individuals().recordCount(), 8u);
  const PafFile asWritten((s.folder() / "INDIV2.DAT").string(), IndividualRecord::kLength);
  for (double record = 1; record <= 9; ++record) {
    const auto read = database.individuals().record(record);
    const auto written = asWritten.record(record);
    EXPECT_TRUE(std::equal(read.begin(), read.end(), written.begin(), written.end())) << record;
  }
  std::filesystem::remove(s.folder() / "INDIV2.DAT");
  EXPECT_EQ(failureCodeOf([&] { database.openIndividuals(); }), kFileNotFound);
  EXPECT_FALSE(database.isOpen(DataFile::Individuals));
}

}  // namespace
}  // namespace kelbra
