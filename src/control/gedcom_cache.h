#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/child_process.h"

namespace kelbra {

// Whether an answer or an argument names a GEDCOM file: it ends in ".ged", in
// any case.
bool namesGedcomFile(std::string_view name);

// How a GEDCOM file becomes a database kelbra reads: kelbra-import, run as a
// program of its own (kelbra itself stays small and starts fast), writes it into
// a folder of kelbra's cache; the user's file and folder are only read.
struct GedcomImporting {
  std::filesystem::path cacheRoot;  // empty: the environment names none
  std::filesystem::path importer;   // the kelbra-import to run
  std::string charset;              // given to it as --charset; empty: none
  std::function<ChildResult(const std::vector<std::string>& argv)> run = runChild;

  // $XDG_CACHE_HOME/kelbra, else $HOME/.cache/kelbra, and the kelbra-import
  // beside this program.
  static GedcomImporting fromEnvironment();
};

struct GedcomData {
  bool ready = false;     // folder holds the database
  bool imported = false;  // made now, not one made earlier from the same content
  std::filesystem::path folder;
  std::vector<std::string> lines;  // UTF-8: the import's summary, or why there is none
};

// The database of a GEDCOM file: the one imported earlier while the file is
// unchanged (its size, time of change and content), else imported now.
GedcomData gedcomData(const std::filesystem::path& file, const GedcomImporting& importing);

}  // namespace kelbra
