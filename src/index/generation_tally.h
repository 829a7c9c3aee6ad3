#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace kelbra {

// The lines of one generation of an ancestry: how many times each RIN stands in
// it. RINs of parents are 16-bit numbers made unsigned; others are not tallied.
class GenerationTally {
 public:
  static constexpr std::size_t kRinCount = 65536;

  void add(int rin, std::uint64_t times) {
    if (rin <= 0 || static_cast<std::size_t>(rin) >= kRinCount) return;
    const auto at = static_cast<std::size_t>(rin);
    // Grown as RINs are met, rather than made for every RIN there could be: a
    // small tree then touches little memory.
    if (at >= counts_.size())
      counts_.resize(std::min(std::max(2 * at, std::size_t{1024}), kRinCount));
    if (counts_[at] == 0) rins_.push_back(rin);
    counts_[at] += times;
    records_ += times;
  }
  void clear() {
    for (const int rin : rins_) counts_[static_cast<std::size_t>(rin)] = 0;
    rins_.clear();
    records_ = 0;
  }

  // The RINs with a count, in the order found.
  const std::vector<int>& rins() const { return rins_; }
  std::uint64_t times(int rin) const { return counts_[static_cast<std::size_t>(rin)]; }
  std::uint64_t records() const { return records_; }

 private:
  std::vector<std::uint64_t> counts_;  // by RIN
  std::vector<int> rins_;
  std::uint64_t records_ = 0;
};

}  // namespace kelbra
