#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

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

// Field writers at the same positions.
inline void putInt16At(std::span<std::uint8_t> record, std::size_t position, int value) {
  const auto bits = static_cast<std::uint16_t>(value);
  record[position - 1] = static_cast<std::uint8_t>(bits & 0xFF);
  record[position] = static_cast<std::uint8_t>(bits >> 8);
}

inline void putDateAt(std::span<std::uint8_t> record, std::size_t position, const DateBytes& date) {
  for (std::size_t i = 0; i < date.size(); ++i) record[position - 1 + i] = date[i];
}

// The text filled up with blanks to the width.
inline void putTextAt(std::span<std::uint8_t> record, std::size_t position, std::size_t width,
                      std::string_view text) {
  for (std::size_t i = 0; i < width; ++i) {
    record[position - 1 + i] = static_cast<std::uint8_t>(i < text.size() ? text[i] : ' ');
  }
}

}  // namespace kelbra
