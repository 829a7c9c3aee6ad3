#pragma once

#include <csignal>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "import/database_folder.h"
#include "import/gedcom_import.h"
#include "support/temp_folder.h"

namespace kelbra::import::testing {

namespace fs = std::filesystem;

inline constexpr std::string_view kReplacingGedcom =
    "0 HEAD\n1 CHAR UTF-8\n0 @I1@ INDI\n1 NAME Anna /Berg/\n1 FAMS @F1@\n"
    "0 @I2@ INDI\n1 NAME Carl /Holm/\n1 FAMS @F1@\n"
    "0 @F1@ FAM\n1 HUSB @I2@\n1 WIFE @I1@\n0 TRLR\n";

// A folder that holds an old database (one file in another letter case), its
// descent index and a chart file, and a new database to put in its place.
class ReplaceWorld {
 public:
  enum class Holds { OldDatabase, NewDatabase, Marked, Mixed };

  ReplaceWorld() : result_(importGedcom(kReplacingGedcom)) {
    fs::create_directory(folder());
    for (const auto& [name, text] : kOld) kelbra::testing::writeText(folder() / name, text);
    kelbra::testing::writeText(folder() / "AHNENTAF.TXT", "a chart");
  }

  fs::path root() const { return root_.path(); }
  fs::path folder() const { return root_.path() / "db"; }
  const PafDatabase& database() const { return result_.database; }

  // What kelbra would find: the files of the old database, or of the new one, or
  // the mark that it reads nothing under. Staged and set-aside files, which
  // kelbra never reads, are not counted here (strayFiles() lists them).
  Holds holds() const {
    if (kelbra::testing::readText(folder() / "AHNENTAF.TXT") != "a chart") return Holds::Mixed;
    std::vector<std::string> names;
    for (const std::string& name : kelbra::testing::namesIn(folder())) {
      if (name == "KELBRA-IMPORT.SWITCH") return Holds::Marked;
      if (name != "AHNENTAF.TXT" && !isStray(name)) names.push_back(name);
    }
    if (names == std::vector<std::string>{"MARR2.DAT", "NAME2.DAT", "indiv2.dat", "kelbra.idx"}) {
      for (const auto& [name, text] : kOld) {
        if (kelbra::testing::readText(folder() / name) != text) return Holds::Mixed;
      }
      return Holds::OldDatabase;
    }
    if (names == std::vector<std::string>{"INDIV2.DAT", "MARR2.DAT", "NAME2.DAT"} &&
        bytesOf("INDIV2.DAT") == database().individualsFile() &&
        bytesOf("MARR2.DAT") == database().marriagesFile() &&
        bytesOf("NAME2.DAT") == database().namesFile()) {
      return Holds::NewDatabase;
    }
    return Holds::Mixed;
  }

  std::vector<std::string> strayFiles() const {
    std::vector<std::string> strays;
    for (const std::string& name : kelbra::testing::namesIn(folder())) {
      if (isStray(name)) strays.push_back(name);
    }
    return strays;
  }

  std::string listing() const {
    std::string text;
    for (const std::string& name : kelbra::testing::namesIn(folder())) text += name + " ";
    return text;
  }

 private:
  static constexpr std::pair<std::string_view, std::string_view> kOld[] = {
      {"indiv2.dat", "old individuals"},
      {"MARR2.DAT", "old marriages"},
      {"NAME2.DAT", "old names"},
      {"kelbra.idx", "old index"}};

  static bool isStray(std::string_view name) {
    return name.find(".kelbra-new-") != name.npos || name.find(".kelbra-old-") != name.npos;
  }

  std::vector<std::uint8_t> bytesOf(std::string_view name) const {
    const std::string text = kelbra::testing::readText(folder() / name);
    return {text.begin(), text.end()};
  }

  kelbra::testing::TempFolder root_;
  ImportResult result_;
};

inline const char* nameOf(ReplaceWorld::Holds holds) {
  switch (holds) {
    case ReplaceWorld::Holds::OldDatabase:
      return "the old database";
    case ReplaceWorld::Holds::NewDatabase:
      return "the new database";
    case ReplaceWorld::Holds::Marked:
      return "the mark";
    case ReplaceWorld::Holds::Mixed:
      return "a mixed set";
  }
  return "";
}

// Counts the operations, and at one of them fails it or sends a signal after it.
class StepFault : public FolderSteps {
 public:
  enum class Kind { None, Signal, FailRenames };
  StepFault(Kind kind = Kind::None, int at = 0, int signalNumber = SIGTERM)
      : kind_(kind), at_(at), signal_(signalNumber) {}

  std::error_code before(int step, std::string_view what) override {
    whats.emplace_back(what);
    if (kind_ == Kind::FailRenames && step == at_) {
      return std::make_error_code(std::errc::operation_not_permitted);
    }
    return {};
  }
  void after(int step) override {
    if (kind_ == Kind::Signal && step == at_) std::raise(signal_);
  }

  std::vector<std::string> whats;  // what each operation did, from step 1

 private:
  Kind kind_;
  int at_;
  int signal_;
};

// The file operations of one replacement, in order.
inline std::vector<std::string> operationsOfAReplace() {
  ReplaceWorld world;
  StepFault counter;
  writeDatabaseFolder(world.folder(), world.database(), Replace::Yes, &counter);
  return counter.whats;
}

inline bool isRename(std::string_view what) {
  return what.starts_with("rename ") || what.starts_with("put ");
}

}  // namespace kelbra::import::testing
