#include "print/pdf_writer.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/child_process.h"
#include "platform/failure.h"
#include "print/pdf_drawing_api.h"

namespace kelbra {

namespace {

// Where the module is: beside the program (the build tree), or in lib/kelbra
// beside the program's bin folder (an installed program).
std::vector<std::filesystem::path> moduleCandidates() {
  const std::filesystem::path folder = ownExecutableFolder();
  if (folder.empty()) return {kPdfDrawingModule};
  return {folder / kPdfDrawingModule, folder.parent_path() / "lib" / "kelbra" / kPdfDrawingModule};
}

const PdfDrawingApi* loadModule(std::string& why) {
  for (const std::filesystem::path& candidate : moduleCandidates()) {
    void* module = ::dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
      if (why.empty() || std::filesystem::exists(candidate)) why = ::dlerror();
      continue;
    }
    using Entry = const PdfDrawingApi* (*)();
    const auto entry = reinterpret_cast<Entry>(::dlsym(module, kPdfDrawingEntry));
    const PdfDrawingApi* api = entry != nullptr ? entry() : nullptr;
    if (api != nullptr && api->version == kPdfDrawingApiVersion) return api;
    why = candidate.string() + " is not this program's PDF module";
    ::dlclose(module);
  }
  return nullptr;
}

}  // namespace

// Loaded once it loads; a module that cannot be loaded is tried again at the
// next printout, so that Retry may find it.
const PdfDrawingApi& pdfDrawing() {
  static const PdfDrawingApi* loaded = nullptr;
  if (loaded != nullptr) return *loaded;
  std::string why;
  loaded = loadModule(why);
  if (loaded == nullptr) throw Failure(kDeviceFault, "The PDF printer cannot be loaded: " + why);
  return *loaded;
}

PdfWriter::PdfWriter(int fd, const PrintedBytes& printed, PdfPageMaking making)
    : api_(pdfDrawing()), document_(api_.open(fd, making, &printed)) {
  if (document_ == nullptr) throw Failure(kDeviceFault, "The PDF printer cannot start");
}

PdfWriter::~PdfWriter() {
  api_.close(document_);
}

void PdfWriter::addPage(const PrintedPage& page) {
  api_.addPage(document_, &page);
}

bool PdfWriter::finish() {
  writeError_ = api_.finish(document_);
  return writeError_ == 0;
}

int PdfWriter::writeError() const {
  return writeError_ > 0 ? writeError_ : 0;
}

unsigned long printerGlyph(std::uint8_t byte) {
  return pdfDrawing().glyph(byte);
}

}  // namespace kelbra
