#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "platform/record_file.h"

namespace kelbra {

// One person of an ancestry: how far up and by how many lines, and the way down
// a shortest line, which is enough to rebuild that line and its Ahnentafel number.
struct Ancestor {
  std::uint64_t lines = 0;  // lines of descent to the person within the generations walked
  int rin = 0;
  // RINs of parents are 16-bit numbers made unsigned: the child on a line is one.
  std::uint16_t child = 0;   // the next one down on a shortest line; 0 for the person
  std::uint16_t father = 0;  // when expanded; 0 none
  std::uint16_t mother = 0;
  std::int16_t parentsMarriage = 0;  // of this person, when expanded; 0 none
  std::uint8_t distance = 0;  // generations above the person on a shortest line; 0 the person
  bool asMother = false;      // the wife of the child's parents' marriage (2n + 1)
  bool expanded = false;      // parents read: below the last generation walked
};
static_assert(sizeof(Ancestor) <= 24, "an ancestry holds up to 65,536 of them");

// The ancestry of one person as the index build walks it, through the parents'
// marriages and every line counted, but held as one entry per distinct person:
// a pedigree that collapses into millions of lines costs no more than its persons
// (bench/relationship_chart_bench).
class Ancestry {
 public:
  // Generations counted as the index build counts them: the person's own is the first.
  static constexpr int kMostGenerations = 53;

  // The person and every ancestor found, nearest first. Held in blocks: a large
  // ancestry grows without a copy of all that it holds.
  const std::deque<Ancestor>& ancestors() const { return ancestors_; }
  const Ancestor& person() const { return ancestors_.front(); }
  // Null when the RIN is not in this ancestry.
  const Ancestor* find(int rin) const;
  // The Ahnentafel number of an ancestor along its shortest line; 1 the person.
  std::uint64_t ahnentafelNumber(const Ancestor& ancestor) const;
  // The shortest line from the ancestor down to the person, both included.
  std::vector<int> lineDown(const Ancestor& ancestor) const;

 private:
  friend Ancestry walkAncestry(const PafFile&, const PafFile&, int, int);
  Ancestor& add(int rin);
  Ancestor* findMutable(int rin);

  std::deque<Ancestor> ancestors_;
  std::vector<std::uint32_t> slotOf_;  // by RIN: 1 + the position in ancestors_, 0 none
};

// Walks the ancestry of the person of RIN rin up to `generations` generations
// (the person's own included, at most kMostGenerations). A person whose record
// lies beyond the file has no parents; a damaged parents' marriage number fails
// as its read does (kBadRecordNumber).
Ancestry walkAncestry(const PafFile& individuals, const PafFile& marriages, int rin,
                      int generations = Ancestry::kMostGenerations);

}  // namespace kelbra
