// The real binary with its standard input and output redirected to files.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "stream_run.h"
#include "support/paf_builder.h"
#include "support/temp_folder.h"

namespace kelbra {
namespace {

using testing::readText;
using testing::TempFolder;
using testing::writeText;

using Outcome = testing::StreamOutcome;

// Each test gets a new fixture, and so its own data set of one person in the subfolder paf. The
// runs within one test share that folder, so an index built by one run is there for the next
// unless the test removes it.
class StreamTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::PafBuilder builder;
    testing::Person person;
    person.surname = "Olsen";
    person.given1 = "Ola";
    builder.person(person);
    std::filesystem::create_directory(folder_.path() / "paf");
    builder.writeTo(folder_.path() / "paf");
  }

  // Runs kelbra in the folder with the given input and arguments, under a time limit.
  Outcome run(std::string_view input, const std::string& arguments = "") {
    // The arguments reach the shell unquoted, so a case with blanks or a bar brings its own
    // quotes. A run that hits the time limit gives the 124 of timeout, not -1.
    return testing::runWithInput(folder_.path(), input, arguments);
  }

  TempFolder folder_;
};

TEST_F(StreamTest, AnswersComeFromStandardInputAndTheScreenGoesOutAsPlainText) {
  // The answers are the path, an empty line at the RIN question, 2 generations and q at the main
  // menu. No line end follows the q, so the last key must count without one.
  const Outcome outcome = run("paf\n\n2\nq");
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_EQ(outcome.err, "");
  EXPECT_NE(outcome.out.find("                                  KELBRA.EXE\n"), std::string::npos);
  // With input from a file no terminal echoes the answer, so the program itself has to write "paf"
  // behind its question.
  EXPECT_NE(outcome.out.find("Enter drive:\\path of PAF data files ?  paf\n"), std::string::npos);
  EXPECT_NE(outcome.out.find("<D>escendant chart or <A>hnentafel or <Q>uit ?\n"), std::string::npos)
      << outcome.out;
  EXPECT_EQ(outcome.out.find('\x1b'), std::string::npos);
  EXPECT_TRUE(std::filesystem::exists(folder_.path() / "paf" / "kelbra.idx"));
}

TEST_F(StreamTest, TheEndOfInputEndsTheProgramWithAMessageAndStatus1) {
  // Each input stops one question later: at the path, at the RIN and at the generations.
  for (const char* input : {"", "paf\n", "paf\n\n"}) {
    const Outcome outcome = run(input);
    EXPECT_EQ(outcome.status, 1) << input;
    EXPECT_EQ(outcome.err, "kelbra: end of input\n") << input;
    EXPECT_NE(outcome.out.find("KELBRA.EXE"), std::string::npos) << input;
  }
}

// 0 at the program's end, 3 after Abort at the failure prompt, whatever else the
// printer did before.
TEST_F(StreamTest, AbortAtTheFailurePromptEndsWithStatus3) {
  // a and p send a chart to a printer file whose directory does not exist, which brings up the
  // failure prompt. In the second case r leads back to that prompt and the next a aborts. In the
  // third n passes the printer by, so its bad destination does no harm.
  const struct {
    std::string input;
    int status;
  } cases[] = {
      {"paf\n\n2\na\np\na\n", 3},
      {"paf\n\n2\na\np\nr\na\n", 3},
      {"paf\n\n2\na\nn\nq\nk\n", 0},
  };
  for (const auto& [input, status] : cases) {
    // With an index left over, the program would ask about the existing one, and the answers would
    // meet the wrong questions.
    std::filesystem::remove(folder_.path() / "paf" / "kelbra.idx");  // each run builds it
    const Outcome outcome = run(input, "--printer /nonexistent-kelbra/printer.prn");
    EXPECT_EQ(outcome.status, status) << input;
    EXPECT_EQ(outcome.err, "") << input;
  }
}

TEST_F(StreamTest, OptionsOtherThanPrinterHelpAndVersionAreRefused) {
  // out must match whole, while errStart is only the beginning of what may be a longer message.
  const struct {
    std::string arguments;
    int status;
    std::string out, errStart;
  } cases[] = {
      {"--version", 0, "kelbra " KELBRA_VERSION "\n", ""},
      {"--bogus", 2, "", "kelbra: unknown option '--bogus'\n"},
      {"extra", 2, "", "kelbra: unexpected argument 'extra' (a GEDCOM file's name ends in .ged)\n"},
      {"--printer", 2, "", "kelbra: --printer needs a destination\n"},
      {"--printer ''", 2, "", "kelbra: --printer needs a destination\n"},
      {"--printer=", 2, "", "kelbra: --printer needs a destination\n"},
      {"--printer '|'", 2, "", "kelbra: --printer '|' needs a command after the bar\n"},
      {"--printer='|  '", 2, "", "kelbra: --printer '|' needs a command after the bar\n"},
  };
  for (const auto& [arguments, status, out, errStart] : cases) {
    // The input is empty, so an option taken by mistake would end with status 1 at the end of
    // input, not with 2.
    const Outcome outcome = run("", arguments);
    EXPECT_EQ(outcome.status, status) << arguments;
    EXPECT_EQ(outcome.out, out) << arguments;
    EXPECT_TRUE(outcome.err.starts_with(errStart)) << arguments << ": " << outcome.err;
  }
  const Outcome help = run("", "--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_TRUE(help.out.starts_with(
      "Usage: kelbra [--printer DEST] [--private] [--charset NAME] [FILE.ged]\n"))
      << help.out;
}

}  // namespace
}  // namespace kelbra

namespace kelbra {
namespace {

// --private reaches the charts: a person born in 1990 is printed as living on the
// screen and in the chart file, and without it the date is shown.
TEST(StreamPrivate, TheOptionKeepsTheLivingPrivateOnScreenAndInTheFile) {
  for (const bool keepPrivate : {true, false}) {
    SCOPED_TRACE(keepPrivate);
    TempFolder folder;
    testing::PafBuilder builder;
    testing::Person person = testing::personOf("Olsen", "Ola");
    person.birth = testing::packDate(1990, 5, 4);
    builder.person(person);
    std::filesystem::create_directory(folder.path() / "paf");
    builder.writeTo(folder.path() / "paf");
    // The keys a, d, q and k stand on one line without line ends between them, and each is taken
    // as an answer of its own.
    const Outcome outcome =
        testing::runWithInput(folder.path(), "paf\n\n2\nadqk",
                              std::string(keepPrivate ? "--private " : "") + "--printer out.prn");
    ASSERT_NE(outcome.status, -1);
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    const std::string shown =
        keepPrivate ? " 1  OLSEN, Ola (1) b: living" : " 1  OLSEN, Ola (1) b: 4 May 1990";
    EXPECT_NE(outcome.out.find(shown + "\n"), std::string::npos);
    // The file's line ends in a blank and CR LF, where the screen's text has a bare line feed, so
    // the two searches differ.
    EXPECT_NE(readText(folder.path() / "paf/AHNENTAF.TXT").find(shown + " \r\n"),
              std::string::npos);
  }
}

}  // namespace
}  // namespace kelbra
