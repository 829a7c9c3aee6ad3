#pragma once

#include <cstdint>
#include <string_view>

namespace kelbra {

// Plain loops over write(2) and pwrite(2) that go on after EINTR and short writes.
// They allocate nothing and throw nothing, so the signal handler may use them too.

// Writes bytes at the descriptor's position; returns how many went before a refusal.
std::size_t writeAllTo(int fd, std::string_view bytes);
// Writes bytes at offset; returns how many went before a refusal.
std::size_t writeAllAt(int fd, std::string_view bytes, std::uint64_t offset);

// A file in the scratch folder that no one else can open, its name gone at once
// (or never given); -1 when none can be made.
int openScratchFile();

}  // namespace kelbra
