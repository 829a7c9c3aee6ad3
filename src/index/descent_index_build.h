#pragma once

#include "paf/database.h"
#include "platform/session.h"

namespace kelbra {

// Every Ahnentafel number of 53 generations is below 2^53, where a double holds it
// exactly.
inline constexpr double kMostGenerations = 53;

// What a build makes: the index of the base individual's ancestors, up to
// generationLimit generations above him or her.
struct BuildRequest {
  double baseRin = 1;
  double generationLimit = 0;
  bool allGenerations = false;  // asked for as all: the progress screen says so
};

// Opens what a build works on: the individuals file, the marriages file and a new,
// empty index file. An index in use stays as it is, beside the new one, until the
// build is whole.
void openBuildFiles(Database& database);

// Builds the descent index: the base individual as record 1, then pass by pass the
// parents of every record the previous pass wrote. The file itself is the queue, so
// memory stays flat whatever the size of the index. Closes the index, which then
// takes the place of the one in use; the PAF files stay open.
void buildDescentIndex(Session& session, Database& database, const BuildRequest& request);
// The same build by its rules, one record at a time: the plain twin that the
// build above is held equal to.
void buildDescentIndexPlainly(Session& session, Database& database, const BuildRequest& request);

}  // namespace kelbra
