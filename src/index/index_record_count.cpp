#include "index/index_record_count.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>
#include <vector>

#include "index/index_entry.h"
#include "paf/paf_records.h"
#include "platform/failure.h"

namespace kelbra {

namespace {

// RINs of parents are 16-bit numbers made unsigned.
constexpr std::size_t kRinCount = 65536;

Couple parentsOf(const PafFile& individuals, const PafFile& marriages, double rin) {
  const int marriage = parentsMarriageIn(individuals, rin + 1);
  if (marriage == 0) return {};
  return coupleIn(marriages, marriage + 1.0);
}

// The records of one generation: how many times each RIN stands in it.
class Generation {
 public:
  void add(int rin, std::uint64_t times) {
    if (rin == 0) return;
    const auto at = static_cast<std::size_t>(rin);
    // Grown as RINs are met, rather than made for every RIN there could be: a
    // small tree then touches little memory.
    if (at >= counts_.size())
      counts_.resize(std::min(std::max(2 * at, std::size_t{1024}), kRinCount));
    if (counts_[at] == 0) rins_.push_back(rin);
    counts_[at] += times;
    records_ += times;
  }
  void addParents(const Couple& parents, std::uint64_t times) {
    add(parents.husbandRin, times);
    add(parents.wifeRin, times);
  }
  void clear() {
    for (const int rin : rins_) counts_[static_cast<std::size_t>(rin)] = 0;
    rins_.clear();
    records_ = 0;
  }

  const std::vector<int>& rins() const { return rins_; }
  std::uint64_t times(int rin) const { return counts_[static_cast<std::size_t>(rin)]; }
  std::uint64_t records() const { return records_; }

 private:
  std::vector<std::uint64_t> counts_;  // by RIN
  std::vector<int> rins_;              // the RINs with a count, in the order found
  std::uint64_t records_ = 0;
};

// Generation g holds the numbers 2^(g-1) to 2^g - 1; all of them are expanded
// when the highest is.
bool wholeGenerationExpanded(int generation, double numberLimit) {
  return std::ldexp(1.0, generation) - 1 < numberLimit;
}

}  // namespace

std::uint64_t countIndexRecords(const PafFile& individuals, const PafFile& marriages,
                                double baseRin, double numberLimit) {
  // The base RIN is expanded as the index holds it, a single.
  const double storedBase = decodeIndexEntry(encodeIndexEntry({1, baseRin})).rin;
  std::uint64_t records = 1;
  if (storedBase == 0 || !wholeGenerationExpanded(1, numberLimit)) return records;
  Generation current;
  Generation next;
  try {
    current.addParents(parentsOf(individuals, marriages, storedBase), 1);
    for (int generation = 2; current.records() > 0; ++generation) {
      records += current.records();
      if (!wholeGenerationExpanded(generation, numberLimit)) break;
      for (const int rin : current.rins()) {
        next.addParents(parentsOf(individuals, marriages, rin), current.times(rin));
      }
      std::swap(current, next);
      next.clear();
    }
  } catch (const Failure&) {
    // The build fails at the same read, having written the generations before it.
  }
  return records;
}

}  // namespace kelbra
