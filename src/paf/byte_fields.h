#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace kelbra {

using DateBytes = std::array<std::uint8_t, 4>;

// Field readers over a record; positions are 1-based, as in the record layouts.
inline int int16At(std::span<const std::uint8_t> record, std::size_t position) {
  const auto low = record[position - 1];
  const auto high = record[position];
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(low | (high << 8)));
}

// A 16-bit field made unsigned: a negative value has 65536 added.
inline int uint16At(std::span<const std::uint8_t> record, std::size_t position) {
  const int value = int16At(record, position);
  return value < 0 ? value + 65536 : value;
}

inline DateBytes dateAt(std::span<const std::uint8_t> record, std::size_t position) {
  return {record[position - 1], record[position], record[position + 1], record[position + 2]};
}

inline std::string textAt(std::span<const std::uint8_t> record, std::size_t position,
                          std::size_t width) {
  return std::string(reinterpret_cast<const char*>(record.data() + position - 1), width);
}

}  // namespace kelbra
