#include "print/pdf_printer.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <string>
#include <utility>

#include "platform/failure.h"
#include "platform/host_path.h"
#include "platform/replacement_file.h"
#include "print/pdf_writer.h"

namespace kelbra {

namespace {

constexpr std::string_view kPdfEnding = ".pdf";
// Far more printouts than anyone keeps in one folder; beyond it, a device fault.
constexpr int kMostNumberedNames = 100000;

// The n-th name of the series NAME.pdf, NAME-2.pdf, NAME-3.pdf ...
std::string numberedName(const std::string& name, int n) {
  if (n == 1) return name;
  const std::size_t stem = name.size() - kPdfEnding.size();
  return name.substr(0, stem) + "-" + std::to_string(n) + name.substr(stem);
}

bool hardLinksUnsupported(int error) {
  return error == EPERM || error == EOPNOTSUPP || error == EMLINK || error == ENOSYS;
}

}  // namespace

bool isPdfDestination(std::string_view destination) {
  if (destination.starts_with('|') || destination.size() < kPdfEnding.size()) return false;
  const std::string_view ending = destination.substr(destination.size() - kPdfEnding.size());
  return std::equal(ending.begin(), ending.end(), kPdfEnding.begin(), [](char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) == b;
  });
}

PdfPrinter::PdfPrinter(std::string destination, Existing existing)
    : destination_(std::move(destination)),
      existing_(existing),
      sheets_([this](const PrintedPage& page) { spool_.add(page); }) {}

PdfPrinter::~PdfPrinter() {
  try {
    close();
  } catch (const Failure&) {
  }
}

void PdfPrinter::send(std::string_view bytes) {
  sheets_.feed(bytes);
  unwritten_ = unwritten_ || !bytes.empty();
}

void PdfPrinter::close() {
  if (!unwritten_) return;
  if (spool_.size() == 0 && sheets_.currentPage().texts.empty()) return;
  ReplacementFile file(hostPath(destination_).string());
  writePdf(file);
  publish(file);
  unwritten_ = false;
}

std::string PdfPrinter::destination() const {
  return claimed_.empty() ? destination_ : claimed_;
}

// The whole printout so far.
void PdfPrinter::writePdf(ReplacementFile& file) {
  bool written = false;
  int error = 0;
  const PrintedPage current = sheets_.currentPage();
  const std::size_t all = spool_.size() + (current.texts.empty() ? 0 : 1);
  std::size_t done = 0;
  const auto tell = [&](bool finished) {
    if (progress_) progress_(done, all, finished);
  };
  {
    PdfWriter writer(file.fd());
    const auto add = [&](const PrintedPage& page) {
      writer.addPage(page);
      ++done;
      tell(false);
    };
    const bool spooled = spool_.forEach(add);
    if (!current.texts.empty()) add(current);
    written = writer.finish() && spooled;
    error = writer.writeError();
  }
  const bool finished = file.finishWriting();
  tell(true);
  if (error == 0 && !finished) error = file.error();
  if (!finished || !written) {
    throw Failure(kDeviceFault, error != 0 ? systemCause(error) : "The PDF could not be written");
  }
}

void PdfPrinter::publish(ReplacementFile& file) {
  if (existing_ == Existing::Keep && claimed_.empty()) {
    claimFreeName(file);
    return;
  }
  const std::string target = claimed_.empty() ? hostPath(destination_).string() : claimed_;
  if (!file.renameTo(target)) throw Failure(kDeviceFault, systemCause(file.error(), target));
}

// A link fails when the name is taken, so no earlier printout is ever replaced,
// not even one that another kelbra has just written.
void PdfPrinter::claimFreeName(ReplacementFile& file) {
  const std::string base = hostPath(destination_).string();
  for (int n = 1; n <= kMostNumberedNames; ++n) {
    const std::string name = numberedName(base, n);
    if (::link(file.name(), name.c_str()) == 0) {
      claimed_ = name;
      return;  // the file's own name goes with it
    }
    if (errno == EEXIST) continue;
    if (!hardLinksUnsupported(errno)) break;
    // Without hard links: take the name with an empty file, then replace that.
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno == EEXIST) continue;
    if (fd < 0) break;
    ::close(fd);
    if (!file.renameTo(name)) {
      ::unlink(name.c_str());
      break;
    }
    claimed_ = name;
    return;
  }
  throw Failure(kDeviceFault, systemCause(errno, base));
}

}  // namespace kelbra
