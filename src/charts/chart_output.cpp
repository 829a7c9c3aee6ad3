#include "charts/chart_output.h"

#include "platform/failure.h"

namespace kelbra {

template <typename PrinterStep>
void ChartOutput::reportingDeviceFaults(PrinterStep step) {
  try {
    step();
  } catch (const Failure& failure) {
    if (failure.code != kDeviceFault) throw;
    faults_.printerFailed();
  }
}

void ChartOutput::toScreen(std::string_view line) {
  screen_.write(line);
  screen_.endLine();
}

void ChartOutput::toDisk(std::string_view line) {
  if (!choice.disk) return;
  if (!diskFile_) throw Failure(kFileNotOpen);
  diskFile_->writeLine(line);
}

void ChartOutput::toPrinter(std::string_view line) {
  if (!choice.printer) return;
  printerLine_.assign(line);
  printerLine_ += "\r\n";
  reportingDeviceFaults([&] { printer_.send(printerLine_); });
}

void ChartOutput::toPrinterRaw(std::string_view bytes) {
  if (!choice.printer) return;
  reportingDeviceFaults([&] { printer_.send(bytes); });
}

// Retry ends the stream again: the virtual printer writes its file anew, and a
// printer that has already let go of its stream has nothing left to end.
void ChartOutput::endPrintout() {
  if (!choice.printer) return;
  for (;;) {
    try {
      printer_.close();
      return;
    } catch (const Failure& failure) {
      if (failure.code != kDeviceFault) throw;
      faults_.printerFailed();
    }
  }
}

void ChartOutput::openDiskFile(std::string_view dosName) {
  diskFile_.emplace(dosName);
}

void ChartOutput::closeDiskFile() {
  if (!diskFile_) return;
  TextFile file = std::move(*diskFile_);
  diskFile_.reset();
  file.close();
}

void ChartOutput::flushDiskFile() {
  if (diskFile_) diskFile_->flush();
}

}  // namespace kelbra
