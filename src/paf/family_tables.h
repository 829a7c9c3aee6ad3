#pragma once

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "paf/byte_fields.h"
#include "platform/record_file.h"

namespace kelbra {

// Who belongs to whom, read once from the individuals and marriages files: the
// children of each marriage (the persons whose parents' marriage it is) in the
// order of their birth or christening dates, undated ones after in RIN order; and
// the marriages that name each person as husband or wife, in the order of their
// dates, undated ones after in marriage-number order. Two flat tables, a few
// bytes a person and a marriage.
class FamilyTables {
 public:
  FamilyTables(const PafFile& individuals, const PafFile& marriages, int lastYearShown);

  std::span<const int> childrenOf(int marriage) const {
    return slice(childStart_, children_, marriage);
  }
  std::span<const int> marriagesOf(int rin) const { return slice(marriageStart_, marriages_, rin); }
  // The other partner of a marriage that names rin, or 0.
  int spouseIn(int marriage, int rin) const {
    if (marriage < 1 || static_cast<std::size_t>(marriage) >= partners_.size()) return 0;
    const auto [husband, wife] = partners_[marriage];
    return husband == rin ? wife : wife == rin ? husband : 0;
  }

 private:
  static std::span<const int> slice(const std::vector<std::uint32_t>& start,
                                    const std::vector<int>& items, int key) {
    if (key < 1 || static_cast<std::size_t>(key) + 1 >= start.size()) return {};
    return {items.data() + start[key], items.data() + start[key + 1]};
  }

  std::vector<std::uint32_t> childStart_;  // by marriage number, one beyond the last
  std::vector<int> children_;
  std::vector<std::uint32_t> marriageStart_;  // by RIN, one beyond the last
  std::vector<int> marriages_;
  std::vector<std::pair<int, int>> partners_;  // by marriage number: husband and wife
};

// The order of a date: undated (year 0, or after the last year shown) after every
// dated one, the dated by year, month and day.
std::uint32_t dateOrder(const DateBytes& date, int lastYearShown);

}  // namespace kelbra
