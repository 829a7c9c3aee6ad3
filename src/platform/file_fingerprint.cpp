/*
 * Boils a regular file down to size, modification time and content hash, so that two states can be
 * compared or stored as text. fingerprintOf takes size and time from the open descriptor first,
 * then reads the whole content in blocks into ContentHash. A file that cannot be opened, is not
 * regular, fails to read or yields another byte count than its size gets no fingerprint.
 */
#include "platform/file_fingerprint.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <sstream>
#include <vector>

namespace kelbra {

namespace {

// A 64-bit mix of eight bytes at a time: fast, and any change of a byte changes it
// but for a chance of one in 2^64.
class ContentHash {
 public:
  void add(const char* bytes, std::size_t count) {
    std::size_t i = 0;
    // Each call splits its input into words from its own start, so for equal hashes every block
    // but the last must be a multiple of 8 long, as the 65536-byte buffer is.
    for (; i + 8 <= count; i += 8) {
      std::uint64_t word;
      std::memcpy(&word, bytes + i, 8);
      mix(word);
    }
    // The ninth bit marks a tail byte, so a trailing zero byte is mixed as 0x100, not as 0.
    for (; i < count; ++i) mix(static_cast<unsigned char>(bytes[i]) | 0x100ULL);
  }
  std::uint64_t value() const { return hash_; }

 private:
  void mix(std::uint64_t word) {
    hash_ ^= word;
    hash_ *= 0x9E3779B97F4A7C15ULL;
    hash_ ^= hash_ >> 29;
  }
  std::uint64_t hash_ = 0xCBF29CE484222325ULL;
};

struct Descriptor {
  // O_NONBLOCK keeps the open from waiting on a FIFO without a writer.
  explicit Descriptor(const std::filesystem::path& file)
      : fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)) {}
  ~Descriptor() {
    if (fd >= 0) ::close(fd);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int fd;
};

}  // namespace

std::string FileFingerprint::text() const {
  return std::to_string(size) + " " + std::to_string(modifiedNanoseconds) + " " +
         std::to_string(hash);
}

std::optional<FileFingerprint> FileFingerprint::fromText(const std::string& text) {
  std::istringstream in(text);
  FileFingerprint fingerprint;
  // Reads the order text() writes; anything after the third number is ignored.
  if (!(in >> fingerprint.size >> fingerprint.modifiedNanoseconds >> fingerprint.hash)) {
    return std::nullopt;
  }
  return fingerprint;
}

std::optional<FileFingerprint> fingerprintOf(const std::filesystem::path& file) {
  const Descriptor input(file);
  struct stat status {};
  if (input.fd < 0 || ::fstat(input.fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    return std::nullopt;
  }
  FileFingerprint fingerprint;
  fingerprint.size = static_cast<std::uint64_t>(status.st_size);
  fingerprint.modifiedNanoseconds =
      static_cast<std::int64_t>(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
  ContentHash hash;
  std::vector<char> buffer(1 << 16);
  std::uint64_t read = 0;
  for (bool ended = false; !ended;) {
    // Whole blocks, however the reads come, so that equal content hashes alike.
    std::size_t filled = 0;
    while (filled < buffer.size()) {
      const ssize_t n = ::read(input.fd, buffer.data() + filled, buffer.size() - filled);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return std::nullopt;
      if (n == 0) {
        ended = true;
        break;
      }
      filled += static_cast<std::size_t>(n);
    }
    hash.add(buffer.data(), filled);
    read += filled;
  }
  if (read != fingerprint.size) return std::nullopt;  // changed while it was read
  fingerprint.hash = hash.value();
  return fingerprint;
}

}  // namespace kelbra
