#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "platform/file_handle.h"

namespace kelbra {

// The printer as the charts see it: a stream of raw bytes. send() throws
// Failure(kDeviceFault) when the printer cannot take them.
class Printer {
 public:
  virtual ~Printer() = default;
  virtual void send(std::string_view bytes) = 0;
  // Ends the stream; a printer command that failed reports it here.
  virtual void close() {}
  // Where the stream goes, for messages.
  virtual std::string destination() const { return {}; }
  // Files the stream must never go into (the database's): a destination that
  // turns out to be one of them is a printer that cannot be opened.
  virtual void keepOff(const FileIdentities& /*files*/) {}
  // Writes to fd what a printer command wrote to its standard error, kept off the
  // screen until the terminal is given back.
  virtual void passOnCommandErrors(int /*fd*/) const {}
  // Told how the writing of a printout goes, page by page, where that takes a
  // while: pages written, pages in all, and at the end (whole or not) finished.
  using Progress = std::function<void(std::size_t done, std::size_t all, bool finished)>;
  virtual void reportProgress(Progress /*progress*/) {}
};

}  // namespace kelbra
