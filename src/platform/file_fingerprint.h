#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace kelbra {

// What tells one state of a file's content from another: its size, its time of
// last change and a hash of every byte (a change within the clock's resolution
// that keeps the size is still seen).
struct FileFingerprint {
  std::uint64_t size = 0;
  std::int64_t modifiedNanoseconds = 0;
  std::uint64_t hash = 0;
  bool operator==(const FileFingerprint&) const = default;
  // "size mtime hash" on one line, and back.
  std::string text() const;
  static std::optional<FileFingerprint> fromText(const std::string& text);
};

// The fingerprint of a regular file; none when it cannot be read whole.
std::optional<FileFingerprint> fingerprintOf(const std::filesystem::path& file);

}  // namespace kelbra
