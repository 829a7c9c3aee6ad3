// A named pipe as the printer, through the real binary: nobody reading it is the
// printer's device fault with its Abort/Retry prompt, not a program that hangs.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "charts/descendant_family.h"
#include "control/failure_handler.h"
#include "kelbra_child.h"
#include "platform/record_file.h"
#include "support/paf_builder.h"
#include "support/temp_folder.h"

namespace kelbra {
namespace {

namespace fs = std::filesystem;

TEST(FifoPrinter, NobodyReadingIsTheDeviceFaultAndAbortEndsWithStatus3) {
  testing::TempFolder root;
  const fs::path data = root.path() / "data";
  fs::create_directory(data);
  testing::PafBuilder paf;
  const testing::FatherLine line = testing::buildFatherLine(paf, 3);
  paf.writeTo(data);
  {
    IndexFile index((data / "kelbra.idx").string());
    double position = 1;
    for (const IndexEntry& entry : line.index) index.write(position++, encodeIndexEntry(entry));
    index.close();
  }
  const fs::path fifo = root.path() / "spool";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0666), 0);

  testing::ChildRun child;
  child.folder = root.path();
  child.arguments = {"--printer", fifo.string()};
  // The existing index, the Ahnentafel chart to the printer, Abort at the fault.
  child.answers = data.string() + "/\nEAPa";
  child.limit = std::chrono::seconds(10);
  const testing::ChildOutcome outcome = testing::runKelbraChild(child);
  ASSERT_TRUE(outcome.ended) << "still waiting for the printer\n" << outcome.out;
  EXPECT_EQ(outcome.status, kAbortStatus) << outcome.err;
  EXPECT_NE(outcome.out.find("Device I/O error.  Printer not on line or out of paper."),
            std::string::npos)
      << outcome.out;
  EXPECT_NE(outcome.out.find("Enter <A>bort, or <R>etry"), std::string::npos) << outcome.out;
  EXPECT_TRUE(fs::is_fifo(fifo));
}

}  // namespace
}  // namespace kelbra
