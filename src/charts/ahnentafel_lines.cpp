#include "charts/ahnentafel_lines.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "paf/number_text.h"
#include "platform/byte_scan.h"

namespace kelbra {

bool AhnentafelLineCache::Lines::holds(double wanted) const {
  return held && std::bit_cast<std::uint64_t>(rin) == std::bit_cast<std::uint64_t>(wanted);
}

AhnentafelLineCache::AhnentafelLineCache(std::uint64_t persons)
    : mostSlotBits_(
          std::clamp(static_cast<int>(std::bit_width(persons)), kFirstSlotBits, kMostSlotBits)) {}

AhnentafelLineCache::Lines& AhnentafelLineCache::slotOf(double rin) {
  if (++lookups_ == kStretch) reviewSize();
  if (slots_.empty()) [[unlikely]] {
    return slotBeforeAnyMetAgain(rin);
  }
  return slots_[indexOf(rin)];
}

AhnentafelLineCache::Lines& AhnentafelLineCache::slotBeforeAnyMetAgain(double rin) {
  if (!metBefore(rin)) {
    metOnce_.held = false;
    return metOnce_;
  }
  // From here on every person has a slot, met once or again.
  slots_.resize(std::size_t{1} << slotBits_);
  met_ = {};
  return slots_[indexOf(rin)];
}

bool AhnentafelLineCache::metBefore(double rin) {
  if (!(rin >= 0 && rin < static_cast<double>(kRins))) return true;
  const auto position = static_cast<std::size_t>(rin);
  if (static_cast<double>(position) != rin) return true;
  if (met_.empty()) met_.resize(kRins);
  if (met_[position]) return true;
  met_[position] = true;
  return false;
}

// Between two lookups, so that no slot handed out is moved.
void AhnentafelLineCache::reviewSize() {
  if (misses_ * 4 > lookups_ && slotBits_ < mostSlotBits_) {
    slotBits_ = mostSlotBits_;
    slots_ = std::vector<Lines>(std::size_t{1} << slotBits_);
  }
  lookups_ = 0;
  misses_ = 0;
}

DigitText AhnentafelNumberText::of(double number) {
  if (counting_ && number == value_ + 1 && number < kCountingLimit) {
    std::size_t digit = countedSize_ - 1;
    while (counted_[digit] == '9') --digit;
    if (counted_[digit] != ' ') {
      value_ = number;
      countOnAt(digit);
      return {{counted_.data(), countedSize_}};
    }
  }
  startFrom(number);
  if (!counting_) return {text_};
  storeCounted(text_);
  return {{counted_.data(), countedSize_}};
}

// The digit goes up by one and the nines after it become noughts, all in one store.
void AhnentafelNumberText::countOnAt(std::size_t digit) {
  byte_scan::countOnAt(counted_.data(), digit, countedSize_);
}

// A number that does not follow the last one, or whose last digit carries.
void AhnentafelNumberText::startFrom(double number) {
  value_ = number;
  counting_ = number >= 0 && number < kCountingLimit && number == std::floor(number);
  text_.clear();
  appendNumberText(text_, number);
}

void AhnentafelNumberText::storeCounted(std::string_view text) {
  std::array<char, kCountedWidth> whole{};
  std::copy(text.begin(), text.end(), whole.begin());
  countedSize_ = text.size();
  std::memcpy(counted_.data(), whole.data(), kCountedWidth);
}

}  // namespace kelbra
