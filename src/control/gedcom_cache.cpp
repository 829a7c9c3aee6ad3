#include "control/gedcom_cache.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <iomanip>
#include <optional>
#include <sstream>
#include <system_error>

#include "platform/file_fingerprint.h"
#include "platform/file_lock.h"

namespace kelbra {

namespace fs = std::filesystem;

namespace {

// What the cache keeps of one GEDCOM file, in a folder named by the file's name
// and a hash of its whole path.
struct CacheEntry {
  fs::path folder;
  fs::path database() const { return folder / "data"; }
  fs::path source() const { return folder / "source.txt"; }  // the path and fingerprint imported
  fs::path summary() const { return folder / "summary.txt"; }
  fs::path warnings() const { return folder / "warnings.txt"; }
  fs::path lock() const { return folder / "lock"; }
};

std::string hexOf(std::uint64_t value) {
  std::ostringstream text;
  text << std::hex << std::setw(16) << std::setfill('0') << value;
  return text.str();
}

// FNV-1a of the path's bytes.
std::uint64_t pathHash(const std::string& path) {
  std::uint64_t hash = 0xCBF29CE484222325ULL;
  for (char c : path) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 0x100000001B3ULL;
  }
  return hash;
}

// "tree-1f3a...": letters, digits, dots, hyphens and underscores of the name.
CacheEntry entryFor(const fs::path& file, const fs::path& root) {
  std::string stem = file.stem().string().substr(0, 40);
  for (char& c : stem) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-') c = '_';
  }
  return {root / (stem + "-" + hexOf(pathHash(file.string())))};
}

// A database read in another character set than asked for now is not reused.
std::string sourceText(const fs::path& file, const FileFingerprint& fingerprint,
                       const std::string& charset) {
  std::string text = file.string() + "\n" + fingerprint.text() + "\n";
  if (!charset.empty()) text += "--charset " + charset + "\n";
  return text;
}

std::vector<std::string> importArguments(const fs::path& file, const CacheEntry& entry,
                                         const GedcomImporting& importing) {
  std::vector<std::string> argv{importing.importer.string(), "--force"};
  if (!importing.charset.empty()) argv.insert(argv.end(), {"--charset", importing.charset});
  argv.insert(argv.end(), {"--", file.string(), entry.database().string()});
  return argv;
}

std::optional<std::string> readText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Written beside its name and renamed into place: a half-written source file
// would never match, but neither is one ever read half written.
bool writeText(const fs::path& path, const std::string& text) {
  const fs::path beside = path.string() + ".new";
  {
    std::ofstream out(beside, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    if (!out) return false;
  }
  std::error_code error;
  fs::rename(beside, path, error);
  return !error;
}

std::vector<std::string> linesOf(std::string_view text) {
  std::vector<std::string> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    lines.emplace_back(text.substr(0, end));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

void append(std::vector<std::string>& lines, std::string_view text) {
  for (std::string& line : linesOf(text)) lines.push_back(std::move(line));
}

bool holdsDatabase(const CacheEntry& entry) {
  std::error_code error;
  return fs::file_size(entry.database() / "INDIV2.DAT", error) > 0 && !error;
}

GedcomData reused(const fs::path& file, const CacheEntry& entry) {
  GedcomData data;
  data.ready = true;
  data.folder = entry.database();
  data.lines.push_back("Using the database imported earlier from " + file.string() +
                       ", which is unchanged since:");
  append(data.lines, readText(entry.summary()).value_or(""));
  return data;
}

// As many as linesOf gives, counted without copying them.
long lineCount(std::string_view text) {
  const long breaks = static_cast<long>(std::count(text.begin(), text.end(), '\n'));
  return breaks + (!text.empty() && text.back() != '\n' ? 1 : 0);
}

GedcomData imported(const fs::path& file, const CacheEntry& entry,
                    const FileFingerprint& fingerprint, const GedcomImporting& importing) {
  GedcomData data;
  std::error_code error;
  fs::remove(entry.source(), error);  // until the new import is whole
  const ChildResult result = importing.run(importArguments(file, entry, importing));
  if (!result.started) {
    data.lines.push_back("kelbra: cannot start " + importing.importer.string());
    return data;
  }
  if (result.status != 0) {
    append(data.lines, result.err);
    append(data.lines, result.out);
    return data;
  }
  data.ready = true;
  data.imported = true;
  data.folder = entry.database();
  append(data.lines, result.out);
  writeText(entry.summary(), result.out);
  fs::remove(entry.warnings(), error);
  if (!result.err.empty()) {
    writeText(entry.warnings(), result.err);
    data.lines.push_back(std::to_string(lineCount(result.err)) + " lines of warnings are in " +
                         entry.warnings().string());
  }
  writeText(entry.source(), sourceText(file, fingerprint, importing.charset));
  return data;
}

}  // namespace

bool namesGedcomFile(std::string_view name) {
  if (name.size() < 4) return false;
  const std::string_view end = name.substr(name.size() - 4);
  return end[0] == '.' && std::tolower(static_cast<unsigned char>(end[1])) == 'g' &&
         std::tolower(static_cast<unsigned char>(end[2])) == 'e' &&
         std::tolower(static_cast<unsigned char>(end[3])) == 'd';
}

GedcomImporting GedcomImporting::fromEnvironment() {
  GedcomImporting importing;
  const char* cache = std::getenv("XDG_CACHE_HOME");
  const char* home = std::getenv("HOME");
  // A relative cache home is ignored, as the XDG base directory rules want.
  if (cache != nullptr && cache[0] == '/') {
    importing.cacheRoot = fs::path(cache) / "kelbra";
  } else if (home != nullptr && home[0] == '/') {
    importing.cacheRoot = fs::path(home) / ".cache" / "kelbra";
  }
  importing.importer = ownExecutableFolder() / "kelbra-import";
  return importing;
}

GedcomData gedcomData(const fs::path& file, const GedcomImporting& importing) {
  GedcomData data;
  std::error_code error;
  const fs::path whole = fs::weakly_canonical(fs::absolute(file), error);
  const std::optional<FileFingerprint> fingerprint = fingerprintOf(whole);
  if (error || !fingerprint) {
    data.lines.push_back("GEDCOM file " + file.string() + " not found or not readable");
    return data;
  }
  if (importing.cacheRoot.empty()) {
    data.lines.push_back("kelbra: no cache folder for the import: set XDG_CACHE_HOME or HOME");
    return data;
  }
  const CacheEntry entry = entryFor(whole, importing.cacheRoot);
  fs::create_directories(entry.folder, error);
  if (error) {
    data.lines.push_back("kelbra: cannot make the cache folder " + entry.folder.string() + ": " +
                         error.message());
    return data;
  }
  // A second kelbra given the same file waits here for the first one's import,
  // and then uses it, rather than importing into the same folder at once.
  const ExclusiveFileLock oneImportAtATime(entry.lock());
  if (readText(entry.source()) == sourceText(whole, *fingerprint, importing.charset) &&
      holdsDatabase(entry)) {
    return reused(whole, entry);
  }
  return imported(whole, entry, *fingerprint, importing);
}

}  // namespace kelbra
