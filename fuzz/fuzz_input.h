#pragma once

// The layout of a fuzz input made of several parts: a header of 16-bit
// little-endian lengths, one a part, then the parts in order, each cut to what is
// left of the input; whatever follows is the last part, which has no length.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace kelbra::fuzz {

using Bytes = std::vector<std::uint8_t>;

inline std::vector<std::span<const std::uint8_t>> splitInput(std::span<const std::uint8_t> input,
                                                             std::size_t sized) {
  std::vector<std::span<const std::uint8_t>> parts;
  const std::size_t header = std::min(input.size(), 2 * sized);
  std::span<const std::uint8_t> rest = input.subspan(header);
  for (std::size_t i = 0; i < sized; ++i) {
    const std::size_t length =
        2 * i + 1 < header ? static_cast<std::size_t>(input[2 * i] | input[2 * i + 1] << 8) : 0;
    const std::size_t taken = std::min(length, rest.size());
    parts.push_back(rest.first(taken));
    rest = rest.subspan(taken);
  }
  parts.push_back(rest);
  return parts;
}

inline Bytes joinInput(const std::vector<Bytes>& parts) {
  Bytes input;
  for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
    input.push_back(static_cast<std::uint8_t>(parts[i].size() & 0xFF));
    input.push_back(static_cast<std::uint8_t>(parts[i].size() >> 8));
  }
  for (const Bytes& part : parts) input.insert(input.end(), part.begin(), part.end());
  return input;
}

}  // namespace kelbra::fuzz
