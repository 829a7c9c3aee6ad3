#include "import/import_warning.h"

#include <gtest/gtest.h>

#include <string>

namespace kelbra::import {
namespace {

// The stages warn each in their own order (the lines first, then the links):
// what is kept are the first by line whatever the order they came in, those of
// one line in the order they came.
TEST(WarningList, KeepsTheFirstByLineInTheOrderOfEachLineAndCountsTheRest) {
  WarningList warnings;
  const std::size_t lines = 3 * WarningList::kKept;
  for (std::size_t line = lines; line >= 1; --line) {
    warnings.add({line, "second of " + std::to_string(line)});
  }
  for (std::size_t line = 1; line <= lines; ++line) {
    warnings.add({line, "third of " + std::to_string(line)});
  }
  warnings.add({0, "of the file"});
  EXPECT_EQ(warnings.leftOut(), 2 * lines + 1 - WarningList::kKept);
  const std::vector<ImportWarning> kept = warnings.takeKept();
  ASSERT_EQ(kept.size(), WarningList::kKept);
  EXPECT_EQ(kept[0].text, "of the file");
  for (std::size_t i = 1; i < kept.size(); ++i) {
    const std::size_t line = (i + 1) / 2;
    EXPECT_EQ(kept[i].lineNumber, line) << i;
    EXPECT_EQ(kept[i].text, (i % 2 == 1 ? "second of " : "third of ") + std::to_string(line)) << i;
  }
}

}  // namespace
}  // namespace kelbra::import
