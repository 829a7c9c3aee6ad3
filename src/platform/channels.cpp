/*
 * Closes the channels, moving the index and chart files out of their optionals before close() is
 * called, so that a close that throws still leaves its channel empty.
 */
#include "platform/channels.h"

#include <exception>

namespace kelbra {

void Channels::closeData() {
  individuals.reset();
  marriages.reset();
  names.reset();
  closeIndex();
}

void Channels::closeIndex() {
  if (!index) return;
  IndexFile file = std::move(*index);
  index.reset();
  file.close();
}

void Channels::closeChartFile() {
  if (!chartFile) return;
  TextFile file = std::move(*chartFile);
  chartFile.reset();
  file.close();
}

void Channels::closeAll() {
  std::exception_ptr failure;
  try {
    closeData();
  } catch (...) {
    failure = std::current_exception();
  }
  try {
    closeChartFile();
  } catch (...) {
    // The first failure is the one reported; a second is dropped.
    if (!failure) failure = std::current_exception();
  }
  if (failure) std::rethrow_exception(failure);
}

}  // namespace kelbra
