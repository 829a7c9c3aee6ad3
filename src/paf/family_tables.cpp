/*
 * Turns the individuals and marriages files into in-memory lookup tables, reading each file once.
 * Both passes gather (key, (order, item)) pairs, with the order from dateOrder, and groupByKey
 * sorts and flattens them into the start and item arrays.
 */
#include "paf/family_tables.h"

#include <algorithm>
#include <utility>

#include "paf/packed_date.h"
#include "paf/paf_records.h"

namespace kelbra {

namespace {

// The largest 32-bit value, so it sorts after every real date.
constexpr std::uint32_t kUndated = 0xFFFFFFFF;

// Items grouped by key, in flat form: start[k] to start[k + 1] are key k's.
struct Grouped {
  std::vector<std::uint32_t> start;
  std::vector<int> items;
};

// Pairs of (key, order, item) sorted into groups of keys 0 to keys - 1.
Grouped groupByKey(std::vector<std::pair<int, std::pair<std::uint32_t, int>>>& pairs, int keys) {
  // Pairs compare by key, then order, then item, so equal dates fall back to the lower number.
  std::sort(pairs.begin(), pairs.end());
  Grouped grouped;
  grouped.start.assign(static_cast<std::size_t>(keys) + 1, 0);
  grouped.items.reserve(pairs.size());
  std::size_t at = 0;
  for (int key = 0; key < keys; ++key) {
    grouped.start[key] = static_cast<std::uint32_t>(grouped.items.size());
    // Needs every key within 0 to keys - 1: a negative one would stop at for good. With 3 keys and
    // two items under key 1, start becomes 0, 0, 2, 2.
    for (; at < pairs.size() && pairs[at].first == key; ++at) {
      grouped.items.push_back(pairs[at].second.second);
    }
  }
  grouped.start[keys] = static_cast<std::uint32_t>(grouped.items.size());
  return grouped;
}

}  // namespace

std::uint32_t dateOrder(const DateBytes& date, int lastYearShown) {
  const PackedDate decoded = decodePackedDate(date);
  if (decoded.year == 0 || decoded.year > lastYearShown) return kUndated;
  // 12 Jun 1850 gives 1850 * 512 + 6 * 32 + 12 = 947404.
  return static_cast<std::uint32_t>(decoded.year) * 512 +
         static_cast<std::uint32_t>(decoded.month) * 32 + static_cast<std::uint32_t>(decoded.day);
}

FamilyTables::FamilyTables(const PafFile& individuals, const PafFile& marriages,
                           int lastYearShown) {
  // Record 1 is the header; the max keeps an empty file from wrapping below zero.
  const int persons = static_cast<int>(std::max<std::uint64_t>(individuals.recordCount(), 1) - 1);
  const int couples = static_cast<int>(std::max<std::uint64_t>(marriages.recordCount(), 1) - 1);
  std::vector<std::pair<int, std::pair<std::uint32_t, int>>> pairs;
  for (int rin = 1; rin <= persons; ++rin) {
    const IndividualRecord person = readIndividual(individuals, rin + 1.0);
    const int parents = person.parentsMarriage();
    // Such a person is nobody's child here.
    if (parents < 1 || parents > couples) continue;
    std::uint32_t order = dateOrder(person.birthDate(), lastYearShown);
    if (order == kUndated) order = dateOrder(person.secondDate(), lastYearShown);
    pairs.push_back({parents, {order, rin}});
  }
  Grouped children = groupByKey(pairs, couples + 1);
  childStart_ = std::move(children.start);
  children_ = std::move(children.items);
  // The second pass reuses the buffer.
  pairs.clear();
  partners_.assign(static_cast<std::size_t>(couples) + 1, {0, 0});
  for (int number = 1; number <= couples; ++number) {
    const MarriageRecord marriage = readMarriage(marriages, number + 1.0);
    const std::uint32_t order = dateOrder(marriage.date(), lastYearShown);
    const int husband = marriage.husbandRin();
    const int wife = marriage.wifeRin();
    // Stored unchecked, even when a number is out of range.
    partners_[number] = {husband, wife};
    if (husband >= 1 && husband <= persons) pairs.push_back({husband, {order, number}});
    // One person named twice gets the marriage once.
    if (wife >= 1 && wife <= persons && wife != husband) pairs.push_back({wife, {order, number}});
  }
  Grouped partners = groupByKey(pairs, persons + 1);
  marriageStart_ = std::move(partners.start);
  marriages_ = std::move(partners.items);
}

}  // namespace kelbra
