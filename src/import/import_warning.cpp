/*
 * Keeps the warnings of the lowest lines in bounded memory: the list grows to twice the limit
 * before it is sorted and cut.
 */
#include "import/import_warning.h"

namespace kelbra::import {

void WarningList::add(ImportWarning warning) {
  ++count_;
  // A tie is dropped too, because the kept warning of that line came earlier.
  if (full_ && warning.lineNumber >= lastKeptLine_) return;
  warnings_.push_back(std::move(warning));
  if (warnings_.size() >= 2 * kKept) keepFirst();
}

void WarningList::keepFirst() {
  std::stable_sort(
      warnings_.begin(), warnings_.end(),
      [](const ImportWarning& a, const ImportWarning& b) { return a.lineNumber < b.lineNumber; });
  if (warnings_.size() > kKept) {
    warnings_.resize(kKept);
    full_ = true;
    lastKeptLine_ = warnings_.back().lineNumber;
  }
}

std::vector<ImportWarning> WarningList::takeKept() {
  keepFirst();
  return std::move(warnings_);
}

}  // namespace kelbra::import
