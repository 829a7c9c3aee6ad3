#include "charts/ahnentafel_chart.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "charts/ahnentafel_entry.h"
#include "charts/chart_closing.h"
#include "charts/chart_output.h"
#include "index/index_entry.h"
#include "paf/number_text.h"
#include "paf/paf_records.h"

namespace kelbra {

namespace {

// Generation 54 would start at 2^53, beyond the whole numbers a double holds.
constexpr int kGenerationStop = 54;
constexpr std::string_view kDiskFileName = "AHNENTAF.TXT";
constexpr std::string_view kTitleLine = "                            AHNENTAFEL CHART";

// ESC ":" 12 characters per inch (IBM Proprinter); ESC "l" 10 and ESC "Q" 90 the
// left and right margins (ESC/P).
constexpr std::string_view kPrinterSetUp[] = {"\x1b:", "\x1bl\x0a", "\x1bQ\x5a"};

struct Walk {
  int generation = 1;
  double nextGenerationStart = 2;  // 2 to the power of generation
  AhnentafelPage page;
};

enum class HeaderField { Padded, Bare };

// The generation text (" 1", " 10") left-justified in five characters; the first
// header of the disk file has it bare.
std::string generationHeader(int generation, HeaderField field) {
  std::string text = numberText(generation);
  if (field == HeaderField::Padded && text.size() < 5) text.resize(5, ' ');
  return std::string(29, '+') + " Generation " + text + std::string(32, '+');
}

std::string endLine() {
  return std::string(35, '+') + " THE END " + std::string(35, '+');
}

void chooseOutputs(ProgramState& state) {
  state.at(20000);
  Screen& screen = state.screen();
  screen.clear();
  screen.endLine();
  screen.endLine();
  screen.atColumn(10);
  screen.writeMarked("Output to <{P}>rinter, <{D}>isk file, <{B}>oth, or <{N}>either ? ");
  screen.endLine();
  state.outputToPrinter = false;
  state.outputToDisk = false;
  state.at(20020);
  // The first key decides, whatever it is: any other key means the screen alone.
  const Key key = state.console.readKey();
  state.outputToPrinter = key.is('P') || key.is('p') || key.is('B') || key.is('b');
  state.outputToDisk = key.is('D') || key.is('d') || key.is('B') || key.is('b');
}

void openFiles(ProgramState& state) {
  Channels& channels = state.channels;
  state.at(20040);
  channels.individuals.reset();
  channels.individuals.emplace(state.individualsName, IndividualRecord::kLength);
  state.at(20060);
  channels.names.reset();
  channels.names.emplace(state.namesName, NameRecord::kLength);
  state.at(20080);
  channels.closeIndex();
  channels.index.emplace(state.indexName);
  if (!state.outputToDisk) return;
  state.at(20100);
  channels.closeChartFile();
  channels.chartFile.emplace(state.dataPath + std::string(kDiskFileName));
}

void setUpPrinter(ProgramState& state) {
  if (!state.outputToPrinter) return;
  int location = 20140;
  for (std::string_view sequence : kPrinterSetUp) {
    state.at(location++);
    state.print(sequence);
  }
}

void printOpeningLines(ProgramState& state, Walk& walk) {
  const std::string header = generationHeader(1, HeaderField::Padded);
  if (state.outputToPrinter) {
    state.at(20160);
    for (int i = 0; i < 3; ++i) writeToPrinter(state, "");
    state.at(20170);
    writeToPrinter(state, kTitleLine);
    writeToPrinter(state, "");
    state.at(20180);
    writeToPrinter(state, header);
    walk.page.pageLineCount = 6;
  }
  state.at(20190);
  writeToDisk(state, kTitleLine);
  writeToDisk(state, "");
  writeToDisk(state, generationHeader(1, HeaderField::Bare));
  state.at(20200);
  writeToScreen(state, kTitleLine);
  state.screen().endLine();
  writeToScreen(state, header);
}

// One header counts as a single line of the printed page, although two are printed.
void startNextGeneration(ProgramState& state, Walk& walk) {
  const std::string header = generationHeader(walk.generation, HeaderField::Padded);
  state.at(20240);
  state.screen().endLine();
  writeToScreen(state, header);
  state.at(20260);
  writeToPrinter(state, "");
  state.at(20270);
  writeToPrinter(state, header);
  if (state.outputToPrinter) ++walk.page.pageLineCount;
  state.at(20280);
  writeToDisk(state, "");
  writeToDisk(state, header);
}

// Starts as many generations as the number needs, so that a record beyond a
// missing generation still stands under its own header. False once the
// generation stop is reached: the walk ends there.
bool reachGenerationOf(ProgramState& state, Walk& walk, double number) {
  while (number >= walk.nextGenerationStart) {
    ++walk.generation;
    walk.nextGenerationStart = std::ldexp(1.0, walk.generation);
    if (walk.generation == kGenerationStop) return false;
    startNextGeneration(state, walk);
  }
  return true;
}

void walkIndex(ProgramState& state, Walk& walk) {
  state.at(20220);
  const std::uint64_t recordCount = state.channels.index->recordCount();
  for (std::uint64_t r = 1; r <= recordCount; ++r) {
    state.at(20220);
    const IndexEntry entry = readIndexEntry(*state.channels.index, static_cast<double>(r));
    if (!reachGenerationOf(state, walk, entry.number)) return;
    // A number that is not a number at all (NaN) stands under no generation.
    if (!(entry.number < walk.nextGenerationStart)) continue;
    state.at(20300);
    printAhnentafelEntry(state, entry, walk.page);
  }
}

void printEndLines(ProgramState& state) {
  const std::string line = endLine();
  state.at(20400);
  state.screen().endLine();
  writeToScreen(state, line);
  state.at(20420);
  writeToDisk(state, "");
  writeToDisk(state, line);
  state.at(20440);
  writeToPrinter(state, "");
  state.at(20450);
  writeToPrinter(state, line);
}

}  // namespace

Step runAhnentafelChart(ProgramState& state) {
  chooseOutputs(state);
  openFiles(state);
  state.at(20120);
  state.screen().clear();
  Walk walk;
  setUpPrinter(state);
  printOpeningLines(state, walk);
  walkIndex(state, walk);
  printEndLines(state);
  return closeChart(state);
}

}  // namespace kelbra
