#pragma once

#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <span>

#include "index/index_builder.h"

namespace kelbra {

// The descent index build as IndexBuilder makes it, byte for byte, with the same
// screen and the same failures at the same steps, in a fraction of the time
// (bench/index_session_bench): each pass is read a block at a time, each person's
// parents are looked up once and kept in a table by RIN, and the records are
// encoded straight into the index file's buffer; once the build has filled one,
// the full buffers go to disk on a thread of its own while the next ones fill. A
// write that fails there is reported as the plain build reports it: at the step
// and with the screen of the record that filled that buffer. What the table cannot answer
// (a RIN that is not a whole number from 1 to 65535, a parents' marriage that is
// no record number) and the record at the generation limit take IndexBuilder's
// own step, so every failure happens where it happens there.
class FastIndexBuilder : public IndexBuilder {
 public:
  FastIndexBuilder(Session& session, Database& database, const BuildRequest& request);

 private:
  // The records a person's expansion writes: the father's and the mother's RIN
  // as the index stores them (0: none), once looked up.
  struct Parents {
    enum class State : std::uint8_t { Unknown, Known, ByRule };
    float father = 0;
    float mother = 0;
    State state = State::Unknown;  // all bytes 0: unknown
  };

  static constexpr Parents kByRule{0, 0, Parents::State::ByRule};

  bool runPass() override;
  bool expandRecords(std::span<const std::uint8_t> records, std::uint64_t first);
  bool expandByRule(const IndexEntry& entry, std::uint64_t position);
  const Parents& parentsOf(Parents* table, float rin) const;
  void lookUp(std::uint32_t rin, Parents& parents) const;

  // The free part of the index file's buffer, as the records written into it fill
  // it; `location` is the write step of the last record written.
  struct Room {
    std::uint8_t* begin;
    std::uint8_t* out;
    std::uint8_t* end;
    int location;

    void put(int step, double number, float rin) {
      std::memcpy(out, &number, 8);
      std::memcpy(out + 8, &rin, 4);
      out += IndexFile::kRecordLength;
      location = step;
    }
  };
  Room openRoom();
  void closeRoom(Room room);
  Room sendFullRoom(Room room, std::uint64_t position);
  // The spinner as the records up to `position` have turned it.
  void spinUpTo(std::uint64_t position);

  // Waits for the buffers going to disk; a write that failed is reported as at
  // the moment its buffer was sent.
  void settleWrites();
  void showWhereTheFailedBufferWasSent();
  // The write step and the spinner at the moment each buffer under way was sent,
  // by the buffer's number.
  struct Sending {
    int location = 0;
    std::size_t spinnerPosition = 0;
  };
  std::array<Sending, BackgroundWriter::kMostBlocks> sent_{};

  // By RIN, 0 to 65535: zero pages from the system, so that a small family's
  // build touches only the few it uses (bench/small_tree_bench).
  struct Free {
    void operator()(void* memory) const { std::free(memory); }
  };
  std::unique_ptr<Parents[], Free> parents_;
  std::unique_ptr<std::uint8_t[]> scratch_;  // pending records being expanded
  std::uint64_t spunUpTo_ = 0;               // the spinner stands as after this record
};

}  // namespace kelbra
