// The real binary in a real terminal: tmux types the keys and reads the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "support/paf_builder.h"
#include "support/temp_folder.h"
#include "tmux_session.h"

namespace kelbra {
namespace {

using testing::eventually;
using testing::readText;
using testing::shellQuoted;
using testing::TempFolder;
using testing::TmuxSession;

const std::string kPathQuestion = "Enter drive:\\path of PAF data files ?";
const std::string kMainMenu = "<D>escendant chart or <A>hnentafel or <Q>uit ?";

testing::Person personNamed(std::string surname, std::string given, char sex = 'M') {
  testing::Person person;
  person.surname = std::move(surname);
  person.given1 = std::move(given);
  person.sex = sex;
  return person;
}

// A captured row cut into runs of text, each with the escape sequences before it.
struct AttributeRun {
  std::string attributes, text;
};
std::vector<AttributeRun> attributeRuns(std::string_view row) {
  std::vector<AttributeRun> runs(1);
  while (!row.empty()) {
    if (row.front() == '\x1b') {
      const std::size_t end = std::min(row.find('m'), row.size() - 1);
      if (!runs.back().text.empty()) runs.emplace_back();
      runs.back().attributes += row.substr(0, end + 1);
      row.remove_prefix(end + 1);
    } else {
      runs.back().text += row.front();
      row.remove_prefix(1);
    }
  }
  return runs;
}

class TerminalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!testing::tmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
    testing::PafBuilder builder;
    const int father = builder.person(personNamed("Olsen", "Per"));
    const int mother = builder.person(personNamed("Berg", "Kari", 'F'));
    const int child = builder.person(personNamed("Olsen", "Ola"));
    builder.parents(child, builder.marriage(father, mother));
    std::filesystem::create_directory(folder_.path() / "paf");
    builder.writeTo(folder_.path() / "paf");
  }

  // Run straight in the pane, with a time limit should the test never end it; the
  // exit status is written to a file.
  std::string limitedKelbraCommand() const {
    return "timeout --foreground 60 " + kelbraCommand() + "; echo $? > exit-status";
  }
  std::string exitStatus() const { return readText(folder_.path() / "exit-status"); }
  std::string kelbraCommand() const {
    return shellQuoted(KELBRA_BINARY) + " --printer " + shellQuoted(folder_ / "printout.prn");
  }

  // From the banner through a new index of two generations to the main menu.
  void goToMainMenu(TmuxSession& tmux, std::string_view folder = "paf",
                    std::string_view generations = "2") {
    ASSERT_TRUE(tmux.waitForText(kPathQuestion));
    tmux.type(folder);
    tmux.sendKeys({"Enter"});
    ASSERT_TRUE(tmux.waitForText("RIN"));
    tmux.sendKeys({"Enter"});
    tmux.type(generations);
    tmux.sendKeys({"Enter"});
    ASSERT_TRUE(tmux.waitForText(kMainMenu));
  }
  // The rows of a pane whose program has ended: then nothing changes any more.
  bool ended() const { return !exitStatus().empty(); }

  TempFolder folder_;
};

TEST_F(TerminalTest, ShowsTheBannerAndTheCursorWhereTheScreenHasIt) {
  TmuxSession tmux(folder_.path(), limitedKelbraCommand());
  ASSERT_TRUE(tmux.waitForText(kPathQuestion));
  const auto rows = tmux.rows();
  EXPECT_EQ(rows[0], std::string(34, ' ') + "KELBRA.EXE");
  EXPECT_EQ(rows[1], std::string(27, ' ') + "Version 1.8, 26 Feb 1993");
  EXPECT_EQ(rows[2].find_first_not_of(' '), 17u) << rows[2];
  EXPECT_EQ(rows[6], std::string(14, ' ') + kPathQuestion);
  // The key words are highlighted: the colour changes around each of them.
  const auto runs = attributeRuns(tmux.rowWithAttributes(7));
  ASSERT_GE(runs.size(), 5u);
  const auto at = [&](std::string_view text) {
    return std::find_if(runs.begin(), runs.end(),
                        [&](const auto& run) { return run.text == text; });
  };
  ASSERT_NE(at("drive:\\path"), runs.end());
  ASSERT_NE(at(" of "), runs.end());
  ASSERT_NE(at("PAF"), runs.end());
  EXPECT_EQ(at("drive:\\path")->attributes, at("PAF")->attributes);
  EXPECT_NE(at("drive:\\path")->attributes, at(" of ")->attributes);
  // The question ends in two blanks, and the cursor stands behind them.
  EXPECT_EQ(tmux.format("#{cursor_x},#{cursor_y}"), "53,6");
}

TEST_F(TerminalTest, CursorAndFunctionKeysAtTheMainMenuChangeNothing) {
  TmuxSession tmux(folder_.path(), limitedKelbraCommand());
  goToMainMenu(tmux);
  const auto menu = tmux.rows();
  // Their escape sequences end in A, B, C, D, P, ~: none may act as a letter.
  tmux.sendKeys({"Up", "Left", "Down", "Right", "F1", "F4", "Home", "PageUp", "Insert"});
  EXPECT_FALSE(eventually([&] { return tmux.rows() != menu; }, std::chrono::milliseconds(300)));
  tmux.type("q");
  ASSERT_TRUE(eventually([&] { return !exitStatus().empty(); }))
      << "q did not end the program; the screen:\n"
      << tmux.row(1) << "\n"
      << tmux.row(2);
  EXPECT_EQ(exitStatus(), "0\n");
}

TEST_F(TerminalTest, TypedUtf8AndBackspaceReachTheProgramAsCodePage437) {
  TmuxSession tmux(folder_.path(), limitedKelbraCommand());
  ASSERT_TRUE(tmux.waitForText(kPathQuestion));
  tmux.type("M\u00fcllx");
  tmux.sendKeys({"BSpace"});
  tmux.type("er");
  tmux.sendKeys({"Enter"});
  // The path comes back in the program's message, as the glyph of byte 0x81.
  EXPECT_TRUE(tmux.waitForText("M\u00fcller\\")) << tmux.row(7) << "\n" << tmux.row(9);
  EXPECT_FALSE(tmux.screenContains("Mullx"));
}

TEST_F(TerminalTest, ATooSmallTerminalGetsANoticeAndTheScreenComesBack) {
  TmuxSession tmux(folder_.path(), limitedKelbraCommand());
  ASSERT_TRUE(tmux.waitForText(kPathQuestion));
  tmux.resize(60, 20);
  ASSERT_TRUE(tmux.waitForText("kelbra needs a terminal of 80 columns and 24 rows;"));
  EXPECT_TRUE(tmux.screenContains("60x20. Please enlarge it."));
  tmux.resize(80, 25);
  ASSERT_TRUE(tmux.waitForText(kPathQuestion));
  EXPECT_EQ(tmux.row(1), std::string(34, ' ') + "KELBRA.EXE");
  EXPECT_FALSE(tmux.screenContains("enlarge"));
  // The wait for the answer went on all along.
  tmux.type("paf");
  tmux.sendKeys({"Enter"});
  EXPECT_TRUE(tmux.waitForText("RIN"));
}

TEST_F(TerminalTest, CtrlCEndsTheProgramAndLeavesTheTerminalAsItWas) {
  TmuxSession tmux(folder_.path(), "timeout --foreground 60 env PS1='ready$ ' /bin/sh");
  ASSERT_TRUE(tmux.waitForText("ready$"));
  tmux.type("stty -a > before; " + kelbraCommand());
  tmux.sendKeys({"Enter"});
  ASSERT_TRUE(tmux.waitForText(kPathQuestion));
  // Keys typed just before Ctrl-C never reach the shell.
  tmux.type("pa");
  tmux.sendKeys({"C-c"});
  ASSERT_TRUE(eventually([&] {
    const auto rows = tmux.rows();
    return std::find(rows.begin(), rows.end(), "ready$") != rows.end();
  })) << tmux.row(1)
      << "\n"
      << tmux.row(2) << "\n"
      << tmux.row(3);
  tmux.type("echo $? > status; stty -a > after");
  tmux.sendKeys({"Enter"});
  ASSERT_TRUE(eventually([&] { return std::filesystem::exists(folder_.path() / "after"); }));
  ASSERT_TRUE(eventually([&] { return !readText(folder_.path() / "after").empty(); }));
  EXPECT_EQ(readText(folder_.path() / "status"), "130\n");
  EXPECT_EQ(readText(folder_.path() / "after"), readText(folder_.path() / "before"));
  EXPECT_FALSE(readText(folder_.path() / "before").empty());
}

// A line of 30 fathers: its Ahnentafel chart scrolls the screen many times over.
void writeLongLine(const std::filesystem::path& folder) {
  testing::PafBuilder builder;
  for (int k = 1; k <= 30; ++k) builder.person(personNamed("Line", std::to_string(k)));
  for (int k = 1; k < 30; ++k) builder.parents(k, builder.marriage(k + 1, 0));
  std::filesystem::create_directory(folder);
  builder.writeTo(folder);
}

const std::string kEndOfRun = "<A>nother run or <Q>uit ?";

TEST_F(TerminalTest, TwentyFourRowsShowRowsOneTo24UntilTheCursorStandsOnRow25) {
  TmuxSession tmux(folder_.path(), limitedKelbraCommand(), 24);
  ASSERT_TRUE(tmux.waitForText(kPathQuestion));
  EXPECT_FALSE(tmux.screenContains("enlarge"));
  EXPECT_EQ(tmux.row(1), std::string(34, ' ') + "KELBRA.EXE");
  EXPECT_EQ(tmux.row(7), std::string(14, ' ') + kPathQuestion);
  // Each path that is not found takes six rows: the third one's Re-enter/Quit line
  // stands on row 24 and leaves the cursor on row 25.
  const auto reenterLines = [&] {
    const auto rows = tmux.rows();
    return std::count(rows.begin(), rows.end(),
                      std::string(14, ' ') + "Press <R>e-enter or <Q>uit");
  };
  for (int round = 1; round <= 3; ++round) {
    if (round > 1) tmux.type("r");
    tmux.type("nowhere");
    tmux.sendKeys({"Enter"});
    ASSERT_TRUE(eventually([&] { return reenterLines() == round; })) << round;
  }
  EXPECT_EQ(tmux.row(1), std::string(27, ' ') + "Version 1.8, 26 Feb 1993");
  EXPECT_EQ(tmux.row(23), std::string(14, ' ') + "Press <R>e-enter or <Q>uit");
  EXPECT_EQ(tmux.format("#{cursor_x},#{cursor_y}"), "0,23");
  // The fourth path question stands on row 25, the last row of the terminal.
  tmux.type("r");
  ASSERT_TRUE(eventually([&] { return tmux.row(24) == std::string(14, ' ') + kPathQuestion; }))
      << tmux.row(24);
  EXPECT_EQ(tmux.row(1), std::string(27, ' ') + "Version 1.8, 26 Feb 1993");
  EXPECT_EQ(tmux.format("#{cursor_x},#{cursor_y}"), "53,23");
  // The main menu stands on row 1 again, and the view goes back with the cursor.
  tmux.type("paf");
  tmux.sendKeys({"Enter"});
  ASSERT_TRUE(tmux.waitForText("RIN"));
  tmux.sendKeys({"Enter"});
  tmux.type("2");
  tmux.sendKeys({"Enter"});
  ASSERT_TRUE(eventually([&] { return tmux.row(1).find(kMainMenu) == 14; })) << tmux.row(1);
  tmux.type("q");
  ASSERT_TRUE(eventually([&] { return ended(); }));
  EXPECT_EQ(exitStatus(), "0\n");
}

TEST_F(TerminalTest, TwentyFourRowsShowTheLast24OfAChartThatScrolled) {
  writeLongLine(folder_.path() / "line");
  std::vector<std::vector<std::string>> panes;
  for (int rows : {25, 24}) {
    std::filesystem::remove(folder_.path() / "line" / "kelbra.idx");
    TmuxSession tmux(folder_.path(), limitedKelbraCommand(), rows);
    goToMainMenu(tmux, "line", "30");
    tmux.type("a");
    ASSERT_TRUE(tmux.waitForText("Output to <P>rinter"));
    tmux.type("n");
    ASSERT_TRUE(tmux.waitForText(kEndOfRun));
    auto pane = tmux.rows();
    pane.resize(rows);
    panes.push_back(pane);
    EXPECT_EQ(tmux.format("#{cursor_x},#{cursor_y}"), "0," + std::to_string(rows - 1));
  }
  // The cursor stands on row 25 below the question: rows 2 to 25.
  ASSERT_EQ(panes[1].size(), 24u);
  EXPECT_EQ(panes[1], std::vector<std::string>(panes[0].begin() + 1, panes[0].end()));
  EXPECT_EQ(panes[1][22], std::string(20, ' ') + kEndOfRun);
}

TEST_F(TerminalTest, KeysTypedUnderTheSizeNoticeAreDropped) {
  TmuxSession tmux(folder_.path(), limitedKelbraCommand());
  goToMainMenu(tmux);
  const auto menu = tmux.rows();
  tmux.resize(60, 20);
  ASSERT_TRUE(tmux.waitForText("Please enlarge it."));
  // Unseen, A would start the chart and Q end the program.
  tmux.type("a");
  tmux.type("q");
  EXPECT_FALSE(eventually([&] { return ended(); }, std::chrono::milliseconds(500)));
  tmux.resize(80, 24);
  ASSERT_TRUE(tmux.waitForText(kMainMenu));
  EXPECT_FALSE(eventually([&] { return !tmux.screenContains(kMainMenu) || ended(); },
                          std::chrono::milliseconds(300)));
  EXPECT_EQ(tmux.row(1), menu[0]);
  EXPECT_FALSE(tmux.screenContains("Output to"));
  tmux.type("q");
  ASSERT_TRUE(eventually([&] { return ended(); }));
  EXPECT_EQ(exitStatus(), "0\n");
}

TEST_F(TerminalTest, CtrlLRepaintsAtALineInputAndAtAnyKeyWaitWithoutBeingAKey) {
  TmuxSession tmux(folder_.path(), limitedKelbraCommand());
  ASSERT_TRUE(tmux.waitForText(kPathQuestion));
  const std::string terminal = tmux.format("#{pane_tty}");
  const auto scribble = [&] {
    std::ofstream(terminal) << "\x1b[2J\x1b[5;1Hscribbled over" << std::flush;
    ASSERT_TRUE(tmux.waitForText("scribbled over"));
  };
  tmux.type("pa");
  const auto question = tmux.rows();
  scribble();
  tmux.sendKeys({"C-l"});
  ASSERT_TRUE(eventually([&] { return tmux.rows() == question; })) << tmux.row(5);
  tmux.type("f");
  tmux.sendKeys({"Enter"});
  ASSERT_TRUE(tmux.waitForText("RIN"));  // the answer was "paf"
  tmux.sendKeys({"Enter"});
  tmux.type("2");
  tmux.sendKeys({"Enter"});
  ASSERT_TRUE(tmux.waitForText(kMainMenu));
  tmux.type("a");
  // Any key ends the output choice; Ctrl-L is none.
  ASSERT_TRUE(tmux.waitForText("Output to <P>rinter"));
  const auto choice = tmux.rows();
  scribble();
  tmux.sendKeys({"C-l"});
  ASSERT_TRUE(eventually([&] { return tmux.rows() == choice; })) << tmux.row(5);
  EXPECT_FALSE(eventually([&] { return tmux.rows() != choice; }, std::chrono::milliseconds(300)));
  tmux.type("n");
  ASSERT_TRUE(tmux.waitForText(kEndOfRun));
}

TEST_F(TerminalTest, ADumbTerminalOrNoneGetsThePlainTextScreen) {
  const struct {
    std::string environment, message;
  } cases[] = {
      {"TERM=dumb", "kelbra: the terminal type 'dumb' cannot place the cursor;"},
      {"TERM=no-such-terminal", "kelbra: the terminal type 'no-such-terminal' is unknown;"},
      {"-u TERM", "kelbra: no terminal type is set (TERM);"},
  };
  for (const auto& [environment, message] : cases) {
    SCOPED_TRACE(environment);
    std::filesystem::remove(folder_.path() / "paf" / "kelbra.idx");
    std::filesystem::remove(folder_.path() / "after");
    std::filesystem::remove(folder_.path() / "exit-status");
    TmuxSession tmux(folder_.path(), "stty -a > before; env " + environment + " " +
                                         limitedKelbraCommand() + "; stty -a > after");
    ASSERT_TRUE(tmux.waitForText(message));
    ASSERT_TRUE(tmux.waitForText(std::string(80, '~').substr(0, 60)));
    EXPECT_TRUE(tmux.screenContains(std::string(14, ' ') + kPathQuestion));
    // Keys and lines are read as from any stream: each answer ends with Enter.
    for (std::string_view answer : {"paf", "", "2"}) {
      tmux.type(answer);
      tmux.sendKeys({"Enter"});
    }
    ASSERT_TRUE(tmux.waitForText(kMainMenu));
    tmux.type("q");
    tmux.sendKeys({"Enter"});
    ASSERT_TRUE(eventually([&] { return !readText(folder_.path() / "after").empty(); }));
    EXPECT_EQ(exitStatus(), "0\n");
    EXPECT_EQ(readText(folder_.path() / "after"), readText(folder_.path() / "before"));
  }
}

TEST_F(TerminalTest, WhatAPrinterCommandWritesToStandardErrorComesAfterTheScreen) {
  const std::string printer = "|cat > printed; echo printer says hello >&2";
  TmuxSession tmux(folder_.path(), "timeout --foreground 60 " + shellQuoted(KELBRA_BINARY) +
                                       " --printer " + shellQuoted(printer) +
                                       "; echo $? > exit-status");
  goToMainMenu(tmux);
  tmux.type("a");
  ASSERT_TRUE(tmux.waitForText("Output to <P>rinter"));
  tmux.type("p");
  ASSERT_TRUE(tmux.waitForText(kEndOfRun));
  ASSERT_TRUE(eventually([&] { return !readText(folder_.path() / "printed").empty(); }));
  EXPECT_FALSE(tmux.screenContains("printer says hello"));
  tmux.type("q");
  ASSERT_TRUE(tmux.waitForText("Do you want to <K>eep or <E>rase"));
  tmux.type("k");
  ASSERT_TRUE(eventually([&] { return ended(); }));
  EXPECT_EQ(exitStatus(), "0\n");
  EXPECT_TRUE(eventually(
      [&] { return tmux.withHistory().find("printer says hello\n") != std::string::npos; }));
  EXPECT_FALSE(tmux.screenContains(kEndOfRun));  // the shell's own screen is back
}

}  // namespace
}  // namespace kelbra
