#include "platform/console.h"

#include <gtest/gtest.h>

#include "support/scripted_console.h"

namespace kelbra {
namespace {

using testing::ScriptedConsole;

// A menu answers with the letter pressed, in either case; every other key, one
// without a character and a code page 437 letter included, is passed over.
TEST(WaitForLetter, AnswersWithTheLetterPressedInEitherCase) {
  const struct {
    const char* keys;
    const char* letters;
    char answer;
    std::size_t left;  // keys not read
  } cases[] = {
      {"d", "DAQ", 'D', 0},
      {"A", "DAQ", 'A', 0},
      {"xq", "DAQ", 'Q', 0},
      {"\x84"
       "e",
       "EC", 'E', 0},
      {"!c", "EC", 'C', 0},
      {"yN", "NY", 'Y', 1},
      {"zzz k", "KE", 'K', 0},
      {"\x8e"
       "B",
       "DPBN", 'B', 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    ScriptedConsole console;
    console.specialKey().keys(c.keys);
    EXPECT_EQ(waitForLetter(console, c.letters), c.answer);
    EXPECT_EQ(console.pending(), c.left);
  }
}

}  // namespace
}  // namespace kelbra
