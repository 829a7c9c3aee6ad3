#include "platform/joined_text.h"

#include <gtest/gtest.h>

#include <string>

namespace kelbra {
namespace {

// Joined in one step or, beyond the room of one line, piece by piece: the text is
// the pieces one after another, after what it held, whatever their lengths.
TEST(AppendJoined, GivesThePiecesOneAfterAnother) {
  for (std::size_t length = 0; length <= 140; length += 7) {
    const std::string a(length, 'a'), b(length / 3, 'b'), c(1, 'c');
    std::string text = "held ";
    appendJoined(text, {a, {}, b, c, " ", a});
    EXPECT_EQ(text, "held " + a + b + c + " " + a) << length;
  }
  std::string text;
  appendJoined(text, {});
  EXPECT_EQ(text, "");
}

}  // namespace
}  // namespace kelbra
