#include "index/fast_index_builder.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "paf/paf_records.h"
#include "platform/failure.h"

namespace kelbra {

namespace {

constexpr std::uint64_t kRecordLength = IndexFile::kRecordLength;
constexpr std::size_t kScratchRecords = 8192;
constexpr std::uint32_t kRinsHeld = 65536;

}  // namespace

FastIndexBuilder::FastIndexBuilder(Session& session, Database& database,
                                   const BuildRequest& request)
    : IndexBuilder(session, database, request),
      parents_(static_cast<Parents*>(std::calloc(kRinsHeld, sizeof(Parents)))),
      scratch_(std::make_unique_for_overwrite<std::uint8_t[]>(kScratchRecords * kRecordLength)) {
  if (!parents_) throw std::bad_alloc();
}

bool FastIndexBuilder::runPass() {
  for (std::uint64_t position = first_; position <= last_;) {
    // A read that fails finds the screen as the records before it left it.
    spinUpTo(position - 1);
    session_.at(1100);
    std::span<const std::uint8_t> block;
    try {
      block = index_.recordsFrom(position, {scratch_.get(), kScratchRecords * kRecordLength});
    } catch (const Failure&) {
      // A buffer that failed behind failed before this read.
      if (index_.writeBehindFailed()) showWhereTheFailedBufferWasSent();
      settleWrites();
      throw;
    }
    const std::uint64_t count = std::min(block.size() / kRecordLength, last_ - position + 1);
    if (count == 0) {
      settleWrites();
      if (!expandByRule(readIndexEntry(index_, static_cast<double>(position)), position)) {
        return false;
      }
      ++position;
      continue;
    }
    if (!expandRecords(block.first(count * kRecordLength), position)) {
      settleWrites();
      return false;
    }
    position += count;
  }
  spinUpTo(last_);
  settleWrites();
  return true;
}

// Expands the records of a block, the first at `first`; false when one ended the
// build. The loop keeps the room it writes in to itself: millions of records pass.
bool FastIndexBuilder::expandRecords(std::span<const std::uint8_t> records, std::uint64_t first) {
  const std::uint64_t count = records.size() / kRecordLength;
  Room room = openRoom();
  if (room.out == room.end) {
    for (std::uint64_t k = 0; k < count; ++k) {
      if (!expandByRule(decodeIndexEntryAt(records, k), first + k)) return false;
    }
    return true;
  }
  // Held here, where the stores of the records cannot be taken to change them.
  const double numberLimit = numberLimit_;
  Parents* const table = parents_.get();
  for (std::uint64_t k = 0; k < count; ++k) {
    // The RIN as stored, a single: a double conversion would stand in the way of
    // the table lookup.
    double number = 0;
    float rin = 0;
    std::memcpy(&number, records.data() + k * kRecordLength, 8);
    std::memcpy(&rin, records.data() + k * kRecordLength + 8, 4);
    const Parents& parents = numberLimit <= number ? kByRule : parentsOf(table, rin);
    if (parents.state != Parents::State::Known) [[unlikely]] {
      closeRoom(room);
      spinUpTo(first + k - 1);
      settleWrites();
      if (!expandByRule(decodeIndexEntryAt(records, k), first + k)) return false;
      room = openRoom();
      continue;
    }
    const double fatherNumber = 2 * number;
    if (parents.father != 0) {
      room.put(kFatherWrite, fatherNumber, parents.father);
      if (room.out == room.end) [[unlikely]]
        room = sendFullRoom(room, first + k);
    }
    if (parents.mother != 0) {
      room.put(kMotherWrite, fatherNumber + 1, parents.mother);
      if (room.out == room.end) [[unlikely]]
        room = sendFullRoom(room, first + k);
    }
  }
  closeRoom(room);
  return true;
}

// IndexBuilder's own step for one record, and the spinner's turn after it.
bool FastIndexBuilder::expandByRule(const IndexEntry& entry, std::uint64_t position) {
  if (expand(entry) == Expansion::BuildEnds) return false;
  if (position % 10 == 0) turnSpinner();
  spunUpTo_ = position;
  return true;
}

const FastIndexBuilder::Parents& FastIndexBuilder::parentsOf(Parents* table, float rin) const {
  if (!(rin >= 1 && rin < static_cast<float>(kRinsHeld))) return kByRule;
  const auto whole = static_cast<std::uint32_t>(rin);
  if (static_cast<float>(whole) != rin) return kByRule;
  Parents& parents = table[whole];
  if (parents.state == Parents::State::Unknown) [[unlikely]]
    lookUp(whole, parents);
  return parents;
}

// As IndexBuilder::expand reads them; a parents' marriage below 0 names no record,
// and the rule's step fails there.
void FastIndexBuilder::lookUp(std::uint32_t rin, Parents& parents) const {
  const int marriage = parentsMarriageIn(individuals_, rin + 1.0);
  if (marriage < 0) {
    parents.state = Parents::State::ByRule;
    return;
  }
  const Couple couple = marriage == 0 ? Couple{} : coupleIn(marriages_, marriage + 1.0);
  parents.father = static_cast<float>(couple.husbandRin);
  parents.mother = static_cast<float>(couple.wifeRin);
  parents.state = Parents::State::Known;
}

FastIndexBuilder::Room FastIndexBuilder::openRoom() {
  const std::span<std::uint8_t> room = index_.appendRoom();
  return {room.data(), room.data(), room.data() + room.size(), lastWriteLocation_};
}

// The records of the room count as written, as IndexBuilder::writeRecord leaves
// them; a room they fill goes to disk.
void FastIndexBuilder::closeRoom(Room room) {
  const auto records = static_cast<std::size_t>(room.out - room.begin) / kRecordLength;
  writePosition_ += records;
  lastWriteLocation_ = room.location;
  index_.appended(records);
}

// The room's last record, written while the record at `position` is expanded,
// filled the buffer: it goes to disk, and a disk that refuses it fails at that
// record's write step, with the screen as the records before left it.
FastIndexBuilder::Room FastIndexBuilder::sendFullRoom(Room room, std::uint64_t position) {
  spinUpTo(position - 1);
  session_.at(room.location);
  // A small index never fills a buffer, and starts no thread.
  index_.writeFullBuffersBehind();
  const Sending now{room.location, spinnerPosition_};
  try {
    closeRoom(room);
  } catch (const Failure&) {
    // A buffer sent before this one failed.
    if (index_.writeBehindFailed()) showWhereTheFailedBufferWasSent();
    throw;
  }
  sent_[(index_.buffersSentBehind() - 1) % sent_.size()] = now;
  return openRoom();
}

void FastIndexBuilder::settleWrites() {
  try {
    index_.waitForWrites();
  } catch (const Failure&) {
    showWhereTheFailedBufferWasSent();
    throw;
  }
}

// The step that wrote the failed buffer's last record, and the spinner as it
// stood then: a buffer fills after thousands of records, so the spinner has turned.
void FastIndexBuilder::showWhereTheFailedBufferWasSent() {
  const Sending& sent = sent_[index_.failedBuffer() % sent_.size()];
  session_.at(sent.location);
  showSpinnerAsAt(sent.spinnerPosition);
}

void FastIndexBuilder::spinUpTo(std::uint64_t position) {
  if (position <= spunUpTo_) return;
  turnSpinnerBy(position / 10 - spunUpTo_ / 10);
  spunUpTo_ = position;
}

}  // namespace kelbra
