// The end of the input at every prompt and key wait of the program: the binary
// says so on standard error and exits with status 1 within a second, every file
// it wrote closed and whole.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "charts/descendant_family.h"
#include "kelbra_child.h"
#include "platform/record_file.h"
#include "support/paf_builder.h"
#include "support/temp_folder.h"

namespace kelbra {
namespace {

namespace fs = std::filesystem;
using testing::readText;
using testing::TempFolder;

constexpr std::string_view kCredit =
    "Chart printed by KELBRA.EXE, a chart printer for PAF 2 databases\r\n";

// A father line of four generations (RIN 7 the man of generation 4, RIN 1 the
// base) in data/, with its index unless `withIndex` is false.
class EndOfInputWorld {
 public:
  explicit EndOfInputWorld(bool withIndex) {
    fs::create_directory(data());
    testing::PafBuilder paf;
    const testing::FatherLine line = testing::buildFatherLine(paf, 4);
    paf.writeTo(data());
    if (!withIndex) return;
    IndexFile index((data() / "kelbra.idx").string());
    double position = 1;
    for (const IndexEntry& entry : line.index) index.write(position++, encodeIndexEntry(entry));
    index.close();
  }
  fs::path data() const { return root_.path() / "data"; }
  fs::path root() const { return root_.path(); }

 private:
  TempFolder root_;
};

struct Case {
  const char* prompt;   // the last text on the screen when the input ends
  std::string answers;  // after the data path ("-" for none at all)
  bool withIndex = true;
  std::string printer = "printout.prn";
  const char* file = nullptr;  // a file of the data folder that must be whole
  std::string fileEnd;         // how it ends
};

Case at(const char* prompt, std::string answers) {
  Case c;
  c.prompt = prompt;
  c.answers = std::move(answers);
  return c;
}
Case withoutIndex(Case c) {
  c.withIndex = false;
  return c;
}
Case keeping(const char* file, std::string fileEnd, Case c) {
  c.file = file;
  c.fileEnd = std::move(fileEnd);
  return c;
}
Case printingTo(std::string printer, Case c) {
  c.printer = std::move(printer);
  return c;
}

// The plain-text screen as shown at the last wait, without the line of "~" that
// ends each screen and without the blanks after the prompt.
std::string lastScreen(std::string shown) {
  const auto trimEnd = [&] {
    while (!shown.empty() && (shown.back() == '\n' || shown.back() == ' ')) shown.pop_back();
  };
  trimEnd();
  if (shown.ends_with(std::string(80, '~'))) shown.resize(shown.size() - 80);
  trimEnd();
  return shown;
}

std::string lastLines(const std::string& screen) {
  return screen.substr(screen.size() > 300 ? screen.size() - 300 : 0);
}

TEST(EndOfInput, AtEveryPromptAndKeyWaitEndsTheProgramWithStatus1AndWholeFiles) {
  const std::string title = std::string(34, ' ') + "Title\r\n \r\n";
  const Case cases[] = {
      at("Enter drive:\\path of PAF data files ?", "-"),
      at("Press <R>e-enter or <Q>uit", "nowhere/"),
      at("Use <E>xisting Index file or <C>reate new one ?", ""),
      withoutIndex(at("Enter base RIN  <ENTER> IF 1 :", "")),
      withoutIndex(at("Enter Number of Generations", "\n")),
      at("<H>ow related, <O>nce-each ancestor, <L>ine ends, <F>ull descent", "E"),
      at("Output to <P>rinter, <D>isk file, <B>oth, or <N>either ?", "EA"),
      keeping("AHNENTAF.TXT", std::string(kCredit), at("<A>nother run or <Q>uit ?", "EAD")),
      at("Do you want to <K>eep or <E>rase your Index file ?", "EANQ"),
      // The selection form shows its three fields at once; the input ends at the
      // RIN, the surname and the first name in turn. A line end right after a key
      // belongs to the key.
      at("First NAME                  :", "ED"),
      at("First NAME                  :", "ED\n\n"),
      at("First NAME                  :", "ED\n\nmiller\n"),
      at("Press <S>earch again or <Q>uit.", "ED\n\nnobody\nx\n"),
      at("<C>ontinue or <Q>uit ?", "ED\n\nmiller\n\nN"),
      at("Is this the individual you want [Y/N] ?", "ED7\n"),
      at("RIN must be between 1 and  8", "ED99\n"),
      at("<R>e-enter or <Q>uit ?", "ED1\nY7\nY"),
      at("Send output to <D>isk file, <P>rinter, <B>oth, or <N>either ?", "ED7\nY1\nY"),
      at("Enter Title of Chart :", "ED7\nY1\nYD"),
      keeping("DESCDAT.TXT", title,
              at("Press any key when printer is ready", "ED7\nY1\nYBTitle\n")),
      printingTo(
          "nowhere/printout.prn",
          keeping("DESCDAT.TXT", title, at("Enter <A>bort, or <R>etry", "ED7\nY1\nYBTitle\n "))),
      keeping("DESCDAT.TXT", std::string(kCredit),
              at("<A>nother run or <Q>uit ?", "ED7\nY1\nYDTitle\n")),
      at("First NAME                  :", "EH"),
      at("First NAME                  :", "EH7\nY"),
      at("Output to <P>rinter, <D>isk file, <B>oth, or <N>either ?", "EH7\nY1\nY"),
      keeping("RELATION.TXT", std::string(kCredit), at("<A>nother run or <Q>uit ?", "EH7\nY1\nYD")),
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.prompt << " after '" << c.answers << "'");
    EndOfInputWorld world(c.withIndex);
    testing::ChildRun child;
    child.folder = world.root();
    child.arguments = {"--printer", (world.root() / c.printer).string()};
    if (c.answers != "-") {
      const std::string path = c.answers == "nowhere/" ? (world.root() / "nowhere/").string()
                                                       : world.data().string() + "/\n";
      child.answers = c.answers == "nowhere/" ? path + "\n" : path + c.answers;
    }
    const testing::ChildOutcome outcome = testing::runKelbraChild(child);
    ASSERT_TRUE(outcome.ended) << lastLines(outcome.out);
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.err, "kelbra: end of input\n");
    EXPECT_LT(outcome.afterInput.count(), 1000);
    EXPECT_TRUE(lastScreen(outcome.out).ends_with(c.prompt)) << lastLines(outcome.out);
    if (c.file != nullptr) {
      const std::string written = readText(world.data() / c.file);
      EXPECT_TRUE(written.ends_with(c.fileEnd)) << written;
    }
  }
}

}  // namespace
}  // namespace kelbra
