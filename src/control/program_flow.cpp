#include "control/program_flow.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "charts/ahnentafel_chart.h"
#include "charts/ancestor_once_chart.h"
#include "charts/chart_closing.h"
#include "charts/descendant_chart.h"
#include "charts/descendants_report.h"
#include "charts/line_ends_chart.h"
#include "charts/relationship_chart.h"
#include "control/build_questions.h"
#include "control/data_path.h"
#include "control/failure_handler.h"
#include "control/gedcom_cache.h"
#include "control/prompts.h"
#include "index/descent_index_build.h"
#include "platform/cp437.h"
#include "platform/failure.h"
#include "platform/host_path.h"

namespace kelbra {

namespace {

constexpr std::string_view kCreditLine = "A descent index and chart printer for PAF 2 databases";

// However the program leaves (its end, Abort, end of input), every file is closed
// and what was written reaches the disk.
class FilesClosedOnExit {
 public:
  explicit FilesClosedOnExit(ProgramParts& parts) : parts_(parts) {}
  FilesClosedOnExit(const FilesClosedOnExit&) = delete;
  FilesClosedOnExit& operator=(const FilesClosedOnExit&) = delete;
  ~FilesClosedOnExit() {
    // Destructors are noexcept by default, so a Failure that left this one would end the process
    // through std::terminate and the exit status would be lost.
    try {
      closeChartFiles(parts_.database, parts_.output);
    } catch (const Failure&) {
      // The disk refused the last bytes; what it took stays written.
    }
  }

 private:
  ProgramParts& parts_;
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

// Runs once, ahead of the loop. Another run starts at NewRun instead, so it does not show the
// banner again.
Step startProgram(ProgramParts& parts) {
  parts.session.at(0);
  parts.session.screen().clear();
  closeChartFiles(parts.database, parts.output);
  showBanner(parts.session.screen());
  return Step::NewRun;
}

Step beginNewRun(Session& session, Database& database) {
  session.at(115);
  for (int i = 0; i < 3; ++i) session.screen().endLine();
  database.clearDataPath();
  return Step::PathQuestion;
}

// The GEDCOM file imported, or the one imported earlier; its summary shown. Without
// a database, the reason is shown and the user may re-enter the path.
Step useGedcomFile(ProgramParts& parts, const std::filesystem::path& file) {
  Screen& screen = parts.session.screen();
  screen.write("Reading " + utf8ToCp437(file.string()) + " ...");
  screen.endLine();
  parts.session.console.present();
  const GedcomData data = gedcomData(file, parts.gedcomImporting);
  for (const std::string& line : data.lines) {
    screen.write(utf8ToCp437(line));
    screen.endLine();
  }
  if (!data.ready) {
    screen.endLine();
    showReenterOrQuit(screen);
    return Step::DataPathKeyWait;
  }
  parts.database.useDataPath(dataPathFrom(data.folder.string()));
  return Step::DataTest;
}

Step askForDataPath(ProgramParts& parts) {
  Session& session = parts.session;
  session.at(120);
  Screen& screen = session.screen();
  screen.atColumn(15);
  screen.writeMarked("Enter {drive:\\path} of {PAF} data files ?  ");
  if (!parts.gedcomArgument.empty()) {
    // Answered by the argument, as if typed.
    const std::string file = std::exchange(parts.gedcomArgument, {});
    screen.write(utf8ToCp437(file));
    screen.endLine();
    return useGedcomFile(parts, file);
  }
  const std::string answer = session.console.readLine();
  if (namesGedcomFile(answer)) return useGedcomFile(parts, hostPath(answer));
  parts.database.useDataPath(dataPathFrom(answer));
  return Step::DataTest;
}

// kelbra-import marks a folder while it switches its database: the files may be
// a mix of the old set and the new one.
bool isBeingReplaced(const Database& database) {
  const FileState mark = probeFile(database.pathOf(kSwitchMarkerName));
  return mark == FileState::Present || mark == FileState::Empty;
}

// Looks for the individuals file without creating one; an empty one counts as
// missing and is deleted. A folder that is not there fails, and the failure
// handler reports the path as not found. A folder under kelbra-import's mark is
// read not at all, whatever files it holds.
Step testForData(Session& session, Database& database) {
  session.at(kDataTestLocation);
  database.closeIndividuals();
  const std::string& individuals = database.fileNames().individuals;
  const FileState state = probeFile(individuals);
  if (state != FileState::Unusable && isBeingReplaced(database)) return Step::DataBeingReplaced;
  switch (state) {
    case FileState::Present:
      return Step::IndexQuestion;
    case FileState::Empty:
      deleteFile(individuals);
      return Step::DataNotFound;
    case FileState::Missing:
      return Step::DataNotFound;
    case FileState::Unusable:
      break;
  }
  throw Failure(kPathNotFound);
}

// A message about the data folder: its first line opens with "PAF ", and it ends
// with the question to re-enter the path or quit.
Screen& startDataMessage(Session& session) {
  session.at(165);
  Screen& screen = session.screen();
  screen.endLine();
  screen.atColumn(15);
  screen.writeIn("PAF ", Colour::Highlight);
  return screen;
}

Step endDataMessage(Screen& screen) {
  screen.endLine();
  screen.endLine();
  showReenterOrQuit(screen);
  return Step::DataPathKeyWait;
}

Step reportDataNotFound(Session& session, const Database& database) {
  Screen& screen = startDataMessage(session);
  screen.write("data not found in ");
  screen.writeIn(database.dataPath(), Colour::Highlight);
  return endDataMessage(screen);
}

Step reportDataBeingReplaced(Session& session, const Database& database) {
  Screen& screen = startDataMessage(session);
  screen.write("data in ");
  screen.writeIn(database.dataPath(), Colour::Highlight);
  screen.write(" is being replaced");
  screen.endLine();
  screen.atColumn(15);
  screen.write("(kelbra-import was cut off: run it on the folder again)");
  return endDataMessage(screen);
}

// A step apart from reportDataNotFound, because the failure handler enters here directly after
// printing its own report. Q goes on to the end-of-run question, so the user can still start
// another run.
Step waitAtDataPath(Session& session) {
  session.at(166);
  return waitForLetter(session.console, "RQ") == 'R' ? Step::PathQuestion : Step::EndOfRunQuestion;
}

void showIndexQuestion(Screen& screen, const Database& database) {
  screen.endLine();
  screen.atColumn(15);
  screen.write("There is an existing index file for ");
  screen.writeIn(folderOf(database.dataPath()), Colour::Highlight);
  screen.endLine();
  screen.endLine();
  screen.atColumn(15);
  screen.writeMarked("Use <{E}>xisting Index file or <{C}>reate new one ?");
}

// An index file of length 0 counts as absent: it is deleted and the build starts
// without a question.
Step askAboutIndex(Session& session, Database& database) {
  session.at(170);
  database.useIndexOfDataPath();
  switch (probeFile(database.indexName())) {
    case FileState::Missing:
      return Step::IndexBuild;
    case FileState::Empty:
      deleteFile(database.indexName());
      return Step::IndexBuild;
    case FileState::Unusable:
      throw Failure(kPathNotFound);
    case FileState::Present:
      break;
  }
  showIndexQuestion(session.screen(), database);
  session.at(280);
  if (waitForLetter(session.console, "EC") == 'E') return Step::MainMenu;
  // The index stays until the new one is whole: the build writes beside it.
  return Step::IndexBuild;
}

Step buildIndex(Session& session, Database& database) {
  session.at(400);
  openBuildFiles(database);
  const std::optional<BuildRequest> request = askForBuildRequest(session, database);
  if (!request) return Step::ProgramEnd;
  buildDescentIndex(session, database, *request);
  return Step::MainMenu;
}

// Printed and Quit lead to the same question. EndProgram breaks out to the last return and so
// skips both the another-run and the keep/erase questions.
Step stepAfter(ChartOutcome outcome) {
  switch (outcome) {
    case ChartOutcome::Printed:
    case ChartOutcome::Quit:
      return Step::EndOfRunQuestion;
    case ChartOutcome::ReEnter:
      return Step::MainMenu;
    case ChartOutcome::EndProgram:
      break;
  }
  return Step::ProgramEnd;
}

Step startDescendantChart(ProgramParts& parts) {
  parts.session.at(2690);
  parts.session.screen().clear();
  return stepAfter(runDescendantChart(parts.session, parts.database, parts.output));
}

Step showMainMenu(ProgramParts& parts) {
  Session& session = parts.session;
  session.at(2520);
  Screen& screen = session.screen();
  screen.clear();
  screen.locate(1, 15);
  screen.writeMarked("<{D}>escendant chart or <{A}>hnentafel or <Q>uit ? ");
  screen.endLine();
  // The charts beyond the first two have a row of their own.
  screen.atColumn(15);
  screen.writeMarked("<{H}>ow related, <{O}>nce-each ancestor, <{L}>ine ends, <{F}>ull descent");
  screen.endLine();
  session.at(2684);
  switch (waitForLetter(session.console, "DAQHOLF")) {
    case 'D':
      return startDescendantChart(parts);
    case 'A':
      return stepAfter(runAhnentafelChart(session, parts.database, parts.output));
    case 'H':
      return stepAfter(runRelationshipChart(session, parts.database, parts.output));
    case 'O':
      return stepAfter(runAncestorOnceChart(session, parts.database, parts.output));
    case 'L':
      return stepAfter(runLineEndsChart(session, parts.database, parts.output));
    case 'F':
      return stepAfter(runDescendantsReport(session, parts.database, parts.output));
    default:
      return Step::ProgramEnd;  // the index stays, without the keep/erase question
  }
}

Step askForAnotherRun(Session& session) {
  session.at(6840);
  Screen& screen = session.screen();
  screen.endLine();
  screen.endLine();
  screen.atColumn(21);
  screen.writeMarked("<{A}>nother run or <{Q}>uit ? ");
  screen.endLine();
  session.at(6842);
  const char choice = waitForLetter(session.console, "AQ");
  screen.clear();
  return choice == 'A' ? Step::NewRun : Step::KeepEraseQuestion;
}

// Uses the index in use, which may be an earlier run's. Before any index question
// of this execution there is none, and the delete fails.
void eraseIndex(Session& session, Database& database) {
  session.at(6870);
  // The index is closed first because some platforms refuse to delete a file that is still open.
  database.closeIndex();
  deleteFile(database.indexName());
}

Step askKeepOrErase(Session& session, Database& database) {
  session.at(6850);
  Screen& screen = session.screen();
  screen.endLine();
  screen.atColumn(15);
  screen.writeMarked("Do you want to <{K}>eep or <{E}>rase your Index file ? ");
  screen.endLine();
  session.at(6860);
  if (waitForLetter(session.console, "KE") == 'E') eraseIndex(session, database);
  return Step::ProgramEnd;
}

Step endProgram(Session& session, Database& database) {
  session.at(6899);
  database.closeAll();
  return Step::Ended;
}

Step runStep(ProgramParts& parts, Step step) {
  Session& session = parts.session;
  Database& database = parts.database;
  switch (step) {
    case Step::NewRun:
      return beginNewRun(session, database);
    case Step::PathQuestion:
      return askForDataPath(parts);
    case Step::DataTest:
      return testForData(session, database);
    case Step::DataNotFound:
      return reportDataNotFound(session, database);
    case Step::DataBeingReplaced:
      return reportDataBeingReplaced(session, database);
    case Step::DataPathKeyWait:
      return waitAtDataPath(session);
    case Step::IndexQuestion:
      return askAboutIndex(session, database);
    case Step::IndexBuild:
      return buildIndex(session, database);
    case Step::MainMenu:
      return showMainMenu(parts);
    case Step::EndOfRunQuestion:
      return askForAnotherRun(session);
    case Step::KeepEraseQuestion:
      return askKeepOrErase(session, database);
    case Step::ProgramEnd:
    case Step::Ended:
      break;
  }
  return endProgram(session, database);
}

// Turns a Failure into the step to go on with. ProgramEnd is not a Failure, so it passes through,
// whether the step throws it or handleFailure does at Abort.
template <typename StepFunction>
Step runHandlingFailures(ProgramParts& parts, StepFunction step) {
  try {
    return step();
  } catch (const Failure& failure) {
    return handleFailure(parts, failure);
  }
}

}  // namespace

int runProgram(ProgramParts& parts) {
  const FilesClosedOnExit closeOnExit(parts);
  try {
    Step step = runHandlingFailures(parts, [&] { return startProgram(parts); });
    // The end is a step like any other: the program's last one needs no unwinding.
    while (step != Step::Ended) {
      step = runHandlingFailures(parts, [&] { return runStep(parts, step); });
    }
  } catch (const ProgramEnd& end) {
    return end.status;
  }
  return 0;
}

}  // namespace kelbra
