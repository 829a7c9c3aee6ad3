#pragma once

#include <bit>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace kelbra {

// A value for each RIN met, in a flat table for the RINs a database can hold
// (1 to 65535): a chart over millions of index records looks one up for each
// (bench/collapse_charts_bench).
// Any other RIN (only a base typed as 0, as a fraction or beyond 65535) is kept
// aside. Values start as T{}.
template <typename T>
class PerRinTable {
 public:
  PerRinTable() : flat_(kFlatSize) {}

  T& operator[](double rin) {
    if (rin >= 0 && rin < kFlatSize) {
      const auto whole = static_cast<std::uint32_t>(rin);
      if (whole == rin) return flat_[whole];
    }
    return others_[std::bit_cast<std::uint64_t>(rin)];
  }

 private:
  static constexpr std::uint32_t kFlatSize = 65536;
  std::vector<T> flat_;
  std::unordered_map<std::uint64_t, T> others_;
};

}  // namespace kelbra
