#pragma once

#include <string>
#include <vector>

#include "platform/signal_exit.h"

namespace kelbra {

// Files that a signal ending the program removes while this object lives: files
// written beside their final names, which would otherwise stay behind half done.
// The paths are fixed at construction, so the handler reads them unchanged.
class RemovedOnSignal {
 public:
  explicit RemovedOnSignal(std::vector<std::string> paths);
  RemovedOnSignal(const RemovedOnSignal&) = delete;
  RemovedOnSignal& operator=(const RemovedOnSignal&) = delete;

  const std::vector<std::string>& paths() const { return paths_; }

 private:
  static void removeFromHandler(void* self);

  const std::vector<std::string> paths_;
  ExitWork work_;
};

}  // namespace kelbra
