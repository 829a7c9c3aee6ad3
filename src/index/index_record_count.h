#pragma once

#include <cstdint>

#include "platform/record_file.h"

namespace kelbra {

// How many records a build from baseRin writes, expanding every record whose
// Ahnentafel number is below numberLimit: counted generation by generation with
// one count per distinct RIN, so that a pedigree loop of 53 generations takes
// no longer than a tree of 53 persons. A generation that the limit cuts through,
// or one whose records fail to read, is not counted: the count never exceeds
// what the build writes before it ends or fails.
std::uint64_t countIndexRecords(const PafFile& individuals, const PafFile& marriages,
                                double baseRin, double numberLimit);

}  // namespace kelbra
