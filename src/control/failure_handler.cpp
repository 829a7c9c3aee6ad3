#include "control/failure_handler.h"

#include "control/program_flow.h"
#include "control/prompts.h"
#include "paf/number_text.h"

namespace kelbra {

namespace {

constexpr int kDataTestLocation = 162;
constexpr int kRetryLocation = 7010;

enum class Choice { Abort, Retry };

// What was written before the failure reaches the disk now, before the user is
// asked anything. A disk that refuses it has kept all it could take.
void keepWhatWasWritten(Channels& channels) {
  try {
    if (channels.index) channels.index->flush();
  } catch (const Failure&) {
  }
  try {
    if (channels.chartFile) channels.chartFile->flush();
  } catch (const Failure&) {
  }
}

void closeQuietly(Channels& channels) {
  try {
    channels.closeAll();
  } catch (const Failure&) {
  }
}

void printLocation(ProgramState& state) {
  state.screen().write(printedNumber(state.location));
  state.screen().endLine();
}

void printLine(ProgramState& state, std::string_view message) {
  state.screen().write(message);
  state.screen().endLine();
}

Step reportMissingPath(ProgramState& state) {
  closeQuietly(state.channels);
  Screen& screen = state.screen();
  screen.endLine();
  screen.atColumn(15);
  screen.write("Path ");
  screen.writeIn(state.dataPath, Colour::Highlight);
  screen.write(" not found");
  screen.endLine();
  screen.endLine();
  showReenterOrQuit(screen);
  return Step::DataPathKeyWait;
}

Choice askAbortOrRetry(ProgramState& state) {
  state.at(6920);
  Screen& screen = state.screen();
  screen.endLine();
  screen.atColumn(1);
  screen.writeMarked("Enter <{A}>bort, or <{R}>etry ");
  screen.endLine();
  state.at(6940);
  return waitForChoice(state.console, "AaRr") == 1 ? Choice::Abort : Choice::Retry;
}

[[noreturn]] void abortProgram(ProgramState& state) {
  state.at(7020);
  closeQuietly(state.channels);
  throw ProgramEnd{};
}

// Returns after Retry: the failed operation is not repeated, and the failed step
// goes on under its own location number, so a second fault in it reports that step.
void reportDeviceFault(ProgramState& state) {
  const int failedStep = state.location;
  printLine(state, "Device I/O error.  Printer not on line or out of paper.");
  if (askAbortOrRetry(state) == Choice::Abort) abortProgram(state);
  state.at(failedStep);
}

// Nothing is pending after this message, so Retry is itself a failure (code 20)
// that starts the report over; only Abort leaves.
[[noreturn]] void reportGeneralFailure(ProgramState& state) {
  for (;;) {
    printLine(state, "Unknown Error Encountered.  Program Terminating.");
    if (askAbortOrRetry(state) == Choice::Abort) abortProgram(state);
    state.at(kRetryLocation);
    printLocation(state);
  }
}

}  // namespace

Step handleFailure(ProgramState& state, const Failure& failure) {
  keepWhatWasWritten(state.channels);
  printLocation(state);
  if (state.location == kDataTestLocation) return reportMissingPath(state);
  if (failure.code != kDeviceFault) reportGeneralFailure(state);
  // A printer fault that was not caught where it printed cannot go on inside its
  // step; the flow goes on where every chart ends.
  reportDeviceFault(state);
  return Step::EndOfRunQuestion;
}

void handleDeviceFault(ProgramState& state) {
  keepWhatWasWritten(state.channels);
  printLocation(state);
  reportDeviceFault(state);
}

}  // namespace kelbra
