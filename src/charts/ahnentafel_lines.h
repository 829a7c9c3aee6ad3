#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "charts/chart_output.h"

// The fast pieces of the Ahnentafel chart's lines: the cache of a person's texts,
// and the number text counted on from one record to the next. A long chart of a
// collapsed pedigree prints millions of lines through them
// (bench/ahnentafel_chart_bench, bench/ahnentafel_terminal.sh).

namespace kelbra {

// The texts of a person's line after its number, and the death line, for the
// RINs met last: pedigree collapse repeats one person under thousands of
// numbers. Bounded: one slot for each value of a hash of the RIN, the newest
// person in it. The files the texts come from do not change during a chart.
class AhnentafelLineCache {
 public:
  // 1,024 slots at first. A generation of a large collapsed tree holds thousands
  // of persons, each met again in the generations after it: once more than a
  // quarter of a stretch of lookups miss, the cache takes as many slots as the
  // database has persons, up to 16,384. A small tree's chart, too short to miss
  // that often, does not pay for slots it cannot fill; and until the first person
  // met again, each person's lines are built outside the slots, which are taken
  // only then: the chart of a tree without collapse takes none.
  explicit AhnentafelLineCache(std::uint64_t persons = 0);

  struct Lines {
    bool held = false;
    double rin = 0;
    CheckedText afterNumber;  // "  SMITH, John (12) b: 1820 , Leeds"
    CheckedText deathLine;    // empty: the person has no death data
    bool holds(double wanted) const;
  };
  // The slot of a RIN: its lines when it holds them, else the slot to fill, which
  // the caller tells of with noteMiss. Valid until the next call.
  Lines& slotOf(double rin);
  void noteMiss() { ++misses_; }
  // It has taken more slots than it started with.
  bool grown() const { return slotBits_ > kFirstSlotBits; }
  // Starts fetching the slot of a RIN into the processor's cache; after it, the
  // texts the slot holds. Inlined always: the compiler takes a function that only
  // fetches ahead for one that does nothing, and drops its calls.
  [[gnu::always_inline]] void prefetch(double rin) const {
    __builtin_prefetch(&slots_[indexOf(rin)]);
  }
  [[gnu::always_inline]] void prefetchTexts(double rin) const {
    const Lines& lines = slots_[indexOf(rin)];
    __builtin_prefetch(lines.afterNumber.text().data());
    __builtin_prefetch(lines.deathLine.text().data());
  }

 private:
  static constexpr int kFirstSlotBits = 10;
  static constexpr int kMostSlotBits = 14;
  static constexpr std::uint64_t kStretch = 65536;  // lookups between two looks at the misses
  static constexpr std::size_t kRins = 65536;       // the RINs a PAF file can hold
  void reviewSize();
  // Until a person is met again: no slot is taken, and a RIN met for the first time
  // (false from metBefore, which marks it met) has its lines built in metOnce_.
  [[gnu::noinline]] Lines& slotBeforeAnyMetAgain(double rin);
  bool metBefore(double rin);
  // Fibonacci hashing of the RIN's bits: whole RINs in a row take different slots.
  std::size_t indexOf(double rin) const {
    return (std::bit_cast<std::uint64_t>(rin) * 0x9E3779B97F4A7C15ULL) >> (64 - slotBits_);
  }

  int slotBits_ = kFirstSlotBits;
  int mostSlotBits_;
  std::vector<Lines> slots_;  // none until a person is met again
  std::vector<bool> met_;     // by RIN, until the slots are taken
  Lines metOnce_;             // the lines of a person met for the first time
  std::uint64_t lookups_ = 0;
  std::uint64_t misses_ = 0;
};

// The number text (" 12") of the Ahnentafel numbers as the index gives them, one
// after another: counted on in place from the last one when it is that plus one.
// The text is valid until the next call.
class AhnentafelNumberText {
 public:
  DigitText of(double number);

 private:
  // A counted text is at most 16 bytes (a blank and 15 digits), and is always
  // stored in one 16-byte piece: the line copies that follow at once read it in
  // whole words, which a store of a single digit would hold up.
  static constexpr std::size_t kCountedWidth = 16;
  // Below 10^15 every whole number and its successor are exact.
  static constexpr double kCountingLimit = 1e15;
  void startFrom(double number);
  void countOnAt(std::size_t digit);
  void storeCounted(std::string_view text);

  bool counting_ = false;  // value_ is whole and small enough to count on from
  double value_ = 0;
  std::string text_;  // the text of a number not counted, and the work space of one
  alignas(kCountedWidth) std::array<char, kCountedWidth> counted_{};
  std::size_t countedSize_ = 0;
};

}  // namespace kelbra
