#include "import/xref_ids.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace kelbra::import {
namespace {

// Against a plain map of texts: ids of every length about the 8 bytes kept in a
// slot, texts that differ only in their last byte or only in their length
// (a NUL byte where the slot pads), each met several times, past several growths.
TEST(XrefIds, TheSameTextGetsTheSameNumberAndEachNewTextTheNext) {
  std::vector<std::string> texts;
  for (int i = 0; i < 30000; ++i) {
    const std::string number = std::to_string(i);
    texts.push_back("I" + number);
    texts.push_back("F" + number + "-X");
    texts.push_back("PERSON_WITH_A_LONG_ID_" + number);
  }
  for (std::size_t length = 1; length <= 20; ++length) {
    texts.push_back(std::string(length, 'A'));
    texts.push_back(std::string(length - 1, 'A') + 'B');
    texts.push_back(std::string(length, '\0'));
  }
  std::vector<std::string> texts2 = texts;
  texts.insert(texts.end(), texts2.rbegin(), texts2.rend());

  XrefIds ids;
  std::map<std::string, int> expected;
  for (const std::string& text : texts) {
    const int number =
        expected.try_emplace(text, static_cast<int>(expected.size()) + 1).first->second;
    ASSERT_EQ(ids.idOf(text), number) << text;
  }
  EXPECT_EQ(ids.highestId(), static_cast<int>(expected.size()));
  EXPECT_EQ(ids.idOf(""), 0);
  EXPECT_EQ(ids.highestId(), static_cast<int>(expected.size()));
}

}  // namespace
}  // namespace kelbra::import
