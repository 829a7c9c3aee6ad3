#pragma once

#include <cstddef>
#include <cstdint>

namespace kelbra {

// Output buffers (a chart file, the scripted transcript) start small, whose pages
// a small tree's output uses over and over, and grow once the output is long: a
// hundred megabytes go out a tenth faster in blocks of 256 KiB than of 64 KiB.
inline constexpr std::size_t kFirstOutputBlock = 64 * 1024;
inline constexpr std::size_t kLongOutputBlock = 256 * 1024;
inline constexpr std::uint64_t kLongOutput = 4 * 1024 * 1024;

}  // namespace kelbra
