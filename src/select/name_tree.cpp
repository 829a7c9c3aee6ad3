#include "select/name_tree.h"

#include <cstdint>
#include <string>

#include "paf/name_pieces.h"
#include "paf/paf_records.h"

namespace kelbra {

namespace {

constexpr double kRootRecord = 2;
constexpr std::string_view kRootText = "NAME";

int linkToward(std::string_view key, std::string_view text, const NameRecord& node) {
  return key > text ? node.higherLink() : node.lowerLink();
}

}  // namespace

std::optional<int> lookupName(const PafFile& names, std::string_view key) {
  int link = linkToward(key, kRootText, readName(names, kRootRecord));
  // A sound search path visits each record at most once; the last record may be
  // partial, so it counts too.
  const std::uint64_t mostVisits = names.recordCount() + 1;
  for (std::uint64_t visits = 1; link > 0 && visits <= mostVisits; ++visits) {
    const NameRecord node = readName(names, link + 1.0);
    const std::string text = upperCased(trailingTrim(node.text()));
    if (key == text) return link;
    link = linkToward(key, text, node);
  }
  return std::nullopt;
}

}  // namespace kelbra
