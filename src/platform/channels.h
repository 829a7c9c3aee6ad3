#pragma once

#include <optional>

#include "platform/record_file.h"
#include "platform/text_file.h"

namespace kelbra {

// The five numbered channels and their fixed uses. A part that needs a channel
// closes it and opens it again itself.
struct Channels {
  std::optional<PafFile> individuals;  // 1: INDIV2.DAT, 92-byte records
  std::optional<PafFile> marriages;    // 2: MARR2.DAT, 28-byte records
  std::optional<PafFile> names;        // 3: NAME2.DAT, 21-byte records
  std::optional<IndexFile> index;      // 4: the descent index, 12-byte records
  std::optional<TextFile> chartFile;   // 5: DESCDAT.TXT or AHNENTAF.TXT

  // Closes channels 1 to 4.
  void closeData();
  void closeIndex();
  void closeChartFile();
  // Closes every channel; a failure while flushing is thrown once all are closed.
  void closeAll();
};

}  // namespace kelbra
