// Runs a fuzz target once on each input file (or each file of a folder) named on
// the command line, as the fuzzer would: the seeds and the inputs kept from
// findings run in the normal suite, with any compiler, under the sanitizers when
// the build has them. A finding aborts, as it does under the fuzzer.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

namespace fs = std::filesystem;

void runOn(const fs::path& input) {
  std::ifstream in(input, std::ios::binary);
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                        std::istreambuf_iterator<char>()};
  LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
}

}  // namespace

int main(int argc, char** argv) {
  std::size_t inputs = 0;
  for (int i = 1; i < argc; ++i) {
    const fs::path named = argv[i];
    if (!fs::is_directory(named)) {
      runOn(named);
      ++inputs;
      continue;
    }
    for (const auto& entry : fs::directory_iterator(named)) {
      runOn(entry.path());
      ++inputs;
    }
  }
  std::cout << argv[0] << ": " << inputs << " inputs\n";
  return inputs > 0 ? 0 : 1;
}
