#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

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
  MismatchedLinks,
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
  PlacesShortened,
  NumericPieces,
  ChristeningPlaces,
  Notes,
  Sources,
  Burials,
  FurtherBaptisms,
  Divorces,
  Occupations,
  Residences,
  OtherFacts,
  FurtherNames,
};
inline constexpr std::size_t kLossKinds = static_cast<std::size_t>(Loss::FurtherNames) + 1;

// What the summary says of a loss, after its count.
std::string_view lossText(Loss loss);

// Kinds of loss, each at most once: what one date lost.
class LossSet {
 public:
  void add(Loss loss) { bits_ |= std::uint64_t{1} << static_cast<std::size_t>(loss); }
  long count(Loss loss) const { return (bits_ >> static_cast<std::size_t>(loss)) & 1; }
  bool any() const { return bits_ != 0; }
  // Each kind in the set, in the order of the kinds.
  template <typename Visit>
  void forEach(Visit visit) const {
    for (std::uint64_t rest = bits_; rest != 0; rest &= rest - 1) {
      visit(static_cast<Loss>(std::countr_zero(rest)));
    }
  }

 private:
  static_assert(kLossKinds <= 64);
  std::uint64_t bits_ = 0;
};

// Whose a loss is: a person (by RIN), a family (by MRIN), or the file as a whole.
struct LossSubject {
  enum class Kind : std::uint8_t { File, Person, Family };
  Kind kind = Kind::File;
  int number = 0;
  static LossSubject person(int rin) { return {Kind::Person, rin}; }
  static LossSubject family(int mrin) { return {Kind::Family, mrin}; }
};

// One loss of one subject, with what was lost where that says more than its kind.
struct LossEntry {
  LossSubject subject;
  Loss loss = Loss::InvalidBytes;
  long count = 0;
  std::string detail;  // UTF-8; may be empty
};

// The one ledger of losses: counted by kind where they happen and, when a report
// is asked for, listed by subject as well. The stage at work says whose losses
// come next.
class Losses {
 public:
  void add(Loss loss, long count = 1) {
    addNoted(
        loss, [] { return std::string(); }, count);
  }
  // Losses with what was lost, the detail made only when the entries are kept.
  template <typename MakeDetail>
  void addNoted(Loss loss, MakeDetail makeDetail, long count = 1) {
    if (count == 0) return;
    counts_[index(loss)] += count;
    if (listing_) entries_.push_back({subject_, loss, count, makeDetail()});
  }
  long count(Loss loss) const { return counts_[index(loss)]; }
  bool any() const;
  void merge(const LossSet& kinds);
  // Each kind of the set, with the one detail of what lost them.
  template <typename MakeDetail>
  void mergeNoted(const LossSet& kinds, MakeDetail makeDetail) {
    kinds.forEach([&](Loss loss) { addNoted(loss, makeDetail); });
  }
  // Losses kept by another ledger, counted again as this one's subject's.
  void addAll(const std::vector<LossEntry>& entries);

  // Keeps each loss with its subject (for the report); off by default, so that
  // the counts alone cost nothing more.
  void listEntries() { listing_ = true; }
  void setSubject(LossSubject subject) { subject_ = subject; }
  const std::vector<LossEntry>& entries() const { return entries_; }

 private:
  static std::size_t index(Loss loss) { return static_cast<std::size_t>(loss); }
  std::array<long, kLossKinds> counts_{};
  bool listing_ = false;
  LossSubject subject_;
  std::vector<LossEntry> entries_;
};

// Says whose losses come next while it lives, then the file's again.
class LossesOf {
 public:
  LossesOf(Losses& losses, LossSubject subject) : losses_(losses) { losses_.setSubject(subject); }
  ~LossesOf() { losses_.setSubject({}); }
  LossesOf(const LossesOf&) = delete;
  LossesOf& operator=(const LossesOf&) = delete;

 private:
  Losses& losses_;
};

}  // namespace kelbra::import
