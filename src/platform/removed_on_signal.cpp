#include "platform/removed_on_signal.h"

#include <unistd.h>

#include <utility>

namespace kelbra {

RemovedOnSignal::RemovedOnSignal(std::vector<std::string> paths)
    : paths_(std::move(paths)), work_(ExitStage::Files, &removeFromHandler, this) {}

void RemovedOnSignal::removeFromHandler(void* self) {
  // unlink is async-signal-safe; a file not made yet is no error here.
  for (const std::string& path : static_cast<const RemovedOnSignal*>(self)->paths_) {
    ::unlink(path.c_str());
  }
}

}  // namespace kelbra
