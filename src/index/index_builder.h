#pragma once

#include <cstdint>
#include <string_view>

#include "index/descent_index_build.h"
#include "index/index_entry.h"

namespace kelbra {

// The location numbers of the build's three write steps: a failure to write
// reports the step that wrote the record that did not fit.
inline constexpr int kSeedWrite = 1080;
inline constexpr int kFatherWrite = 1212;
inline constexpr int kMotherWrite = 1280;

// The descent index build by its rules, one record at a time: the base individual
// as record 1, then pass by pass the parents of every record the previous pass
// wrote, read back from the file, which is the queue. FastIndexBuilder runs the
// passes faster and must give the same bytes; it takes the steps here for
// whatever it does not do itself.
class IndexBuilder {
 public:
  IndexBuilder(Session& session, Database& database, const BuildRequest& request);
  virtual ~IndexBuilder() = default;
  IndexBuilder(const IndexBuilder&) = delete;
  IndexBuilder& operator=(const IndexBuilder&) = delete;

  void run();

 protected:
  enum class Expansion { Done, BuildEnds };

  // Expands the records first_ to last_; false when an expansion ended the build.
  virtual bool runPass();
  Expansion expand(const IndexEntry& entry);
  void writeRecord(int location, double number, double rin);
  void turnSpinner();
  // As `turns` turns one after the other leave it: only the last is drawn.
  void turnSpinnerBy(std::uint64_t turns);
  // Draws the spinner again as it stood when its position was `position`.
  void showSpinnerAsAt(std::size_t position);

  Session& session_;
  IndexFile& index_;
  const PafFile& individuals_;
  const PafFile& marriages_;
  const double numberLimit_;  // 2 raised to the generation limit
  std::uint64_t writePosition_ = 1;
  std::uint64_t first_ = 1;  // the records the current pass expands
  std::uint64_t last_ = 1;
  std::size_t spinnerPosition_ = 0;
  int lastWriteLocation_ = kSeedWrite;

 private:
  void showProgressScreen();
  void refuseAnIndexThatCannotFit();
  void writeSeed();
  bool startNextPass();
  void finish();

  Database& database_;
  const double baseRin_;
  const bool allGenerations_;
};

}  // namespace kelbra
