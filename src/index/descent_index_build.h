#pragma once

#include "paf/database.h"
#include "platform/session.h"

namespace kelbra {

// Opens what a build works on: the individuals file, the marriages file and a new,
// empty index file in place of the one in use.
void openBuildFiles(Database& database);

// Asks for the base RIN and the number of generations and builds the descent index:
// the base individual as record 1, then pass by pass the parents of every record
// the previous pass wrote. The file itself is the queue, so memory stays flat
// whatever the size of the index. Closes the index; the PAF files stay open.
void buildDescentIndex(Session& session, Database& database);

}  // namespace kelbra
