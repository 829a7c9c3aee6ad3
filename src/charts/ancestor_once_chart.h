#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "charts/chart_outcome.h"
#include "charts/chart_output.h"
#include "paf/database.h"
#include "platform/session.h"

namespace kelbra {

// The Ahnentafel chart with each ancestor once, from the main menu's O: the walk,
// numbers, headers, person lines and pages of the Ahnentafel chart, but a person
// met again under a higher number gets one line that refers to the first, and the
// ancestors above that number are left out, having been printed under the first.
// Each header is followed by the generation's counts and implex; the chart ends
// with the totals of the index. Written to AHNONCE.TXT when the disk is chosen.
ChartOutcome runAncestorOnceChart(Session& session, Database& database, ChartOutput& output);

// The numbers of one generation that stand above an entry referred to an earlier
// one, held as runs of numbers: at most one run for each such entry, however many
// millions of numbers they cover (bench/collapse_charts_bench).
class LeftOutBranches {
 public:
  // The numbers of the next generation: the runs of this one doubled, and the
  // parents of the entries referred this generation.
  void beginGeneration();
  // The entry of this number is referred to its first number; its parents are
  // left out. Numbers come in increasing order within a generation.
  void referTo(std::uint64_t number) { referred_.push_back(number); }
  bool leavesOut(std::uint64_t number);

 private:
  using Run = std::pair<std::uint64_t, std::uint64_t>;  // first and last number
  std::vector<Run> runs_;
  std::vector<Run> next_;
  std::vector<std::uint64_t> referred_;
  std::size_t cursor_ = 0;
  std::uint64_t lastAsked_ = 0;
};

}  // namespace kelbra
