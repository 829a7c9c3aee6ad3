/*
 * Sends chart text to the screen, and to the disk file and printer as choice_ tells, which open
 * sets first. Lines for the disk and printer get "?" for each control byte, while toPrinterRaw
 * passes its bytes unchanged. Sending to the printer and ending its stream both run through
 * reportingDeviceFaults, which repeats them after a device fault.
 */
#include "charts/chart_output.h"

#include <algorithm>

#include "platform/byte_scan.h"
#include "platform/failure.h"

namespace kelbra {

namespace {
bool containsControlByte(std::string_view line) {
  return byte_scan::hasControlByte(line);
}

void replaceControlBytes(std::string& line) {
  std::replace_if(
      line.begin(), line.end(),
      [](char c) { return byte_scan::plain::isControlByte(static_cast<unsigned char>(c)); }, '?');
}
}  // namespace

template <typename PrinterStep>
void ChartOutput::reportingDeviceFaults(PrinterStep step) {
  // Left only by a step that succeeds or by a throw. A step may run several times, so it must be
  // fit to repeat from its start.
  for (;;) {
    try {
      step();
      return;
    } catch (const Failure& failure) {
      if (failure.code != kDeviceFault) throw;
      faults_.printerFailed(failure);
    }
  }
}

void ChartOutput::open(OutputChoice choice) {
  choice_ = choice;
  pageLines_ = 0;
}

void ChartOutput::open(OutputChoice choice, std::string_view dosName,
                       const FileIdentities& untouchable) {
  // A file that cannot be created leaves the disk unchosen.
  if (choice.disk) openDiskFile(dosName, untouchable);
  open(choice);
}

void ChartOutput::line(std::string_view text) {
  toScreen(text);
  toDisk(text);
  toPrinter(text);
}

void ChartOutput::toScreen(std::string_view line) {
  screen_.writeLine(line, {});
}

void ChartOutput::toScreen(std::string_view first, std::string_view second) {
  screen_.writeLine(first, second);
}

bool CheckedText::holdsControlByte(std::string_view text) {
  return containsControlByte(text);
}

void ChartOutput::toDisk(std::string_view first, std::string_view second) {
  if (!containsControlByte(first) && !containsControlByte(second)) {
    writeDiskLine(first, second);
    return;
  }
  // Joined in a buffer of its own, since the call below copies its argument into diskLine_.
  joinedLine_.assign(first);
  joinedLine_ += second;
  toDisk(joinedLine_);
}

// Texts known to hold no control bytes.
void ChartOutput::writeDiskLine(std::string_view first, std::string_view second) {
  if (!choice_.disk) return;
  if (!diskFile_) throw Failure(kFileNotOpen);
  diskFile_->writeLine(first, second);
}

void ChartOutput::toPrinter(std::string_view first, std::string_view second) {
  if (!choice_.printer) return;
  printerLine_.assign(first);
  printerLine_ += second;
  sendPrinterLine();
  // Counted after the send, so a line given up by a throw is not counted, and a line sent again
  // after a fault counts once.
  ++pageLines_;
}

void ChartOutput::toDisk(std::string_view line) {
  if (!choice_.disk) return;
  if (!diskFile_) throw Failure(kFileNotOpen);
  if (!containsControlByte(line)) {
    diskFile_->writeLine(line);
    return;
  }
  diskLine_.assign(line);
  replaceControlBytes(diskLine_);
  diskFile_->writeLine(diskLine_);
}

void ChartOutput::toPrinter(std::string_view line) {
  toPrinterUncounted(line);
  if (choice_.printer) ++pageLines_;
}

void ChartOutput::toPrinterUncounted(std::string_view line) {
  if (!choice_.printer) return;
  printerLine_.assign(line);
  sendPrinterLine();
}

// The line held in printerLine_, its control bytes made harmless and a line end added.
void ChartOutput::sendPrinterLine() {
  // Must come before the line end is added, or CR and LF would turn into "?" too. A, ESC, B goes
  // out as "A?B" and then CR LF.
  replaceControlBytes(printerLine_);
  printerLine_ += "\r\n";
  reportingDeviceFaults([&] { printer_.send(printerLine_); });
}

void ChartOutput::pageBreak() {
  // Sent raw, because toPrinter would replace the form feed with "?" and count a line.
  toPrinterRaw("\f\r\n");
  pageLines_ = 0;
}

void ChartOutput::toPrinterRaw(std::string_view bytes) {
  if (!choice_.printer) return;
  reportingDeviceFaults([&] { printer_.send(bytes); });
}

// Retry ends the stream again: the virtual printer writes its file anew, and a
// printer that has already let go of its stream has nothing left to end.
void ChartOutput::endPrintout() {
  if (!choice_.printer) return;
  reportingDeviceFaults([&] { printer_.close(); });
}

void ChartOutput::openDiskFile(std::string_view dosName, const FileIdentities& untouchable) {
  // If the new file cannot be created, diskFile_ stays empty and no earlier file is left to write
  // to.
  diskFile_.reset();
  diskFile_.emplace(dosName, untouchable);
}

void ChartOutput::closeDiskFile() {
  if (!diskFile_) return;
  // Moved out first, so that diskFile_ is empty even when close throws, and a second call returns
  // at once.
  TextFile file = std::move(*diskFile_);
  diskFile_.reset();
  file.close();
}

void ChartOutput::flushDiskFile() {
  if (diskFile_) diskFile_->flush();
}

}  // namespace kelbra
