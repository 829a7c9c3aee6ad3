#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace kelbra {

namespace detail {
// The first and the last sizeof(Piece) bytes, which overlap for a size below twice that.
template <typename Piece>
[[gnu::always_inline]] inline void copyTwoPieces(unsigned char* out, const unsigned char* in,
                                                 std::size_t size) {
  Piece first;
  Piece last;
  std::memcpy(&first, in, sizeof first);
  std::memcpy(&last, in + size - sizeof last, sizeof last);
  std::memcpy(out, &first, sizeof first);
  std::memcpy(out + size - sizeof last, &last, sizeof last);
}
struct Sixteen {
  std::uint64_t low, high;
};
}  // namespace detail

// Copies a few dozen bytes (a chart line's pieces) in two overlapping pieces of
// a fixed size, without a call for each: a long chart copies millions.
[[gnu::always_inline]] inline void copyShort(void* to, const void* from, std::size_t size) {
  auto* out = static_cast<unsigned char*>(to);
  const auto* in = static_cast<const unsigned char*>(from);
  if (size > 32) {
    // Sixteen at a time, the last sixteen overlapping those before: for a row of
    // 80 this beats the string instruction the compiler would choose.
    for (std::size_t at = 0; at + 16 < size; at += 16) {
      detail::Sixteen piece;
      std::memcpy(&piece, in + at, sizeof piece);
      std::memcpy(out + at, &piece, sizeof piece);
    }
    detail::Sixteen last;
    std::memcpy(&last, in + size - sizeof last, sizeof last);
    std::memcpy(out + size - sizeof last, &last, sizeof last);
  } else if (size >= 16) {
    detail::copyTwoPieces<detail::Sixteen>(out, in, size);
  } else if (size >= 8) {
    detail::copyTwoPieces<std::uint64_t>(out, in, size);
  } else if (size >= 4) {
    detail::copyTwoPieces<std::uint32_t>(out, in, size);
  } else {
    for (std::size_t i = 0; i < size; ++i) out[i] = in[i];
  }
}

}  // namespace kelbra
