/*
 * Prepares the files of a descent index build and runs it with one of two builders; openBuildFiles
 * has to come first, since both work on the files it opens.
 */
#include "index/descent_index_build.h"

#include "index/fast_index_builder.h"
#include "index/index_builder.h"
#include "platform/host_path.h"

namespace kelbra {

void openBuildFiles(Database& database) {
  database.openIndividuals();
  database.openMarriages();
  // Closed before the file of that name is probed or deleted.
  database.closeIndex();
  if (probeFile(database.indexName()) == FileState::Present) {
    database.openIndexBeside();
    return;
  }
  deleteFile(database.indexName());
  database.openIndex();
}

void buildDescentIndex(Session& session, Database& database, const BuildRequest& request) {
  FastIndexBuilder(session, database, request).run();
}

void buildDescentIndexPlainly(Session& session, Database& database, const BuildRequest& request) {
  IndexBuilder(session, database, request).run();
}

}  // namespace kelbra
