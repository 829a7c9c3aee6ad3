#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

namespace kelbra::import {

// Something of the file told on its line; `lineNumber` is 0 where no line is to blame.
struct ImportWarning {
  std::size_t lineNumber = 0;
  std::string text;
};

// The warnings of an import: each one counted, and the first of them by line kept
// (a file of many faulty lines would otherwise need memory for each).
class WarningList {
 public:
  static constexpr std::size_t kKept = 1000;

  void add(ImportWarning warning);
  // The kept warnings in line order (those of one line in the order they came),
  // and how many more there were.
  std::vector<ImportWarning> takeKept();
  std::size_t leftOut() const { return count_ - std::min(count_, kKept); }

 private:
  void keepFirst();

  std::vector<ImportWarning> warnings_;
  std::size_t count_ = 0;
  bool full_ = false;  // kKept are kept: a warning after the last of their lines is not
  std::size_t lastKeptLine_ = 0;
};

}  // namespace kelbra::import
