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
          std::clamp(static_cast<int>(std::bit_width(persons)), kFirstSlotBits, kMostSlotBits)),
      slots_(std::size_t{1} << slotBits_) {}

AhnentafelLineCache::Lines& AhnentafelLineCache::slotOf(double rin) {
  if (++lookups_ == kStretch) reviewSize();
  return slots_[indexOf(rin)];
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
