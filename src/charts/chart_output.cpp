#include "charts/chart_output.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/failure.h"

namespace kelbra {

namespace {
bool isControlByte(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte < 32 || byte == 127;
}

// Eight bytes at a time: every line of a chart file passes here.
bool containsControlByte(std::string_view line) {
  constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
  constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;
  const auto hasByteBelow = [](std::uint64_t word, std::uint64_t n) {
    return ((word - kOnes * n) & ~word & kHighBits) != 0;
  };
  std::size_t i = 0;
  for (; i + 8 <= line.size(); i += 8) {
    std::uint64_t word = 0;
    std::memcpy(&word, line.data() + i, 8);
    if (hasByteBelow(word, 32) || hasByteBelow(word ^ (kOnes * 127), 1)) return true;
  }
  return std::any_of(line.begin() + static_cast<std::ptrdiff_t>(i), line.end(), isControlByte);
}

void replaceControlBytes(std::string& line) {
  std::replace_if(line.begin(), line.end(), isControlByte, '?');
}
}  // namespace

template <typename PrinterStep>
void ChartOutput::reportingDeviceFaults(PrinterStep step) {
  for (;;) {
    try {
      step();
      return;
    } catch (const Failure& failure) {
      if (failure.code != kDeviceFault) throw;
      faults_.printerFailed();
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

void ChartOutput::toDisk(std::string_view first, std::string_view second) {
  if (!containsControlByte(first) && !containsControlByte(second)) {
    toDiskClean(first, second);
    return;
  }
  joinedLine_.assign(first);
  joinedLine_ += second;
  toDisk(joinedLine_);
}

void ChartOutput::toDiskClean(std::string_view first, std::string_view second) {
  if (!choice_.disk) return;
  if (!diskFile_) throw Failure(kFileNotOpen);
  diskFile_->writeLine(first, second);
}

bool ChartOutput::isClean(std::string_view text) {
  return !containsControlByte(text);
}

void ChartOutput::toPrinter(std::string_view first, std::string_view second) {
  if (!choice_.printer) return;
  printerLine_.assign(first);
  printerLine_ += second;
  sendPrinterLine();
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
  replaceControlBytes(printerLine_);
  printerLine_ += "\r\n";
  reportingDeviceFaults([&] { printer_.send(printerLine_); });
}

void ChartOutput::pageBreak() {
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
  diskFile_.reset();
  diskFile_.emplace(dosName, untouchable);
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
