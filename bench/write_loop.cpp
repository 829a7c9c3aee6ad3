// The floor the chart benchmarks are measured against: the plain C loop that
// writes the lines of a file again, one fwrite a line through a 64 KiB stdio
// buffer. The file is read into memory first; only the writing is timed.
//
//   write_loop FILE COPY      prints the seconds the loop took to write COPY
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <string>

namespace {

double seconds() {
  timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Writes text again, line by line; false when the copy cannot be written.
bool writeLines(const std::string& text, const char* copy) {
  std::FILE* out = std::fopen(copy, "wb");
  if (out == nullptr) return false;
  static char buffer[64 * 1024];
  std::setvbuf(out, buffer, _IOFBF, sizeof buffer);
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    end = end == std::string::npos ? text.size() : end + 1;
    std::fwrite(text.data() + start, 1, end - start, out);
    start = end;
  }
  return std::fclose(out) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: write_loop FILE COPY\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary | std::ios::ate);
  std::string text(static_cast<std::size_t>(std::max<std::streamoff>(in.tellg(), 0)), '\0');
  in.seekg(0);
  if (!in || !in.read(text.data(), static_cast<std::streamsize>(text.size()))) {
    std::fprintf(stderr, "write_loop: cannot read %s\n", argv[1]);
    return 1;
  }
  const double start = seconds();
  if (!writeLines(text, argv[2])) {
    std::fprintf(stderr, "write_loop: cannot write %s\n", argv[2]);
    return 1;
  }
  std::printf("%.3f\n", seconds() - start);
  return 0;
}
