// kelbra-import: a GEDCOM file in, a PAF 2 database that kelbra charts out.
#include <csignal>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "import/database_folder.h"
#include "import/gedcom_import.h"
#include "import/import_report.h"
#include "import/import_summary.h"
#include "platform/signal_exit.h"

namespace {

constexpr int kFailedStatus = 1;
constexpr int kUsageStatus = 2;
constexpr std::size_t kWarningsShown = 100;

constexpr std::string_view kHelp =
    R"(Usage: kelbra-import [--force] [--charset NAME] [--report FILE] FILE.ged FOLDER
       kelbra-import --help | --version

Turns a GEDCOM file (5.5, 5.5.1 or 7) into a PAF 2 database that kelbra charts:
writes INDIV2.DAT, MARR2.DAT and NAME2.DAT into FOLDER, which is made when
missing. Then start kelbra and type FOLDER at the data path question.

  --force           replace a database that FOLDER holds already
  --charset NAME    read the file in this character set, whatever its header
                    says or its bytes suggest (ANSEL, ANSI, MACINTOSH, IBMPC,
                    CP850, ISO-8859-1, UTF-8, or any other name ICU knows)
  --report FILE     write, person by person (RIN, cross-reference, name), each
                    thing the database could not keep as written (UTF-8 text)
  --help            show this help and end
  --version         show the version and end

At the end it tells what it wrote, the person with the deepest ancestry (the
RIN to chart), and what of the file the database could not keep as written.
Exit status: 0 written, 1 nothing written (the reason is given), 2 bad usage.
)";

// What the command line asked for. Unless help or version is set, files holds exactly two names
// after parseOptions: the GEDCOM file, then the folder.
struct Options {
  std::vector<std::string> files;
  std::string charset;
  std::string report;
  bool force = false;
  bool help = false;
  bool version = false;
};

// A command line that cannot be used. It is no std::exception, so main needs a handler of its own
// for it around parseOptions.
struct UsageError {
  std::string message;
};

// The value of an option given as "--name VALUE" or "--name=VALUE"; none for
// another argument.
std::optional<std::string> valueOf(std::string_view name, std::string_view argument, int& i,
                                   int argc, char** argv) {
  std::optional<std::string> value;
  if (argument == name) {
    if (i + 1 == argc) throw UsageError{std::string(name) + " needs a value"};
    // Moves the caller's index too, or parseOptions would read the value again as a file or an
    // option. The next argument is taken whatever it looks like: "--report --force" names a report
    // file "--force".
    value = argv[++i];
  } else if (argument.starts_with(name) && argument.substr(name.size()).starts_with('=')) {
    // "--charset=ANSEL" gives "ANSEL". The test for '=' keeps "--charsets" from passing as this
    // option.
    value = std::string(argument.substr(name.size() + 1));
  } else {
    return std::nullopt;
  }
  // Catches "--report=" as well as an empty argument after the name.
  if (value->empty()) throw UsageError{std::string(name) + " needs a value"};
  return value;
}

Options parseOptions(int argc, char** argv) {
  Options options;
  bool optionsEnded = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    // A lone "-" counts as a file name, and after "--" so does everything else, which lets a name
    // begin with a dash.
    if (optionsEnded || !argument.starts_with("-") || argument == "-") {
      options.files.emplace_back(argument);
    } else if (argument == "--") {
      optionsEnded = true;
    } else if (argument == "--force") {
      options.force = true;
    } else if (const auto value = valueOf("--charset", argument, i, argc, argv)) {
      options.charset = *value;
    } else if (const auto value = valueOf("--report", argument, i, argc, argv)) {
      options.report = *value;
    } else if (argument == "--help") {
      options.help = true;
    } else if (argument == "--version") {
      options.version = true;
    } else {
      throw UsageError{"unknown option '" + std::string(argument) + "'"};
    }
  }
  // Help and version need no files. The options have been checked by now, so an unknown one is
  // refused even beside --help.
  if (!options.help && !options.version && options.files.size() != 2) {
    throw UsageError{options.files.size() < 2 ? "give a GEDCOM file and a folder"
                                              : "give only a GEDCOM file and a folder"};
  }
  return options;
}

// The report's file, opened before the import so that a name that cannot be
// written is told before anything is; never the GEDCOM file itself.
std::ofstream openReport(const std::string& report, const std::string& gedcom) {
  // With an error code, a report that does not exist yet makes equivalent return false instead of
  // throwing. The test has to come before the open, which would already have emptied the GEDCOM
  // file by truncating it.
  std::error_code error;
  if (std::filesystem::equivalent(report, gedcom, error)) {
    throw kelbra::import::ImportError("the report would replace the GEDCOM file itself");
  }
  std::ofstream out(report, std::ios::binary | std::ios::trunc);
  if (!out) throw kelbra::import::ImportError("cannot write the report " + report);
  return out;
}

// Runs the import from the first checks to the report. The folder is written only after the whole
// file has been imported, so an input that cannot be imported is refused before
// writeDatabaseFolder is called. Warnings go to standard error and the summary to standard output,
// so either can be redirected alone.
int runImport(const Options& options) {
  using namespace kelbra::import;
  const std::string& file = options.files[0];
  const std::string& folder = options.files[1];
  const Replace replace = options.force ? Replace::Yes : Replace::No;
  // Turns true only after openReport has returned. When openReport refuses because the report is
  // the GEDCOM file itself, the handler below must not remove that file.
  bool reportOpened = false;
  // Lets the removal in the handler fail quietly; an exception from there would take the place of
  // the real error.
  std::error_code ignored;
  try {
    // Told at once, before the file is read and its warnings are shown.
    refuseUnusableFolder(folder, replace);
    // Declared inside the try block, so the stream is already closed when the handler removes its
    // file.
    std::ofstream report;
    if (!options.report.empty()) {
      report = openReport(options.report, file);
      reportOpened = true;
    }
    // Entries are listed only when a report will use them; the summary needs just the counts,
    // which are kept either way.
    const ImportOptions importOptions{options.charset, !options.report.empty()};
    const ImportResult result = importGedcom(readWholeFile(file), importOptions);
    printWarnings(std::cerr, file, result, kWarningsShown);
    const FolderWritten written = writeDatabaseFolder(folder, result.database, replace);
    printSummary(std::cout, result, folder, written);
    if (!options.report.empty()) {
      writeReport(report, file, result);
      // Closing flushes what is still buffered, so a full disk may show only now. The state is
      // therefore tested after it.
      report.close();
      if (!report) {
        std::cerr << "kelbra-import: the report " << options.report
                  << " could not be written whole; the database was written.\n";
        return kFailedStatus;
      }
      std::cout << "The report is in " << options.report << ".\n";
    }
    return 0;
  } catch (const ImportError& error) {
    // The report opened first holds nothing: it goes too.
    if (reportOpened) std::filesystem::remove(options.report, ignored);
    std::cerr << "kelbra-import: " << file;
    if (error.lineNumber != 0) std::cerr << ":" << error.lineNumber;
    std::cerr << ": " << error.what() << "\nNothing was written.\n";
    return kFailedStatus;
  }
}

}  // namespace

int main(int argc, char** argv) {
  // A file-size limit is then a write that fails, reported, not a killed process.
  std::signal(SIGXFSZ, SIG_IGN);
  // Ctrl-C and the like remove the files half written.
  kelbra::installSignalExit();
  Options options;
  try {
    options = parseOptions(argc, argv);
  } catch (const UsageError& error) {
    std::cerr << "kelbra-import: " << error.message << "\nTry 'kelbra-import --help'.\n";
    return kUsageStatus;
  }
  // Help wins when both help and version are asked for.
  if (options.help) {
    std::cout << kHelp;
    return 0;
  }
  if (options.version) {
    // The version is joined to the text at compile time, so KELBRA_VERSION has to be a string
    // literal.
    std::cout << "kelbra-import " KELBRA_VERSION "\n";
    return 0;
  }
  // runImport answers an ImportError itself; what arrives here is some other exception, such as
  // std::bad_alloc.
  try {
    return runImport(options);
  } catch (const std::exception& error) {
    std::cerr << "kelbra-import: unexpected failure: " << error.what()
              << "\nNothing was written.\n";
  }
  return kFailedStatus;
}
