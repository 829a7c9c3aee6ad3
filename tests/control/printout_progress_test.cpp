/*
 * Checks when the progress line of a printout appears on the console, and what a PDF printer
 * reports while it writes. The progress line runs on a clock that the test sets by hand, so the
 * times are exact and nothing waits. The console keeps each line it is given, for comparison with
 * the whole list expected.
 */
#include "control/printout_progress.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "print/pdf_printer.h"
#include "support/scripted_console.h"
#include "support/temp_folder.h"

namespace kelbra {
namespace {

using namespace std::chrono_literals;
using testing::ScriptedConsole;
using testing::TempFolder;

class ProgressConsole : public ScriptedConsole {
 public:
  // The "done " prefix lets one list of strings show both the order of the lines and which call
  // ended them.
  void showProgress(std::string_view line, bool finished) override {
    shown.push_back(std::string(finished ? "done " : "") + std::string(line));
  }
  std::vector<std::string> shown;
};

class NamedPrinter : public Printer {
 public:
  void send(std::string_view) override {}
  std::string destination() const override { return "out.pdf"; }
};

struct Call {
  std::chrono::milliseconds at;
  std::size_t done;
  bool finished;
};

// A printout of 10 pages written over the times given.
std::vector<std::string> shownFor(const std::vector<Call>& calls) {
  ProgressConsole console;
  NamedPrinter printer;
  PrintoutProgress::Clock::time_point now{};
  // The clock reads now by reference, so setting it before a call is what makes time pass.
  PrintoutProgress progress(console, printer, [&] { return now; });
  for (const Call& call : calls) {
    now = PrintoutProgress::Clock::time_point{} + call.at;
    progress(call.done, 10, call.finished);
  }
  return console.shown;
}

TEST(PrintoutProgress, IsShownOnlyOnceThePrintoutTakesLongerThanHalfASecond) {
  using Shown = std::vector<std::string>;
  EXPECT_EQ(shownFor({{0ms, 1, false}, {300ms, 9, false}, {450ms, 10, false}, {460ms, 10, true}}),
            Shown{});
  // 600 ms is past the half second and shows page 3; 650 ms comes 50 ms after that line and is
  // skipped; 710 ms comes 110 ms after it and is shown; 720 ms is skipped again, but the end at
  // 730 ms is shown.
  EXPECT_EQ(shownFor({{0ms, 1, false},
                      {400ms, 2, false},
                      {600ms, 3, false},
                      {650ms, 4, false},
                      {710ms, 5, false},
                      {720ms, 10, false},
                      {730ms, 10, true}}),
            (Shown{"Writing the printout out.pdf: page 3 of 10",
                   "Writing the printout out.pdf: page 5 of 10",
                   "done Writing the printout out.pdf: page 10 of 10"}));
  // A second printout of the run starts its half second afresh.
  EXPECT_EQ(shownFor({{0ms, 1, false},
                      {600ms, 10, false},
                      {600ms, 10, true},
                      {5000ms, 1, false},
                      {5200ms, 10, false},
                      {5200ms, 10, true}}),
            (Shown{"Writing the printout out.pdf: page 10 of 10",
                   "done Writing the printout out.pdf: page 10 of 10"}));
  // A printout that could not be written whole takes its line away too.
  EXPECT_EQ(shownFor({{0ms, 1, false}, {900ms, 4, false}, {900ms, 4, true}}),
            (Shown{"Writing the printout out.pdf: page 4 of 10",
                   "done Writing the printout out.pdf: page 4 of 10"}));
}

TEST(PdfPrinter, TellsEachPageWrittenOfAllAndTheEnd) {
  TempFolder folder;
  PdfPrinter printer(folder / "out.pdf", PdfPrinter::Existing::Replace);
  std::vector<std::string> told;
  printer.reportProgress([&](std::size_t done, std::size_t all, bool finished) {
    told.push_back(std::to_string(done) + "/" + std::to_string(all) + (finished ? " end" : ""));
  });
  // Two form feeds make three pages; the first report already gives the total of 3, and the end is
  // a call of its own.
  printer.send("one\f\r\ntwo\f\r\nthree");
  printer.close();
  EXPECT_EQ(told, (std::vector<std::string>{"1/3", "2/3", "3/3", "3/3 end"}));
}

}  // namespace
}  // namespace kelbra
