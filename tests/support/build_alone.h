#pragma once

#include <optional>
#include <string_view>

#include "control/build_questions.h"
#include "index/descent_index_build.h"
#include "support/scenario.h"

namespace kelbra::testing {

// Runs the index build alone, base RIN 1 and `generations` typed at its questions,
// so that its screen can be seen before the main menu clears it. The request the
// questions gave the build; none when they gave none and nothing was built.
[[nodiscard]] inline std::optional<BuildRequest> runBuildAlone(Scenario& s,
                                                               std::string_view generations) {
  s.writePaf();
  s.useDataFolder();
  s.console.line("").line(generations);
  openBuildFiles(s.database);
  std::optional<BuildRequest> request = askForBuildRequest(s.session, s.database);
  if (request) buildDescentIndex(s.session, s.database, *request);
  return request;
}

}  // namespace kelbra::testing
