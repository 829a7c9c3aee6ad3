#include "platform/stream_console.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "platform/failure.h"
#include "support/temp_folder.h"

namespace kelbra {
namespace {

using testing::readText;
using testing::TempFolder;
using testing::writeText;

// A stream console reading the given bytes from a file and writing to another.
class StreamConsoleTest : public ::testing::Test {
 protected:
  void SetUp() override { output_ = ::open((folder_ / "out").c_str(), O_WRONLY | O_CREAT, 0600); }
  void TearDown() override {
    closeConsole();
    ::close(output_);
  }
  void closeConsole() {
    console_.reset();
    if (input_ >= 0) ::close(input_);
    input_ = -1;
  }

  StreamConsole& consoleReading(std::string_view bytes) {
    writeText(folder_.path() / "in", bytes);
    input_ = ::open((folder_ / "in").c_str(), O_RDONLY);
    console_ = std::make_unique<StreamConsole>(input_, output_);
    return *console_;
  }
  std::string output() const { return readText(folder_.path() / "out"); }

  // Runs the waits spelled in ops ('k' a key, 'l' a line) and tells what each gave.
  std::vector<std::string> answers(std::string_view bytes, std::string_view ops) {
    StreamConsole& console = consoleReading(bytes);
    std::vector<std::string> got;
    try {
      for (char op : ops) {
        got.push_back(op == 'k' ? std::string(1, static_cast<char>(*console.readKey().ch))
                                : "[" + console.readLine() + "]");
      }
    } catch (const EndOfInput&) {
      got.push_back("end");
    }
    return got;
  }

  TempFolder folder_;
  int input_ = -1;
  int output_ = -1;
  std::unique_ptr<StreamConsole> console_;
};

using Answers = std::vector<std::string>;

TEST_F(StreamConsoleTest, KeysAreBytesAndLinesRunToTheLineEnd) {
  const struct {
    std::string input, ops;
    Answers expected;
  } cases[] = {
      {"ab[line]\n", "kkl", {"a", "b", "[[line]]"}},
      {"x\r\ny\r\n", "ll", {"[x]", "[y]"}},
      // one answer per line: the line end that follows a key is skipped once
      {"E\nsamples\n", "kl", {"E", "[samples]"}},
      {"E\r\nC\r\nD", "kkk", {"E", "C", "D"}},
      {"E\n\n", "kl", {"E", "[]"}},
      {"\n", "k", {"\n"}},
      {" \x1b", "kk", {" ", "\x1b"}},
      // the end of input: a last line without its line end still counts
      {"last", "ll", {"[last]", "end"}},
      {"", "k", {"end"}},
      {"", "l", {"end"}},
      {"E", "kkk", {"E", "end"}},
  };
  for (const auto& [input, ops, expected] : cases) {
    EXPECT_EQ(answers(input, ops), expected) << input;
    closeConsole();
  }
}

// A wait that ignores keys passes over them as key by key reading would, line
// ends after keys included, and over a megabyte of them in one go.
TEST_F(StreamConsoleTest, AWaitForCertainKeysIgnoresTheOthersAsSingleKeysWould) {
  const std::string megabyte(1 << 20, 'x');
  const struct {
    std::string input;
    Answers expected;  // the key waited for, then a line
  } cases[] = {
      {"xyzQ\nnext\n", {"Q", "[next]"}},
      {"x\ny\r\nq\r\nnext\n", {"q", "[next]"}},
      {"x\n\nQ\n\nnext\n", {"Q", "[]"}},
      {megabyte + "R" + megabyte + "\n", {"R", "[" + megabyte + "]"}},
      {megabyte, {"end"}},
  };
  for (const auto& [input, expected] : cases) {
    StreamConsole& console = consoleReading(input);
    Answers got;
    try {
      got.push_back(std::string(1, static_cast<char>(*console.readKeyOf("QqRr").ch)));
      got.push_back("[" + console.readLine() + "]");
    } catch (const EndOfInput&) {
      got.push_back("end");
    }
    EXPECT_EQ(got, expected) << input.substr(0, 20);
  }
}

TEST_F(StreamConsoleTest, CtrlLIsNoKeyAndNoAnswer) {
  const struct {
    std::string input, ops;
    Answers expected;
  } cases[] = {
      {"\fa", "k", {"a"}},
      {"\f\nE\n", "k", {"E"}},
      {"\f\nname\n", "l", {"[name]"}},
      {"\f\r\n\f\nname\n", "l", {"[name]"}},
      {"na\fme\n", "l", {"[name]"}},
      {"\f", "k", {"end"}},
  };
  for (const auto& [input, ops, expected] : cases) {
    EXPECT_EQ(answers(input, ops), expected) << input;
    closeConsole();
  }
}

TEST_F(StreamConsoleTest, CtrlLWritesTheUnchangedScreenAgainAtAnyKeyWait) {
  const std::string screen = "Path ?\n" + std::string(StreamConsole::kSeparator) + "\n";
  for (const bool certainKeys : {false, true}) {
    const std::size_t before = output().size();
    StreamConsole& console = consoleReading("\f\ny\fx");
    console.screen().write("Path ?");
    const Key key = certainKeys ? console.readKeyOf("x") : console.readKey();
    EXPECT_EQ(key.ch, certainKeys ? 'x' : 'y');
    // The screen at the wait, then once again for every Ctrl-L.
    EXPECT_EQ(output().substr(before), certainKeys ? screen + screen + screen : screen + screen)
        << certainKeys;
    console.screen().clear();
    closeConsole();
  }
}

TEST_F(StreamConsoleTest, TypedUtf8BecomesCodePage437AndOtherBytesStayAsTheyAre) {
  const struct {
    std::string input;
    std::string answer;
  } cases[] = {
      {"M\xC3\xBCller\n", "M\x81ller"},
      {"M\x81ller\n", "M\x81ller"},
      {"\xE2\x82\xAC 5\n", "? 5"},
      {"\xC0\xBC\xE0\x80\xAF\n", "\xC0\xBC\xE0\x80\xAF"},  // overlong forms are not UTF-8
  };
  for (const auto& [input, answer] : cases) {
    EXPECT_EQ(answers(input, "l"), Answers{"[" + answer + "]"}) << input;
    closeConsole();
  }
}

TEST_F(StreamConsoleTest, ReadsLongInputThroughItsBufferWithLineEndsSplitAcrossReads) {
  std::string input;
  for (int i = 0; i < 20000; ++i) input += "line " + std::to_string(i % 10000 + 10000) + "\r\n";
  StreamConsole& console = consoleReading(input);
  for (int i = 0; i < 20000; ++i) {
    ASSERT_EQ(console.readLine(), "line " + std::to_string(i % 10000 + 10000)) << i;
  }
  EXPECT_THROW(console.readKey(), EndOfInput);
  EXPECT_THROW(console.readLine(), EndOfInput);
}

TEST_F(StreamConsoleTest, WritesTheScreenAsPlainTextAtEachWaitWhenItChanged) {
  StreamConsole& console = consoleReading("answer\nxy");
  Screen& screen = console.screen();
  screen.locate(1, 5);
  screen.writeIn("KELBRA", Colour::Highlight);
  screen.locate(3, 1);
  screen.write("Path ? ");
  console.readLine();  // the screen so far, then the answer echoed
  console.readKey();   // the answer
  console.readKey();   // nothing changed: nothing written
  screen.write(std::string("\x01\x1b\xb3\x0d\x0a\x07 \0", 8));
  console.present();
  const std::string separator = std::string(StreamConsole::kSeparator) + "\n";
  EXPECT_EQ(output(), "    KELBRA\n\nPath ?\n" + separator +             //
                          "    KELBRA\n\nPath ? answer\n" + separator +  //
                          "    KELBRA\n\nPath ? answer\n\u263A\u2190\u2502\u266A\u25D9\u2022\n" +
                          separator);
}

TEST_F(StreamConsoleTest, RowsThatScrollOffAreWrittenOnceAsTheyLeave) {
  StreamConsole& console = consoleReading("k");
  Screen& screen = console.screen();
  const auto lineNumbered = [](int i) { return "chart line " + std::to_string(i); };
  for (int i = 1; i <= 3; ++i) {
    screen.write(lineNumbered(i));
    screen.endLine();
  }
  console.readKey();
  for (int i = 4; i <= 30; ++i) {
    screen.write(lineNumbered(i));
    screen.endLine();
  }
  console.present();
  std::string expected;
  for (int i = 1; i <= 3; ++i) expected += lineNumbered(i) + "\n";
  expected += std::string(StreamConsole::kSeparator) + "\n";
  // Rows 1 to 3 were written with the first screen; the next three leave the top.
  for (int i = 4; i <= 30; ++i) expected += lineNumbered(i) + "\n";
  expected += std::string(StreamConsole::kSeparator) + "\n";
  EXPECT_EQ(output(), expected);
}

// Rows of every length up to a whole row, with a glyph that is not plain ASCII
// (a control code, DEL, a letter above 127, byte 0) at each place and a coloured
// blank on the right: each leaves as the UTF-8 of its cells, trimmed.
TEST_F(StreamConsoleTest, EveryRowLeavesAsTheTextOfItsCells) {
  StreamConsole& console = consoleReading("");
  Screen& screen = console.screen();
  std::string expected;
  const auto leave = [&](const std::string& text) {
    std::string trimmed = cp437ToUtf8(text);
    while (!trimmed.empty() && trimmed.back() == ' ') trimmed.pop_back();
    screen.locate(Screen::kRows, 1);
    screen.write(text);
    screen.writeIn(" ", Colour::Highlight);
    screen.locate(Screen::kRows, 1);
    // Twenty-five rows scroll off: the 24 blank rows above, then this one.
    for (int i = 0; i < Screen::kRows; ++i) screen.endLine();
    expected += std::string(Screen::kRows - 1, '\n') + trimmed + "\n";
  };
  const std::string letters = "The quick brown fox jumps over the lazy dog again and again";
  for (std::size_t length = 1; length < Screen::kColumns - 1; length += 3) {
    const std::string text = (letters + letters).substr(0, length);
    leave(text);
    for (const char odd : {'\x01', '\x7f', '\x81', '\0'}) {
      for (std::size_t at = 0; at < length; at += 5) {
        std::string withOdd = text;
        withOdd[at] = odd;
        leave(withOdd);
      }
    }
  }
  closeConsole();  // the rest of the transcript is written out
  const std::string written = output();
  ASSERT_GT(written.size(), expected.size());
  EXPECT_EQ(written.substr(0, expected.size()), expected);
}

// Chart lines written on the blank bottom row scroll off as their text, never
// laid out into cells: each must leave as the UTF-8 its cells would have given,
// also when it wraps.
TEST_F(StreamConsoleTest, EveryChartLineLeavesAsTheTextOfItsCells) {
  StreamConsole& console = consoleReading("");
  Screen& screen = console.screen();
  screen.locate(Screen::kRows, 1);
  // The blank rows above leave first.
  std::string expected(Screen::kRows - 1, '\n');
  // A line of 80 or more wraps: it leaves a row of 80 at a time.
  const auto writeChartLine = [&](const std::string& text) {
    std::size_t from = 0;
    do {
      std::string row = text.substr(from, Screen::kColumns);
      while (!row.empty() && (row.back() == ' ' || row.back() == '\0')) row.pop_back();
      expected += cp437ToUtf8(row) + "\n";
      from += Screen::kColumns;
    } while (from < text.size());
    const std::string_view line(text);
    screen.writeLine(line.substr(0, text.size() / 3), line.substr(text.size() / 3));
  };
  const std::string letters = "Hartmann, Emma Therese (12) b: 14 Mar 1958 , Zurich, Switzerland ";
  for (std::size_t length = 0; length <= 2 * Screen::kColumns + 10; length += 3) {
    const std::string text = (letters + letters + letters).substr(0, length);
    writeChartLine(text);
    writeChartLine(text + "  ");
    writeChartLine(text + '\0');
    for (const char odd : {'\x01', '\x7f', '\x81', '\x8a', '\0', '\xe1'}) {
      for (std::size_t at = 0; at < length; at += 7) {
        std::string withOdd = text;
        withOdd[at] = odd;
        writeChartLine(withOdd);
      }
    }
  }
  const std::size_t lines = std::count(expected.begin(), expected.end(), '\n');
  // The last lines still on the screen are pushed off by blank ones.
  for (int i = 0; i < Screen::kRows; ++i) screen.writeLine("", "");
  closeConsole();
  const std::string written = output();
  ASSERT_GT(written.size(), expected.size()) << lines << " lines";
  EXPECT_EQ(written.substr(0, expected.size()), expected);
}

// A long transcript changes to a larger buffer on the way: every row still leaves
// once, in its order.
TEST_F(StreamConsoleTest, ALongTranscriptKeepsEveryRowAcrossItsChangeOfBuffer) {
  StreamConsole& console = consoleReading("");
  Screen& screen = console.screen();
  screen.locate(Screen::kRows, 1);
  std::string expected(Screen::kRows - 1, '\n');
  for (int i = 0; i < 150000; ++i) {  // 6 MB
    const std::string number = std::to_string(i);
    screen.writeLine(number, " chart line of the long transcript");
    expected += number + " chart line of the long transcript\n";
  }
  closeConsole();
  const std::string written = output();
  ASSERT_GT(written.size(), expected.size());
  EXPECT_TRUE(written.compare(0, expected.size(), expected) == 0);
}

}  // namespace
}  // namespace kelbra
