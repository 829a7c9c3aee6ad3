#pragma once

#include "control/program_parts.h"

namespace kelbra {

// The steps of one execution; each step's function returns the next one.
enum class Step {
  NewRun,
  PathQuestion,
  DataTest,
  DataNotFound,
  DataBeingReplaced,
  DataPathKeyWait,
  IndexQuestion,
  IndexBuild,
  MainMenu,
  EndOfRunQuestion,
  KeepEraseQuestion,
  ProgramEnd,
  Ended,  // the files are closed: nothing more to run
};

// Location numbers the failure handler tells apart.
inline constexpr int kDataTestLocation = 162;

// Runs the program from its start to its end; returns the exit status.
// EndOfInput is left to the caller.
int runProgram(ProgramParts& parts);

}  // namespace kelbra
