#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/failure.h"
#include "platform/printer.h"
#include "platform/screen.h"
#include "platform/text_file.h"

namespace kelbra {

// Told when the printer cannot take what a chart sends. Returning is Retry: the
// bytes are sent again (the printer opened afresh), until they go or the user
// aborts. Abort ends the program by throwing from here.
class DeviceFaultHandler {
 public:
  virtual void printerFailed(const Failure& fault) = 0;

 protected:
  ~DeviceFaultHandler() = default;
};

// Where a chart goes besides the screen, which always shows it.
struct OutputChoice {
  bool printer = false;
  bool disk = false;
};

// A chart text checked once for control bytes, for a text sent again and again:
// the Ahnentafel chart's line cache holds a person's texts so, and the chart
// output sends a clean one as it is.
class CheckedText {
 public:
  // Builds the text anew, `build(std::string&)` appending to it, and checks it.
  template <typename Build>
  void rebuild(Build build) {
    text_.clear();
    build(text_);
    clean_ = !holdsControlByte(text_);
  }
  const std::string& text() const { return text_; }
  bool empty() const { return text_.empty(); }
  // Holds no control bytes, which the chart files and the printer never get.
  bool clean() const { return clean_; }

 private:
  static bool holdsControlByte(std::string_view text);

  std::string text_;
  bool clean_ = true;
};

// A number text (" 12", "-3", " 1.5", " nan"): digits, a sign, a point, letters
// and blanks, never a control byte, and so not looked through for one.
struct DigitText {
  std::string_view text;
};

// The chart output: each chart line to the screen, and as chosen to the chart's
// disk file and to the printer; and the lines on the printed page under way.
//
// A chart opens it with the output choice, sends its lines (line, or a step's
// own toScreen, toDisk and toPrinter where the screen shows the line otherwise),
// breaks the printed page with pageBreak, and ends with closeChart (chart_closing.h).
class ChartOutput {
 public:
  ChartOutput(Screen& screen, Printer& printer, DeviceFaultHandler& faults)
      : screen_(screen), printer_(printer), faults_(faults) {}
  ChartOutput(const ChartOutput&) = delete;
  ChartOutput& operator=(const ChartOutput&) = delete;

  // A chart begins: where its lines go, and no line yet on the printed page.
  void open(OutputChoice choice);
  // The same, and with the disk chosen the chart's text file created (see
  // openDiskFile).
  void open(OutputChoice choice, std::string_view dosName, const FileIdentities& untouchable);
  OutputChoice choice() const { return choice_; }
  bool printing() const { return choice_.printer; }
  // Printer lines on the page under way: each line sent to the printer counts,
  // and a page break starts the count again. Without the printer it stays 0.
  int pageLines() const { return pageLines_; }

  // The line to the screen, then the disk file, then the printer: a printer
  // fault leaves the line shown and written.
  void line(std::string_view text);
  // The form feed line that starts a new printed page, when the printer is chosen.
  void pageBreak();

  Screen& screen() { return screen_; }

  // The text and an end of line.
  void toScreen(std::string_view line);
  // A line given in two texts, to each output as the one line they make: a long
  // chart's lines need not be joined first.
  void toScreen(std::string_view first, std::string_view second);
  void toDisk(std::string_view first, std::string_view second);
  void toPrinter(std::string_view first, std::string_view second);
  // The same for a number text and a checked text, neither looked through again:
  // a long chart's every line after the first few.
  void toScreen(DigitText first, const CheckedText& second) { toScreen(first.text, second.text()); }
  void toDisk(DigitText first, const CheckedText& second) {
    if (second.clean()) {
      writeDiskLine(first.text, second.text());
    } else {
      toDisk(first.text, std::string_view(second.text()));
    }
  }
  void toPrinter(DigitText first, const CheckedText& second) {
    toPrinter(first.text, std::string_view(second.text()));
  }
  void toScreen(const CheckedText& line) { toScreen(line.text()); }
  void toDisk(const CheckedText& line) { toDisk(DigitText{}, line); }
  void toPrinter(const CheckedText& line) { toPrinter(line.text()); }
  // With the disk chosen and no disk file open it fails, rather than lose the line
  // unseen. A control byte in the line (from a stored piece or a typed title) is
  // written as "?" here and on the printer, so that the file shown on a terminal
  // or printed cannot drive either; the screen shows its glyph.
  void toDisk(std::string_view line);
  // The line and CR LF in one send, when the printer is chosen.
  void toPrinter(std::string_view line);
  // A printer line that the page's count leaves out: a spacing line that a
  // chart's rule counts as one with the line after it.
  void toPrinterUncounted(std::string_view line);
  // Printer control bytes as they are, when the printer is chosen; not a line.
  void toPrinterRaw(std::string_view bytes);
  // Ends the printer stream after a chart, so that a printer command takes each
  // chart as a job of its own; the next chart opens it again. After Retry it is
  // ended again, until it ends or the user aborts.
  void endPrintout();

  // Creates the chart's text file (an open one is closed first, quietly); it fails
  // as a file that cannot be created when it is one of `untouchable`.
  void openDiskFile(std::string_view dosName, const FileIdentities& untouchable = {});
  // The printer stream may go into none of these files.
  void keepPrinterOff(const FileIdentities& files) { printer_.keepOff(files); }
  // What the disk file holds reaches the disk; a disk that refuses it fails here.
  void closeDiskFile();
  void flushDiskFile();
  bool diskFileOpen() const { return diskFile_.has_value(); }

 private:
  // A device fault goes to the handler; after Retry the step is run again.
  template <typename PrinterStep>
  void reportingDeviceFaults(PrinterStep step);
  void sendPrinterLine();
  void writeDiskLine(std::string_view first, std::string_view second);

  Screen& screen_;
  Printer& printer_;
  OutputChoice choice_;
  int pageLines_ = 0;
  DeviceFaultHandler& faults_;
  std::optional<TextFile> diskFile_;
  std::string printerLine_;  // reused from line to line: a long chart prints a million
  std::string diskLine_;     // a line with control bytes, made safe
  std::string joinedLine_;   // a line given in two texts, joined for a slow path
};

}  // namespace kelbra
