#include "platform/text_file.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/failure.h"
#include "support/temp_folder.h"

namespace kelbra {
namespace {

using testing::namesIn;
using testing::readText;
using testing::TempFolder;
using testing::writeText;

TEST(TextFile, EndsEveryLineWithCarriageReturnAndLineFeed) {
  TempFolder folder;
  {
    TextFile file(folder / "AHNENTAF.TXT");
    file.writeLine("first");
    file.writeLine("");
    file.writeLine("\x0c");
  }
  EXPECT_EQ(readText(folder.path() / "AHNENTAF.TXT"), "first\r\n\r\n\x0c\r\n");
}

TEST(TextFile, ReplacesAnEarlierFileWhoseNameDiffersInCase) {
  TempFolder folder;
  writeText(folder.path() / "descdat.txt", "an older and longer chart\r\n");
  {
    TextFile file(folder / "DESCDAT.TXT");
    file.writeLine("new");
  }
  EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"descdat.txt"});
  EXPECT_EQ(readText(folder.path() / "descdat.txt"), "new\r\n");
}

TEST(TextFile, KeepsLinesInItsBufferUntilFlushedAndWritesLongChartsWhole) {
  TempFolder folder;
  const auto path = folder.path() / "AHNENTAF.TXT";
  TextFile file(path.string());
  file.writeLine("held");
  EXPECT_EQ(readText(path), "");
  file.flush();
  EXPECT_EQ(readText(path), "held\r\n");
  const std::string line(99, 'x');
  for (int i = 0; i < 2000; ++i) file.writeLine(line);
  file.close();
  EXPECT_EQ(readText(path).size(), 6 + 2000 * 101u);
}

TEST(TextFile, AFolderThatDoesNotExistIsAFailure) {
  TempFolder folder;
  EXPECT_THROW(TextFile(folder / "none/DESCDAT.TXT"), Failure);
}

}  // namespace
}  // namespace kelbra
