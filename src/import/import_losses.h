#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace kelbra::import {

// Every way in which something of the GEDCOM file does not reach the database as
// it was written. Each is counted and told in the end summary.
enum class Loss {
  InvalidBytes,
  UnaccentedCharacters,
  UnknownCharacters,
  MalformedLines,
  CustomStructures,
  BrokenReferences,
  FurtherMarriages,
  FurtherParents,
  FurtherPartners,
  OtherCalendars,
  UnreadableDates,
  YearsOutOfRange,
  RangesShortened,
  DatePhrases,
  DualYearsDropped,
  GivenNamesBeyondSecond,
  NameSuffixes,
  NamePrefixes,
  RespelledNames,
  PiecesCut,
  PlaceLevelsBeyondThird,
  NumericPieces,
  ChristeningPlaces,
};
inline constexpr std::size_t kLossKinds = static_cast<std::size_t>(Loss::ChristeningPlaces) + 1;

// What the summary says of a loss, after its count.
std::string_view lossText(Loss loss);

// Kinds of loss, each at most once: what one date lost.
class LossSet {
 public:
  void add(Loss loss) { bits_ |= std::uint64_t{1} << static_cast<std::size_t>(loss); }
  long count(Loss loss) const { return (bits_ >> static_cast<std::size_t>(loss)) & 1; }
  bool any() const { return bits_ != 0; }

 private:
  static_assert(kLossKinds <= 64);
  std::uint64_t bits_ = 0;
};

class Losses {
 public:
  void add(Loss loss, long count = 1) { counts_[index(loss)] += count; }
  long count(Loss loss) const { return counts_[index(loss)]; }
  bool any() const;
  void merge(const Losses& other);
  void merge(const LossSet& kinds);

 private:
  static std::size_t index(Loss loss) { return static_cast<std::size_t>(loss); }
  std::array<long, kLossKinds> counts_{};
};

}  // namespace kelbra::import
