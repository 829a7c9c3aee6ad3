#include "control/failure_handler.h"

#include "charts/chart_closing.h"
#include "control/prompts.h"
#include "paf/number_text.h"

namespace kelbra {

namespace {

constexpr int kRetryLocation = 7010;

enum class Choice { Abort, Retry };

// What was written before the failure reaches the disk now, before the user is
// asked anything. A disk that refuses it has kept all it could take.
void keepWhatWasWritten(Database& database, ChartOutput& output) {
  try {
    database.flushIndex();
  } catch (const Failure&) {
  }
  try {
    output.flushDiskFile();
  } catch (const Failure&) {
  }
}

void closeQuietly(Database& database, ChartOutput& output) {
  try {
    closeChartFiles(database, output);
  } catch (const Failure&) {
  }
}

void printLocation(Session& session) {
  session.screen().write(printedNumber(session.location));
  session.screen().endLine();
}

void printLine(Session& session, std::string_view message) {
  session.screen().write(message);
  session.screen().endLine();
}

// The message, and under it what the system said of the failure, when it said it.
void printMessage(Session& session, std::string_view message, const Failure& failure) {
  printLine(session, message);
  if (!failure.cause.empty()) printLine(session, failure.cause);
}

Step reportMissingPath(ProgramParts& parts) {
  closeQuietly(parts.database, parts.output);
  Screen& screen = parts.session.screen();
  screen.endLine();
  screen.atColumn(15);
  screen.write("Path ");
  screen.writeIn(parts.database.dataPath(), Colour::Highlight);
  screen.write(" not found");
  screen.endLine();
  screen.endLine();
  showReenterOrQuit(screen);
  return Step::DataPathKeyWait;
}

Choice askAbortOrRetry(Session& session) {
  session.at(6920);
  Screen& screen = session.screen();
  screen.endLine();
  screen.atColumn(1);
  screen.writeMarked("Enter <{A}>bort, or <{R}>etry ");
  screen.endLine();
  session.at(6940);
  return waitForLetter(session.console, "AR") == 'A' ? Choice::Abort : Choice::Retry;
}

[[noreturn]] void abortProgram(ProgramParts& parts) {
  parts.session.at(7020);
  closeQuietly(parts.database, parts.output);
  throw ProgramEnd{kAbortStatus};
}

// Returns after Retry: the caller repeats the failed operation under the failed
// step's own location number, so a second fault in it reports that step.
void reportDeviceFault(ProgramParts& parts, const Failure& fault) {
  Session& session = parts.session;
  const int failedStep = session.location;
  printMessage(session, "Device I/O error.  Printer not on line or out of paper.", fault);
  if (askAbortOrRetry(session) == Choice::Abort) abortProgram(parts);
  session.at(failedStep);
}

// Nothing is pending after this message, so Retry is itself a failure (code 20)
// that starts the report over; only Abort leaves.
[[noreturn]] void reportGeneralFailure(ProgramParts& parts, const Failure& failure) {
  Session& session = parts.session;
  printMessage(session, "Unknown Error Encountered.  Program Terminating.", failure);
  for (;;) {
    if (askAbortOrRetry(session) == Choice::Abort) abortProgram(parts);
    session.at(kRetryLocation);
    printLocation(session);
    printLine(session, "Unknown Error Encountered.  Program Terminating.");
  }
}

}  // namespace

Step handleFailure(ProgramParts& parts, const Failure& failure) {
  keepWhatWasWritten(parts.database, parts.output);
  printLocation(parts.session);
  if (parts.session.location == kDataTestLocation) return reportMissingPath(parts);
  if (failure.code != kDeviceFault) reportGeneralFailure(parts, failure);
  // A printer fault that was not caught where it printed cannot go on inside its
  // step; the flow goes on where every chart ends.
  reportDeviceFault(parts, failure);
  return Step::EndOfRunQuestion;
}

void handleDeviceFault(ProgramParts& parts, const Failure& fault) {
  keepWhatWasWritten(parts.database, parts.output);
  printLocation(parts.session);
  reportDeviceFault(parts, fault);
}

void ProgramParts::printerFailed(const Failure& fault) {
  handleDeviceFault(*this, fault);
}

}  // namespace kelbra
