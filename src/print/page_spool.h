#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "print/line_printer.h"

namespace kelbra {

// The sheets printed so far, kept in an unnamed temporary file so that a long
// printout does not grow the program's memory. What the file cannot take (a full
// disk) stays in memory, in order, so no sheet is ever lost.
class PageSpool {
 public:
  PageSpool();
  ~PageSpool();
  PageSpool(const PageSpool&) = delete;
  PageSpool& operator=(const PageSpool&) = delete;

  void add(const PrintedPage& page);
  std::size_t size() const { return pages_; }
  // The bytes the sheets print.
  const PrintedBytes& printedBytes() const { return printed_; }
  // Forgets every sheet: they have been printed for good.
  void clear();
  // Visits every sheet in order; false when the file could not be read back.
  bool forEach(const std::function<void(const PrintedPage&)>& visit);

 private:
  void spill();

  int fd_ = -1;
  std::size_t spooled_ = 0;  // bytes in the file
  std::string held_;         // serialized sheets not yet in the file
  std::size_t pages_ = 0;
  PrintedBytes printed_;
};

}  // namespace kelbra
