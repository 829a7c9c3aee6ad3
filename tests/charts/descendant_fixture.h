#pragma once

#include <string>
#include <string_view>

#include "charts/descendant_chart.h"
#include "platform/host_path.h"
#include "support/golden.h"
#include "support/recording_printer.h"
#include "support/scenario.h"

namespace kelbra::testing {

// The descendant chart run on its own, without the program flow, on a database
// and an index in the scenario's folder.
struct DescendantFixture : PartFixture {
  ChartOutcome runChart() { return runDescendantChart(session, database, output); }
  // The bytes of a file of the data folder, found without regard to case.
  std::string fileBytes(std::string_view name) const {
    return readWholeFile(hostPath(dataPath + std::string(name)));
  }
  std::string printerStream() const { return spellOutPrinterBytes(printer.bytes()); }
};

}  // namespace kelbra::testing
