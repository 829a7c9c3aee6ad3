#pragma once

#include <span>
#include <string>
#include <string_view>

#include "charts/chart_outcome.h"
#include "charts/chart_output.h"
#include "paf/database.h"
#include "platform/session.h"

namespace kelbra {

// The Ahnentafel chart, from the main menu's A: the outputs asked for, then every
// record of the descent index in its order under one header per generation, the
// end line and the chart closing. It always ends printed.
ChartOutcome runAhnentafelChart(Session& session, Database& database, ChartOutput& output);

// The frame of the Ahnentafel chart, which the charts drawn from the same index
// share: the output choice, the files, the printer set-up, the title with the
// first header, a generation's header and the end lines.
void chooseOutputs(Session& session, ChartOutput& output);
// The question behind chooseOutputs, for a chart that opens its files its own
// way: the output closed while it waits, and the choice of the first key. Each
// chart stands at steps of its own meanwhile.
struct OutputQuestionSteps {
  int prompt = 0;
  int key = 0;
};
OutputChoice askForOutputs(Session& session, ChartOutput& output, OutputQuestionSteps steps);
// The individuals and names files and the index; the chart's file in the data
// folder when the disk is chosen.
void openChartFiles(Session& session, Database& database, ChartOutput& output,
                    std::string_view diskFileName);
// The printer kept off the database's files, and the chart's file in the data
// folder created when the disk is chosen, at the step the chart gives.
struct ChartDiskFile {
  std::string_view name;
  int step = 0;
};
void openChartDiskFile(Session& session, const Database& database, ChartOutput& output,
                       ChartDiskFile file);
// The printer set up for a chart line of 80 columns: 12 characters an inch and
// the margins, each sequence at a step of its own.
void setUpPrinter(Session& session, ChartOutput& output);
// Those sequences, for a chart that sends them all at one step.
std::span<const std::string_view> printerSetUp();
// Three blank lines, the title and a blank line on the printer; the title and a
// blank line in the disk file; the title and an empty line on the screen.
struct TitleSteps {
  int printer = 0;
  int disk = 0;
  int screen = 0;
};
void printTitleLines(Session& session, ChartOutput& output, std::string_view title,
                     TitleSteps steps);
void printOpeningLines(Session& session, ChartOutput& output, std::string_view title);
// One header counts as a single line of the printed page, although two are printed.
void startNextGeneration(Session& session, ChartOutput& output, int generation);
void printEndLines(Session& session, ChartOutput& output);

enum class HeaderField { Padded, Bare };
// The generation text (" 1", " 10") left-justified in five characters; the first
// header of the disk file has it bare.
std::string generationHeader(int generation, HeaderField field);

// The labels of a chart's counts by generation, each 20 columns wide:
// "    generation 12:" and the total's.
std::string generationCountLabel(int generation);
inline constexpr std::string_view kAllGenerationsLabel = "    in all:         ";

}  // namespace kelbra
