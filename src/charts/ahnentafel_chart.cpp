#include "charts/ahnentafel_chart.h"

#include <cmath>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "charts/ahnentafel_entry.h"
#include "charts/chart_closing.h"
#include "index/index_entry.h"
#include "index/index_walk.h"
#include "paf/number_text.h"
#include "paf/paf_records.h"

namespace kelbra {

namespace {

// Generation 54 would start at 2^53, beyond the whole numbers a double holds.
constexpr int kGenerationStop = 54;
constexpr int kWalkStep = 20220;  // each index record read
constexpr std::uint64_t kLookAhead = 8;
constexpr std::string_view kDiskFileName = "AHNENTAF.TXT";
constexpr std::string_view kTitleLine = "                            AHNENTAFEL CHART";

// ESC ":" 12 characters per inch (IBM Proprinter); ESC "l" 10 and ESC "Q" 90 the
// left and right margins (ESC/P).
constexpr std::string_view kPrinterSetUp[] = {"\x1b:", "\x1bl\x0a", "\x1bQ\x5a"};
constexpr int kPrinterSetUpStep = 20140;  // the first sequence; each next one counts on by one

struct Walk {
  explicit Walk(std::uint64_t persons) : page(persons) {}
  int generation = 1;
  double nextGenerationStart = 2;  // 2 to the power of generation
  AhnentafelPage page;
};

std::string endLine() {
  return std::string(35, '+') + " THE END " + std::string(35, '+');
}

}  // namespace

std::string generationHeader(int generation, HeaderField field) {
  std::string text = numberText(generation);
  if (field == HeaderField::Padded && text.size() < 5) text.resize(5, ' ');
  return std::string(29, '+') + " Generation " + text + std::string(32, '+');
}

std::string generationCountLabel(int generation) {
  std::string label = "    generation " + std::to_string(generation) + ":";
  label.resize(kAllGenerationsLabel.size(), ' ');
  return label;
}

OutputChoice askForOutputs(Session& session, ChartOutput& output, OutputQuestionSteps steps) {
  session.at(steps.prompt);
  Screen& screen = session.screen();
  screen.clear();
  screen.endLine();
  screen.endLine();
  screen.atColumn(10);
  screen.writeMarked("Output to <{P}>rinter, <{D}>isk file, <{B}>oth, or <{N}>either ? ");
  screen.endLine();
  output.open({});
  session.at(steps.key);
  // The first key decides, whatever it is: any other key means the screen alone.
  const Key key = session.console.readKey();
  return {.printer = key.is('P') || key.is('p') || key.is('B') || key.is('b'),
          .disk = key.is('D') || key.is('d') || key.is('B') || key.is('b')};
}

void chooseOutputs(Session& session, ChartOutput& output) {
  output.open(askForOutputs(session, output, {.prompt = 20000, .key = 20020}));
}

void openChartFiles(Session& session, Database& database, ChartOutput& output,
                    std::string_view diskFileName) {
  session.at(20040);
  database.openIndividuals();
  session.at(20060);
  database.openNamesFile();
  session.at(20080);
  database.openIndexForReading();
  openChartDiskFile(session, database, output, {.name = diskFileName, .step = 20100});
}

void openChartDiskFile(Session& session, const Database& database, ChartOutput& output,
                       ChartDiskFile file) {
  // Looked up once for both: each look finds the three files anew.
  const FileIdentities pafFiles = database.pafIdentities();
  output.keepPrinterOff(pafFiles);
  if (!output.choice().disk) return;
  session.at(file.step);
  output.closeDiskFile();
  output.openDiskFile(database.pathOf(file.name), pafFiles);
}

std::span<const std::string_view> printerSetUp() {
  return kPrinterSetUp;
}

void setUpPrinter(Session& session, ChartOutput& output) {
  if (!output.printing()) return;
  int location = kPrinterSetUpStep;
  for (std::string_view sequence : kPrinterSetUp) {
    session.at(location++);
    output.toPrinterRaw(sequence);
  }
}

void printTitleLines(Session& session, ChartOutput& output, std::string_view title,
                     TitleSteps steps) {
  if (output.printing()) {
    session.at(steps.printer);
    for (int i = 0; i < 3; ++i) output.toPrinter("");
    output.toPrinter(title);
    output.toPrinter("");
  }
  session.at(steps.disk);
  output.toDisk(title);
  output.toDisk("");
  session.at(steps.screen);
  output.toScreen(title);
  session.screen().endLine();
}

void printOpeningLines(Session& session, ChartOutput& output, std::string_view title) {
  const std::string header = generationHeader(1, HeaderField::Padded);
  if (output.printing()) {
    session.at(20160);
    for (int i = 0; i < 3; ++i) output.toPrinter("");
    session.at(20170);
    output.toPrinter(title);
    output.toPrinter("");
    session.at(20180);
    output.toPrinter(header);
  }
  session.at(20190);
  output.toDisk(title);
  output.toDisk("");
  output.toDisk(generationHeader(1, HeaderField::Bare));
  session.at(20200);
  output.toScreen(title);
  session.screen().endLine();
  output.toScreen(header);
}

void startNextGeneration(Session& session, ChartOutput& output, int generation) {
  const std::string header = generationHeader(generation, HeaderField::Padded);
  session.at(20240);
  session.screen().endLine();
  output.toScreen(header);
  session.at(20260);
  output.toPrinterUncounted("");
  session.at(20270);
  output.toPrinter(header);
  session.at(20280);
  output.toDisk("");
  output.toDisk(header);
}

namespace {

// Starts as many generations as the number needs, so that a record beyond a
// missing generation still stands under its own header. False once the
// generation stop is reached: the walk ends there.
bool reachGenerationOf(Session& session, ChartOutput& output, Walk& walk, double number) {
  while (number >= walk.nextGenerationStart) {
    ++walk.generation;
    walk.nextGenerationStart = std::ldexp(1.0, walk.generation);
    if (walk.generation == kGenerationStop) return false;
    startNextGeneration(session, output, walk.generation);
  }
  return true;
}

enum class Step { GoOn, Stop };

Step printRecord(Session& session, Database& database, ChartOutput& output, Walk& walk,
                 const IndexEntry& entry) {
  if (!reachGenerationOf(session, output, walk, entry.number)) return Step::Stop;
  // A number that is not a number at all (NaN) stands under no generation.
  if (!(entry.number < walk.nextGenerationStart)) return Step::GoOn;
  session.at(20300);
  printAhnentafelEntry(session, database, output, entry, walk.page);
  return Step::GoOn;
}

// In a wide tree, whose cache has grown past the processor's, the lines of the
// persons a few records on are fetched from memory while this one prints.
// Inlined always, as the cache's fetches are.
[[gnu::always_inline]] inline void fetchAhead(const AhnentafelLineCache& lines,
                                              const IndexAhead& ahead) {
  if (!lines.grown() || !ahead.holds(kLookAhead)) return;
  lines.prefetch(ahead.entry(kLookAhead).rin);
  lines.prefetchTexts(ahead.entry(kLookAhead / 2).rin);
}

// The records in order; each next one is read at the walk's own step.
void walkIndex(Session& session, Database& database, ChartOutput& output, Walk& walk) {
  session.at(kWalkStep);
  IndexFile& index = database.index();
  visitIndexForward(index, 1, index.recordCount(), [&](IndexEntry entry, const IndexAhead& ahead) {
    fetchAhead(walk.page.lines, ahead);
    const Step step = printRecord(session, database, output, walk, entry);
    session.at(kWalkStep);
    return step == Step::GoOn;
  });
}

}  // namespace

void printEndLines(Session& session, ChartOutput& output) {
  const std::string line = endLine();
  session.at(20400);
  session.screen().endLine();
  output.toScreen(line);
  session.at(20420);
  output.toDisk("");
  output.toDisk(line);
  session.at(20440);
  output.toPrinter("");
  session.at(20450);
  output.toPrinter(line);
}

ChartOutcome runAhnentafelChart(Session& session, Database& database, ChartOutput& output) {
  chooseOutputs(session, output);
  openChartFiles(session, database, output, kDiskFileName);
  session.at(20120);
  session.screen().clear();
  Walk walk(database.individuals().recordCount());
  setUpPrinter(session, output);
  printOpeningLines(session, output, kTitleLine);
  walkIndex(session, database, output, walk);
  printEndLines(session, output);
  return closeChart(session, database, output);
}

}  // namespace kelbra
