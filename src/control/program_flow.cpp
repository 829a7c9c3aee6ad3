#include "control/program_flow.h"

#include <string_view>

#include "control/chart_entries.h"
#include "control/data_path.h"
#include "control/failure_handler.h"
#include "control/prompts.h"
#include "index/descent_index_build.h"
#include "platform/failure.h"
#include "platform/host_path.h"

namespace kelbra {

namespace {

constexpr std::string_view kCreditLine = "A descent index and chart printer for PAF 2 databases";

// However the program leaves (its end, Abort, end of input), every file is closed
// and what was written reaches the disk.
class ChannelsClosedOnExit {
 public:
  explicit ChannelsClosedOnExit(Channels& channels) : channels_(channels) {}
  ChannelsClosedOnExit(const ChannelsClosedOnExit&) = delete;
  ChannelsClosedOnExit& operator=(const ChannelsClosedOnExit&) = delete;
  ~ChannelsClosedOnExit() {
    try {
      channels_.closeAll();
    } catch (const Failure&) {
      // The disk refused the last bytes; what it took stays written.
    }
  }

 private:
  Channels& channels_;
};

void showBanner(Screen& screen) {
  screen.locate(1, 35);
  screen.write("KELBRA.EXE");
  screen.endLine();
  screen.locate(2, 28);
  screen.write("Version 1.8, 26 Feb 1993");
  screen.endLine();
  screen.locate(3, 18);
  screen.write(kCreditLine);
  screen.endLine();
}

Step startProgram(ProgramState& state) {
  state.at(0);
  state.screen().clear();
  state.channels.closeAll();
  showBanner(state.screen());
  return Step::NewRun;
}

Step beginNewRun(ProgramState& state) {
  state.at(115);
  for (int i = 0; i < 3; ++i) state.screen().endLine();
  state.dataPath.clear();
  return Step::PathQuestion;
}

Step askForDataPath(ProgramState& state) {
  state.at(120);
  Screen& screen = state.screen();
  screen.atColumn(15);
  screen.writeMarked("Enter {drive:\\path} of {PAF} data files ?  ");
  state.dataPath = dataPathFrom(state.console.readLine());
  state.individualsName = state.dataPath + "indiv2.dat";
  return Step::DataTest;
}

// Looks for the individuals file without creating one; an empty one counts as
// missing and is deleted. A folder that is not there fails, and the failure
// handler reports the path as not found.
Step testForData(ProgramState& state) {
  state.at(162);
  state.channels.individuals.reset();
  switch (probeFile(state.individualsName)) {
    case FileState::Present:
      return Step::IndexQuestion;
    case FileState::Empty:
      deleteFile(state.individualsName);
      return Step::DataNotFound;
    case FileState::Missing:
      return Step::DataNotFound;
    case FileState::Unusable:
      break;
  }
  throw Failure(kPathNotFound);
}

Step reportDataNotFound(ProgramState& state) {
  state.at(165);
  Screen& screen = state.screen();
  screen.endLine();
  screen.atColumn(15);
  screen.writeIn("PAF ", Colour::Highlight);
  screen.write("data not found in ");
  screen.writeIn(state.dataPath, Colour::Highlight);
  screen.endLine();
  screen.endLine();
  showReenterOrQuit(screen);
  return Step::DataPathKeyWait;
}

Step waitAtDataPath(ProgramState& state) {
  state.at(166);
  return waitForChoice(state.console, "RrQq") == 1 ? Step::PathQuestion : Step::EndOfRunQuestion;
}

void showIndexQuestion(ProgramState& state) {
  Screen& screen = state.screen();
  screen.endLine();
  screen.atColumn(15);
  screen.write("There is an existing index file for ");
  screen.writeIn(folderOf(state.dataPath), Colour::Highlight);
  screen.endLine();
  screen.endLine();
  screen.atColumn(15);
  screen.writeMarked("Use <{E}>xisting Index file or <{C}>reate new one ?");
}

// An index file of length 0 counts as absent: it is deleted and the build starts
// without a question.
Step askAboutIndex(ProgramState& state) {
  state.at(170);
  state.indexName = state.dataPath + "kelbra.idx";
  switch (probeFile(state.indexName)) {
    case FileState::Missing:
      return Step::IndexBuild;
    case FileState::Empty:
      deleteFile(state.indexName);
      return Step::IndexBuild;
    case FileState::Unusable:
      throw Failure(kPathNotFound);
    case FileState::Present:
      break;
  }
  showIndexQuestion(state);
  state.at(280);
  if (waitForChoice(state.console, "eECc") == 1) return Step::MainMenu;
  state.at(340);
  deleteFile(state.indexName);
  return Step::IndexBuild;
}

Step buildIndex(ProgramState& state) {
  state.at(400);
  state.marriagesName = state.dataPath + "marr2.dat";
  openBuildFiles(state);
  buildDescentIndex(state);
  return Step::MainMenu;
}

Step startDescendantChart(ProgramState& state) {
  state.at(2690);
  state.screen().clear();
  state.pickLabel = "Ancestor";
  return runDescendantChart(state);
}

Step showMainMenu(ProgramState& state) {
  state.at(2520);
  Screen& screen = state.screen();
  screen.clear();
  state.namesName = state.dataPath + "name2.dat";
  state.marriagesName = state.dataPath + "marr2.dat";
  screen.locate(1, 15);
  screen.writeMarked("<{D}>escendant chart or <{A}>hnentafel or <Q>uit ? ");
  screen.endLine();
  state.at(2684);
  switch (waitForChoice(state.console, "DdAaQq")) {
    case 1:
      return startDescendantChart(state);
    case 2:
      return runAhnentafelChart(state);
    default:
      return Step::ProgramEnd;  // the index stays, without the keep/erase question
  }
}

Step askForAnotherRun(ProgramState& state) {
  state.at(6840);
  Screen& screen = state.screen();
  screen.endLine();
  screen.endLine();
  screen.atColumn(21);
  screen.writeMarked("<{A}>nother run or <{Q}>uit ? ");
  screen.endLine();
  state.at(6842);
  const int choice = waitForChoice(state.console, "AaQq");
  screen.clear();
  return choice == 1 ? Step::NewRun : Step::KeepEraseQuestion;
}

// Uses the index name in force, which may be an earlier run's. Before any index
// question of this execution there is none, and the delete fails.
void eraseIndex(ProgramState& state) {
  state.at(6870);
  state.channels.closeIndex();
  deleteFile(state.indexName);
}

Step askKeepOrErase(ProgramState& state) {
  state.at(6850);
  Screen& screen = state.screen();
  screen.endLine();
  screen.atColumn(15);
  screen.writeMarked("Do you want to <{K}>eep or <{E}>rase your Index file ? ");
  screen.endLine();
  state.at(6860);
  if (waitForChoice(state.console, "kKEe") == 2) eraseIndex(state);
  return Step::ProgramEnd;
}

[[noreturn]] void endProgram(ProgramState& state) {
  state.at(6899);
  state.channels.closeData();
  throw ProgramEnd{};
}

Step runStep(ProgramState& state, Step step) {
  switch (step) {
    case Step::NewRun:
      return beginNewRun(state);
    case Step::PathQuestion:
      return askForDataPath(state);
    case Step::DataTest:
      return testForData(state);
    case Step::DataNotFound:
      return reportDataNotFound(state);
    case Step::DataPathKeyWait:
      return waitAtDataPath(state);
    case Step::IndexQuestion:
      return askAboutIndex(state);
    case Step::IndexBuild:
      return buildIndex(state);
    case Step::MainMenu:
      return showMainMenu(state);
    case Step::EndOfRunQuestion:
      return askForAnotherRun(state);
    case Step::KeepEraseQuestion:
      return askKeepOrErase(state);
    case Step::ProgramEnd:
      endProgram(state);
  }
  endProgram(state);
}

template <typename StepFunction>
Step runHandlingFailures(ProgramState& state, StepFunction step) {
  try {
    return step();
  } catch (const Failure& failure) {
    return handleFailure(state, failure);
  }
}

}  // namespace

int runProgram(ProgramState& state) {
  const ChannelsClosedOnExit closeOnExit(state.channels);
  try {
    Step step = runHandlingFailures(state, [&] { return startProgram(state); });
    for (;;) step = runHandlingFailures(state, [&] { return runStep(state, step); });
  } catch (const ProgramEnd&) {
  }
  return 0;
}

}  // namespace kelbra
