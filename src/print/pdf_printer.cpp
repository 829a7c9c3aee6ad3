#include "print/pdf_printer.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <string>
#include <utility>

#include "platform/descriptor_io.h"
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

[[noreturn]] void writeFailed(int error) {
  throw Failure(kDeviceFault, error != 0 ? systemCause(error) : "The PDF could not be written");
}

// Copies the first `length` bytes of one file to the end of another: in the
// kernel where it can, else through a buffer.
int copyStart(int from, int to, std::uint64_t length) {
  loff_t offset = 0;
  while (static_cast<std::uint64_t>(offset) < length) {
    const ssize_t n =
        ::copy_file_range(from, &offset, to, nullptr, static_cast<std::size_t>(length) - offset, 0);
    if (n > 0) continue;
    if (n < 0 && errno == EINTR) continue;
    if (n == 0 || (errno != EXDEV && errno != ENOSYS && errno != EINVAL && errno != EOPNOTSUPP)) {
      return n == 0 ? EIO : errno;
    }
    char buffer[1 << 16];
    while (static_cast<std::uint64_t>(offset) < length) {
      const std::size_t want = std::min<std::uint64_t>(sizeof buffer, length - offset);
      const ssize_t got = ::pread(from, buffer, want, offset);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) return got == 0 ? EIO : errno;
      const std::string_view piece(buffer, static_cast<std::size_t>(got));
      if (writeAllTo(to, piece) != piece.size()) return errno != 0 ? errno : ENOSPC;
      offset += got;
    }
  }
  return 0;
}

}  // namespace

// Pages drawn as a PDF of their own into a scratch file, and mapped to be read.
class PdfPrinter::Drawn {
 public:
  Drawn() : fd_(openScratchFile()) {
    if (fd_ < 0) writeFailed(errno);
  }
  ~Drawn() {
    if (map_ != nullptr) ::munmap(map_, size_);
    ::close(fd_);
  }
  Drawn(const Drawn&) = delete;
  Drawn& operator=(const Drawn&) = delete;

  int fd() const { return fd_; }

  std::string_view bytes() {
    const off_t end = ::lseek(fd_, 0, SEEK_END);
    if (end <= 0) writeFailed(end < 0 ? errno : 0);
    size_ = static_cast<std::size_t>(end);
    map_ = ::mmap(nullptr, size_, PROT_READ, MAP_PRIVATE, fd_, 0);
    if (map_ == MAP_FAILED) {
      map_ = nullptr;
      writeFailed(errno);
    }
    return {static_cast<const char*>(map_), size_};
  }

 private:
  int fd_;
  void* map_ = nullptr;
  std::size_t size_ = 0;
};

namespace {

// Draws the pages the visitor hands over; a failure to draw or write them is
// the device fault.
template <typename Pages>
void draw(int fd, PdfPageMaking making, const PrintedBytes& printed, Pages&& pages) {
  bool written = false;
  int error = 0;
  {
    PdfWriter writer(fd, printed, making);
    const bool visited = pages([&](const PrintedPage& page) { writer.addPage(page); });
    written = writer.finish() && visited;
    error = writer.writeError();
  }
  if (!written) writeFailed(error);
}

}  // namespace

bool isPdfDestination(std::string_view destination) {
  if (destination.starts_with('|') || destination.size() < kPdfEnding.size()) return false;
  const std::string_view ending = destination.substr(destination.size() - kPdfEnding.size());
  return std::equal(ending.begin(), ending.end(), kPdfEnding.begin(), [](char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) == b;
  });
}

PdfPrinter::PdfPrinter(std::string destination, Existing existing, PdfPageMaking making)
    : destination_(std::move(destination)),
      existing_(existing),
      making_(making),
      sheets_([this](const PrintedPage& page) { spool_.add(page); }) {}

PdfPrinter::~PdfPrinter() {
  try {
    close();
  } catch (const Failure&) {
  }
  if (finished_ >= 0) ::close(finished_);
}

void PdfPrinter::send(std::string_view bytes) {
  sheets_.feed(bytes);
  unwritten_ = unwritten_ || !bytes.empty();
}

void PdfPrinter::close() {
  if (!unwritten_) return;
  const bool current = !sheets_.sheetBlank();
  if (spool_.size() == 0 && !current && finishedEnd_.length == 0) return;
  // Pages drawn of the pages this printout adds.
  const std::size_t all = spool_.size() + (current ? 1 : 0);
  std::size_t done = 0;
  const Progress tell = [&](std::size_t, std::size_t, bool finished) {
    if (!finished) ++done;
    if (progress_) progress_(done, all, finished);
  };
  struct TellEnd {
    const Progress& tell;
    ~TellEnd() { tell(0, 0, true); }
  } tellEnd{tell};
  keepFinishedPages(tell);
  ReplacementFile file(hostPath(destination_).string());
  writePdf(file, tell);
  publish(file);
  unwritten_ = false;
}

std::string PdfPrinter::destination() const {
  return claimed_.empty() ? destination_ : claimed_;
}

// The sheets finished since the last printout are drawn and added to the PDF of
// those before them, and leave the spool.
void PdfPrinter::keepFinishedPages(const Progress& tell) {
  if (spool_.size() == 0) return;
  if (finished_ < 0) finished_ = openScratchFile();
  if (finished_ < 0) writeFailed(errno);
  Drawn drawn;
  draw(drawn.fd(), making_, spool_.printedBytes(), [&](const auto& add) {
    return spool_.forEach([&](const PrintedPage& page) {
      add(page);
      tell(0, 0, false);
    });
  });
  PdfChainEnd end = finishedEnd_;
  std::uint64_t at = end.length;
  int error = 0;
  const bool appended = appendPdf(end, drawn.bytes(), [&](std::string_view bytes) {
    if (writeAllAt(finished_, bytes, at) != bytes.size()) {
      error = errno != 0 ? errno : ENOSPC;
      return false;
    }
    at += bytes.size();
    return true;
  });
  if (!appended) {
    (void)::ftruncate(finished_, static_cast<off_t>(finishedEnd_.length));
    writeFailed(error);
  }
  finishedEnd_ = end;
  spool_.clear();
}

// The printout: the finished pages, and the sheet still in the printer after them.
void PdfPrinter::writePdf(ReplacementFile& file, const Progress& tell) {
  int error = finishedEnd_.length > 0 ? copyStart(finished_, file.fd(), finishedEnd_.length) : 0;
  if (error != 0) writeFailed(error);
  const PrintedPage current = sheets_.currentPage();
  if (!current.texts.empty()) {
    PrintedBytes printed;
    addPrintedBytes(current, printed);
    Drawn drawn;
    draw(drawn.fd(), making_, printed, [&](const auto& add) {
      add(current);
      tell(0, 0, false);
      return true;
    });
    PdfChainEnd end = finishedEnd_;
    const bool appended = appendPdf(end, drawn.bytes(), [&](std::string_view bytes) {
      if (writeAllTo(file.fd(), bytes) == bytes.size()) return true;
      error = errno != 0 ? errno : ENOSPC;
      return false;
    });
    if (!appended) writeFailed(error);
  }
  if (!file.finishWriting()) writeFailed(file.error());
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
