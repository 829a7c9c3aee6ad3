// kelbra: options, the platform objects, and the program.
#include <unistd.h>

#include <csignal>
#include <ctime>
#include <exception>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

#include "control/gedcom_cache.h"
#include "control/printout_progress.h"
#include "control/program_flow.h"
#include "control/program_parts.h"
#include "platform/failure.h"
#include "platform/signal_exit.h"
#include "platform/stream_console.h"
#include "platform/terminal_console.h"
#include "print/device_printer.h"
#include "print/pdf_printer.h"

namespace {

constexpr int kEndOfInputStatus = 1;
constexpr int kPrinterFaultStatus = 1;
constexpr int kUsageStatus = 2;
constexpr int kInternalErrorStatus = 70;

constexpr std::string_view kHelp =
    R"(Usage: kelbra [--printer DEST] [--private] [--charset NAME] [FILE.ged]
       kelbra --help | --version

Prints Ahnentafel and descendant charts from a PAF 2 database.

A GEDCOM file (FILE.ged), given as the argument or typed at the data path
question, is imported with kelbra-import into a folder of kelbra's cache
($XDG_CACHE_HOME/kelbra, or ~/.cache/kelbra) and charted from there; the import
is reused while the file is unchanged. The GEDCOM file is only read.

  --printer DEST  where the printer stream goes: a NAME.pdf gets the printout
                  as PDF pages (replaced), "|command" pipes the raw stream to a
                  shell command, anything else is a file or device that gets it
                  appended (default: printout.pdf in the current folder, or
                  printout-2.pdf, printout-3.pdf ... when that exists)
  --charset NAME  read a GEDCOM file in this character set, whatever its
                  header says (as kelbra-import --charset NAME does)
  --private       living persons are printed with the name only and "living":
                  no death date, and a birth or christening less than 100
                  years ago (or none, and a spouse or child born less than 80
                  years ago)
  --help          show this help and end
  --version       show the version and end

Needs a terminal of 80x25 or 80x24. Menus take one key, without Enter; typed
answers end with Enter (Backspace erases a character, Escape the whole answer);
Ctrl-L repaints. A RIN is the number PAF gives each person; a name (Surname or
Surname, First name) can be typed instead. 4 to 10 generations make a sensible
index; Enter takes all 53. The index kelbra.idx and the chart files AHNENTAF.TXT
and DESCDAT.TXT go into the data folder, in code page 437 with CR LF; to read
one:
  iconv -f CP437 -t UTF-8 AHNENTAF.TXT | tr -d '\r'
When standard input is not a terminal, keys and lines are read from it and the
screen is written to standard output as plain text.

Exit status: 0 at the end, 1 at the end of input or a printer fault at the end,
2 for a bad option, 3 after Abort at a failure, 128 + N after signal N.
)";

struct Options {
  std::string printer;  // empty: the default printout
  std::string gedcom;   // empty: none given
  std::string charset;  // empty: as the import finds it
  bool keepLivingPrivate = false;
  bool help = false;
  bool version = false;
};

// Thrown while the arguments are parsed and caught in main, which prints the text with a hint to
// --help and returns status 2 before a printer or console exists.
struct UsageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Both spellings of the option come through here. An empty value is refused because an empty
// destination later selects the default printout.
std::string printerDestination(std::string_view value) {
  if (value.empty()) throw UsageError("--printer needs a destination");
  // The search starts after the bar, so "|" and "|  " find nothing and are refused, while "|lpr"
  // finds its "l" at position 1.
  const bool noCommand = value.front() == '|' && value.find_first_not_of(" \t", 1) == value.npos;
  if (noCommand) throw UsageError("--printer '|' needs a command after the bar");
  return std::string(value);
}

std::string gedcomFile(std::string_view name) {
  std::error_code error;
  // The overload with an error code makes a missing or unreachable file return false instead of
  // throwing, so it ends as a usage error. A folder named like a GEDCOM file is refused too.
  if (!std::filesystem::is_regular_file(name, error)) {
    throw UsageError("cannot read the GEDCOM file '" + std::string(name) + "'");
  }
  return std::string(name);
}

// Only emptiness is checked here, since an empty name means that none was given; the name itself
// is passed on as typed.
std::string charsetName(std::string_view value) {
  if (value.empty()) throw UsageError("--charset needs a character set's name");
  return std::string(value);
}

// The arguments are all parsed before help or version is acted on, so "--help --bogus" is still a
// usage error. A repeated --printer or --charset replaces the earlier value, but a second GEDCOM
// file is refused.
Options parseOptions(int argc, char** argv) {
  Options options;
  constexpr std::string_view kPrinterEquals = "--printer=";
  constexpr std::string_view kCharsetEquals = "--charset=";
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--help") {
      options.help = true;
    } else if (argument == "--version") {
      options.version = true;
    } else if (argument == "--private") {
      options.keepLivingPrivate = true;
    } else if (argument == "--printer") {
      if (i + 1 == argc) throw UsageError("--printer needs a destination");
      // The next argument is consumed whatever it looks like: "--printer --private" names a
      // destination and does not turn privacy on.
      options.printer = printerDestination(argv[++i]);
    } else if (argument.starts_with(kPrinterEquals)) {
      options.printer = printerDestination(argument.substr(kPrinterEquals.size()));
    } else if (argument == "--charset") {
      if (i + 1 == argc) throw UsageError("--charset needs a character set's name");
      options.charset = charsetName(argv[++i]);
    } else if (argument.starts_with(kCharsetEquals)) {
      options.charset = charsetName(argument.substr(kCharsetEquals.size()));
    } else if (argument.starts_with("-")) {
      // This test must stay below the known options, which also begin with a dash. A GEDCOM file
      // named "-tree.ged" ends here as well; "./-tree.ged" gets past.
      throw UsageError("unknown option '" + std::string(argument) + "'");
    } else if (kelbra::namesGedcomFile(argument) && options.gedcom.empty()) {
      options.gedcom = gedcomFile(argument);
    } else {
      throw UsageError("unexpected argument '" + std::string(argument) +
                       "' (a GEDCOM file's name ends in .ged)");
    }
  }
  return options;
}

// A printer command that stops reading is a device fault, not a crash, and so is
// a file that reaches the file size limit.
void ignoreWriteSignals() {
  // With the signals ignored, the write call itself fails with EPIPE or EFBIG, and the process
  // lives on to report it.
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
}

// Both ends must be terminals for the full screen; redirecting either one selects the plain
// stream. A terminal that cannot be set up is reported and falls back to the stream too.
std::unique_ptr<kelbra::Console> makeConsole() {
  if (::isatty(STDIN_FILENO) && ::isatty(STDOUT_FILENO)) {
    try {
      return std::make_unique<kelbra::TerminalConsole>();
    } catch (const std::runtime_error& error) {
      std::cerr << "kelbra: " << error.what() << "; the screen is written as plain text\n";
    }
  }
  return std::make_unique<kelbra::StreamConsole>(STDIN_FILENO, STDOUT_FILENO);
}

std::unique_ptr<kelbra::Printer> makePrinter(const std::string& destination) {
#ifdef KELBRA_WITHOUT_PDF
  // The build that start-up is measured against: the raw stream only.
  return std::make_unique<kelbra::DevicePrinter>(destination.empty() ? "printout.prn"
                                                                     : destination);
#else
  using kelbra::PdfPrinter;
  if (destination.empty()) {
    // The default name was not chosen by the user, so an existing printout is kept; a PDF named on
    // the command line is replaced.
    return std::make_unique<PdfPrinter>("printout.pdf", PdfPrinter::Existing::Keep);
  }
  if (kelbra::isPdfDestination(destination)) {
    return std::make_unique<PdfPrinter>(destination, PdfPrinter::Existing::Replace);
  }
  return std::make_unique<kelbra::DevicePrinter>(destination);
#endif
}

// The calendar year on the local clock, read once: the last year a date is shown in.
int currentYear() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  // The conversion to local time can fail and return null; UTC then supplies the year. The field
  // counts from 1900, so 100 stands for 2000.
  if (::localtime_r(&now, &local) == nullptr) ::gmtime_r(&now, &local);
  return local.tm_year + 1900;
}

// Turns a failure on closing into a result, so that runKelbra can still pass on the command's
// messages and choose the exit status.
bool closePrinter(kelbra::Printer& printer) {
  try {
    printer.close();
    return true;
  } catch (const kelbra::Failure&) {
    return false;
  }
}

// The printout's progress is shown on the console while it is there.
class ProgressShown {
 public:
  ProgressShown(kelbra::Printer& printer, kelbra::Console& console)
      : printer_(printer), progress_(console, printer) {
    // The callback holds this object's address, which is why copying is deleted. It is installed
    // in the body, once the progress member exists.
    printer_.reportProgress([this](std::size_t done, std::size_t all, bool finished) {
      progress_(done, all, finished);
    });
  }
  // The printer outlives this object and is closed later, so the callback must be taken out before
  // the console it draws on goes.
  ~ProgressShown() { printer_.reportProgress(nullptr); }
  ProgressShown(const ProgressShown&) = delete;
  ProgressShown& operator=(const ProgressShown&) = delete;

 private:
  kelbra::Printer& printer_;
  kelbra::PrintoutProgress progress_;
};

// The printer is made first and outside the inner block, so it outlives the console and the
// program parts and is closed only when the terminal is free again.
int runKelbra(const Options& options) {
  const auto printer = makePrinter(options.printer);
  int status = 0;
  bool inputEnded = false;
  {
    // The order of declaration matters: destruction runs backwards, first the parts, then the
    // progress callback, then the console that both refer to.
    const auto console = makeConsole();
    const ProgressShown progressShown(*printer, *console);
    kelbra::ProgramParts parts(*console, *printer, currentYear());
    parts.gedcomArgument = options.gedcom;
    parts.session.keepLivingPrivate = options.keepLivingPrivate;
    parts.gedcomImporting = kelbra::GedcomImporting::fromEnvironment();
    // Set after the assignment above, which replaces the whole object and would wipe out a charset
    // stored earlier.
    parts.gedcomImporting.charset = options.charset;
    try {
      status = kelbra::runProgram(parts);
    } catch (const kelbra::EndOfInput&) {
      // Only noted here, so that the printer is still closed and its faults reported before the
      // status is returned.
      inputEnded = true;
    }
  }  // the files are closed, then the terminal is given back
  const bool printerClosed = closePrinter(*printer);
  // What a printer command said comes now, below the shell's screen.
  printer->passOnCommandErrors(STDERR_FILENO);
  if (!printerClosed) {
    std::cerr << "kelbra: the printer (" << printer->destination() << ") reported a fault\n";
    // A status the program already set is kept: after an Abort with 3, a printer fault leaves it
    // at 3.
    if (status == 0) status = kPrinterFaultStatus;
  }
  if (!inputEnded) return status;
  std::cerr << "kelbra: end of input\n";
  return kEndOfInputStatus;
}

}  // namespace

int main(int argc, char** argv) {
  // Done before anything is opened or written, so that the first write is already covered.
  ignoreWriteSignals();
  // SIGINT, SIGTERM, SIGHUP and SIGQUIT write out what the open files hold,
  // give the terminal back and end with 128 + the signal's number.
  kelbra::installSignalExit();
  Options options;
  try {
    options = parseOptions(argc, argv);
  } catch (const UsageError& error) {
    std::cerr << "kelbra: " << error.what() << "\nTry 'kelbra --help'.\n";
    return kUsageStatus;
  }
  // Help wins when both it and the version are asked for; neither creates a printer or console.
  if (options.help) {
    std::cout << kHelp;
    return 0;
  }
  if (options.version) {
    // The version macro must expand to a string literal, as it is joined to its neighbours at
    // compile time.
    std::cout << "kelbra " KELBRA_VERSION "\n";
    return 0;
  }
  try {
    return runKelbra(options);
  } catch (const kelbra::Failure& failure) {
    // By now unwinding has destroyed the console, so the message does not land on its screen. A
    // Failure is reported by its code, other exceptions by their text.
    std::cerr << "kelbra: unexpected failure, code " << failure.code << '\n';
  } catch (const std::exception& error) {
    std::cerr << "kelbra: unexpected failure: " << error.what() << '\n';
  }
  // Reached only from the two handlers above, since a normal run returns its own status.
  return kInternalErrorStatus;
}
