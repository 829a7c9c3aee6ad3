// The name-tree lookup over any names file, links looping or pointing anywhere:
// it ends, and a name number it finds holds the key.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "fuzz_input.h"
#include "paf/name_pieces.h"
#include "paf/paf_records.h"
#include "platform/failure.h"
#include "select/name_tree.h"

using namespace kelbra;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto parts = fuzz::splitInput({data, size}, 1);
  const std::string key =
      upperCased(std::string_view(reinterpret_cast<const char*>(parts[0].data()), parts[0].size()));
  const PafFile names(parts[1], NameRecord::kLength);
  try {
    const std::optional<int> found = lookupName(names, key);
    if (!found) return 0;
    const std::string text = upperCased(trailingTrim(readName(names, *found + 1.0).text()));
    if (*found <= 0 || text != key) std::abort();
  } catch (const Failure& failure) {
    if (failure.code != kBadRecordNumber) std::abort();
  }
  return 0;
}
