#pragma once

// The byte kernels: the loops over a line's bytes or a row's cells that every
// chart line runs through. Each kernel is written twice: plainly, a byte or a
// cell at a time, in byte_scan::plain, and for speed in byte_scan::vector (SSE2,
// or eight bytes in a 64-bit word). The names in byte_scan itself are the ones
// the program calls; they take the vector form unless the build asks for the
// plain twins alone (KELBRA_SCALAR_ONLY), so that the suite can run them as the
// program. tests/platform/byte_scan_test.cpp holds each pair equal. Inline here:
// each call site is in a chart line's inner loop.

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#if defined(__SSE2__)
#define KELBRA_BYTE_SCAN_VECTOR 1
#endif

namespace kelbra::byte_scan {

static_assert(std::endian::native == std::endian::little);

// asciiShownLength of a text with a byte from 128 up.
inline constexpr std::size_t kNotAscii = static_cast<std::size_t>(-1);

namespace plain {

[[gnu::always_inline]] inline bool isPrintableAscii(unsigned char byte) {
  return byte >= 0x20 && byte < 0x7F;
}

[[gnu::always_inline]] inline bool isControlByte(unsigned char byte) {
  return byte < 0x20 || byte == 0x7F;
}

// Every byte from the blank to the tilde.
inline bool isPrintableAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return isPrintableAscii(static_cast<unsigned char>(c)); });
}

// Some byte below the blank, or 127.
inline bool hasControlByte(std::string_view text) {
  return std::any_of(text.begin(), text.end(),
                     [](char c) { return isControlByte(static_cast<unsigned char>(c)); });
}

// The length of the text up to its last byte above the blank, when every byte is
// below 128; kNotAscii otherwise.
inline std::size_t asciiShownLength(std::string_view text) {
  std::size_t shown = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte >= 0x80) return kNotAscii;
    if (byte > ' ') shown = i + 1;
  }
  return shown;
}

// The position of the first byte from 128 up at or after from (at most the
// size); the size when there is none.
inline std::size_t nextHighByte(std::string_view text, std::size_t from) {
  while (from < text.size() && static_cast<unsigned char>(text[from]) < 0x80) ++from;
  return from;
}

// The position of the first CR or LF at or after from (at most the size); the
// size when there is none: where a line of a text file ends.
inline std::size_t nextLineEnd(std::string_view text, std::size_t from) {
  while (from < text.size() && text[from] != '\n' && text[from] != '\r') ++from;
  return from;
}

// Each byte as a little-endian 32-bit word at out, or-ed with high (whose low
// byte is zero): a character and its look, as the screen's cells hold them.
inline void widenToWords(void* out, std::string_view bytes, std::uint32_t high) {
  auto* words = static_cast<unsigned char*>(out);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const std::uint32_t word = static_cast<unsigned char>(bytes[i]) | high;
    std::memcpy(words + i * sizeof word, &word, sizeof word);
  }
}

// count copies of the 32-bit word at out.
inline void fillWords(void* out, std::size_t count, std::uint32_t word) {
  auto* words = static_cast<unsigned char*>(out);
  for (std::size_t i = 0; i < count; ++i) std::memcpy(words + i * sizeof word, &word, sizeof word);
}

// How many of the count 32-bit words at in are left when the run of copies of
// word at their end is taken off.
inline std::size_t lengthBeforeTrailing(const void* in, std::size_t count, std::uint32_t word) {
  const auto* words = static_cast<const unsigned char*>(in);
  for (; count > 0; --count) {
    std::uint32_t last;
    std::memcpy(&last, words + (count - 1) * sizeof last, sizeof last);
    if (last != word) break;
  }
  return count;
}

// The low bytes of the first count 32-bit words at in, as far as they are
// printable ASCII, written at out; tells how many. The bytes at out beyond them,
// up to count, may be written too.
inline std::size_t narrowPrintableAscii(char* out, const void* in, std::size_t count) {
  const auto* words = static_cast<const unsigned char*>(in);
  std::size_t i = 0;
  for (; i < count && isPrintableAscii(words[i * 4]); ++i) out[i] = static_cast<char>(words[i * 4]);
  return i;
}

// A counted number text of size bytes, in a piece of 16 at text, counted on by one
// at digit: that digit goes up by one, and the nines after it become noughts.
inline void countOnAt(char* text, std::size_t digit, std::size_t size) {
  ++text[digit];
  for (std::size_t nine = digit + 1; nine < size; ++nine) text[nine] = '0';
}

inline void copyShort(void* to, const void* from, std::size_t size) {
  if (size > 0) std::memcpy(to, from, size);
}

}  // namespace plain

namespace vector {

namespace detail {
// The first and the last sizeof(Piece) bytes, which overlap for a size below twice that.
template <typename Piece>
[[gnu::always_inline]] inline void copyTwoPieces(unsigned char* out, const unsigned char* in,
                                                 std::size_t size) {
  Piece first;
  Piece last;
  std::memcpy(&first, in, sizeof first);
  std::memcpy(&last, in + size - sizeof last, sizeof last);
  std::memcpy(out, &first, sizeof first);
  std::memcpy(out + size - sizeof last, &last, sizeof last);
}
struct Sixteen {
  std::uint64_t low, high;
};
}  // namespace detail

// A few dozen bytes (a chart line's pieces) in two overlapping pieces of a fixed
// size, without a call for each: a long chart copies millions
// (bench/ahnentafel_chart_bench, bench/index_build_bench).
[[gnu::always_inline]] inline void copyShort(void* to, const void* from, std::size_t size) {
  auto* out = static_cast<unsigned char*>(to);
  const auto* in = static_cast<const unsigned char*>(from);
  if (size > 32) {
    // Sixteen at a time, the last sixteen overlapping those before: for a row of
    // 80 this beats the string instruction the compiler would choose.
    for (std::size_t at = 0; at + 16 < size; at += 16) {
      detail::Sixteen piece;
      std::memcpy(&piece, in + at, sizeof piece);
      std::memcpy(out + at, &piece, sizeof piece);
    }
    detail::Sixteen last;
    std::memcpy(&last, in + size - sizeof last, sizeof last);
    std::memcpy(out + size - sizeof last, &last, sizeof last);
  } else if (size >= 16) {
    detail::copyTwoPieces<detail::Sixteen>(out, in, size);
  } else if (size >= 8) {
    detail::copyTwoPieces<std::uint64_t>(out, in, size);
  } else if (size >= 4) {
    detail::copyTwoPieces<std::uint32_t>(out, in, size);
  } else {
    for (std::size_t i = 0; i < size; ++i) out[i] = in[i];
  }
}

// Eight bytes at a time in a 64-bit word: the SSE2 form's texts below sixteen bytes.
inline bool hasControlByteByWords(std::string_view text) {
  constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
  constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;
  const auto hasByteBelow = [](std::uint64_t word, std::uint64_t n) {
    return ((word - kOnes * n) & ~word & kHighBits) != 0;
  };
  std::size_t i = 0;
  for (; i + 8 <= text.size(); i += 8) {
    std::uint64_t word = 0;
    std::memcpy(&word, text.data() + i, 8);
    if (hasByteBelow(word, 32) || hasByteBelow(word ^ (kOnes * 127), 1)) return true;
  }
  return plain::hasControlByte(text.substr(i));
}

#if !defined(KELBRA_BYTE_SCAN_VECTOR)
inline bool hasControlByte(std::string_view text) {
  return hasControlByteByWords(text);
}
#endif

// Eight bytes at a time past plain ASCII, most of an imported file.
inline std::size_t nextHighByte(std::string_view text, std::size_t from) {
  while (from + 8 <= text.size()) {
    std::uint64_t word;
    std::memcpy(&word, text.data() + from, 8);
    if (word & 0x8080808080808080ULL) break;
    from += 8;
  }
  return plain::nextHighByte(text, from);
}

// Eight bytes at a time: a byte of a word equal to CR or LF is a zero byte of
// the word xor-ed with that byte in every place, and the lowest bit of
// (x - 0x01...) & ~x & 0x80... marks the first zero byte of x exactly. The
// last bytes of the SSE2 form, after its steps of sixteen.
inline std::size_t nextLineEndByWords(std::string_view text, std::size_t from) {
  constexpr std::uint64_t kOnes = 0x0101010101010101ULL, kHighs = 0x8080808080808080ULL;
  const auto zeroBytes = [](std::uint64_t x) { return (x - kOnes) & ~x & kHighs; };
  while (from + 8 <= text.size()) {
    std::uint64_t word;
    std::memcpy(&word, text.data() + from, 8);
    const std::uint64_t ends = zeroBytes(word ^ (kOnes * '\n')) | zeroBytes(word ^ (kOnes * '\r'));
    if (ends != 0) return from + static_cast<std::size_t>(std::countr_zero(ends)) / 8;
    from += 8;
  }
  return plain::nextLineEnd(text, from);
}

// Eight words at a time, four 64-bit words compared at once: most of a chart
// row is the blank cells of a fresh row.
inline std::size_t lengthBeforeTrailing(const void* in, std::size_t count, std::uint32_t word) {
  const auto* words = static_cast<const unsigned char*>(in);
  const std::uint64_t pair = std::uint64_t{word} << 32 | word;
  while (count >= 8) {
    std::uint64_t eight[4];
    std::memcpy(eight, words + (count - 8) * 4, sizeof eight);
    if (((eight[0] ^ pair) | (eight[1] ^ pair) | (eight[2] ^ pair) | (eight[3] ^ pair)) != 0) {
      break;
    }
    count -= 8;
  }
  return plain::lengthBeforeTrailing(in, count, word);
}

#if defined(KELBRA_BYTE_SCAN_VECTOR)

namespace detail {
[[gnu::always_inline]] inline __m128i loadSixteen(const void* from) {
  return _mm_loadu_si128(static_cast<const __m128i*>(from));
}

// A bit for each of sixteen bytes that is not printable ASCII.
[[gnu::always_inline]] inline unsigned notPrintableAscii(__m128i bytes) {
  // Signed, the bytes from 128 up are below the blank too.
  const __m128i control = _mm_or_si128(_mm_cmplt_epi8(bytes, _mm_set1_epi8(' ')),
                                       _mm_cmpeq_epi8(bytes, _mm_set1_epi8(0x7F)));
  return static_cast<unsigned>(_mm_movemask_epi8(control));
}

// The low bytes of sixteen 32-bit words.
[[gnu::always_inline]] inline __m128i lowBytesOfSixteen(const unsigned char* words) {
  const __m128i lowByte = _mm_set1_epi32(0xFF);
  const auto four = [&](int k) { return _mm_and_si128(loadSixteen(words + 16 * k), lowByte); };
  return _mm_packus_epi16(_mm_packs_epi32(four(0), four(1)), _mm_packs_epi32(four(2), four(3)));
}

// 32 bytes, those from `from` up to `to` of the value, the others zero.
constexpr std::array<std::uint8_t, 32> byteRun(std::uint8_t value, std::size_t from,
                                               std::size_t to) {
  std::array<std::uint8_t, 32> bytes{};
  for (std::size_t i = from; i < to; ++i) bytes[i] = value;
  return bytes;
}
}  // namespace detail

// Sixteen at a time, the last sixteen overlapping those before: every line of a
// chart file, and every text the Ahnentafel chart keeps, passes here.
inline bool hasControlByte(std::string_view text) {
  if (text.size() < 16) return hasControlByteByWords(text);
  const auto control = [](__m128i bytes) {
    // Unsigned: a byte is at most 31 when the smaller of it and 31 is itself.
    const __m128i low = _mm_cmpeq_epi8(_mm_min_epu8(bytes, _mm_set1_epi8(0x1F)), bytes);
    return _mm_movemask_epi8(_mm_or_si128(low, _mm_cmpeq_epi8(bytes, _mm_set1_epi8(0x7F)))) != 0;
  };
  std::size_t i = 0;
  for (; i + 16 <= text.size(); i += 16) {
    if (control(detail::loadSixteen(text.data() + i))) return true;
  }
  return i != text.size() && control(detail::loadSixteen(text.data() + text.size() - 16));
}

// Sixteen at a time, CR and LF compared at once; the rest a word at a time.
inline std::size_t nextLineEnd(std::string_view text, std::size_t from) {
  const __m128i lineFeed = _mm_set1_epi8('\n'), carriageReturn = _mm_set1_epi8('\r');
  while (from + 16 <= text.size()) {
    const __m128i bytes = detail::loadSixteen(text.data() + from);
    const auto ends = static_cast<unsigned>(_mm_movemask_epi8(
        _mm_or_si128(_mm_cmpeq_epi8(bytes, lineFeed), _mm_cmpeq_epi8(bytes, carriageReturn))));
    if (ends != 0) return from + static_cast<std::size_t>(std::countr_zero(ends));
    from += 16;
  }
  return nextLineEndByWords(text, from);
}

// Sixteen at a time, the last sixteen overlapping those before.
inline bool isPrintableAscii(std::string_view text) {
  if (text.size() < 16) return plain::isPrintableAscii(text);
  std::size_t i = 0;
  for (; i + 16 <= text.size(); i += 16) {
    if (detail::notPrintableAscii(detail::loadSixteen(text.data() + i)) != 0) return false;
  }
  return i == text.size() ||
         detail::notPrintableAscii(detail::loadSixteen(text.data() + text.size() - 16)) == 0;
}

// Sixteen at a time, the fillers (blanks and controls) found in one step; the
// last sixteen overlap those before. Every piece of every chart entry comes here.
inline std::size_t asciiShownLength(std::string_view text) {
  if (text.size() < 16) return plain::asciiShownLength(text);
  // Of sixteen bytes from `from`: a bit for each above the blank, or none but
  // bit 16 when one is from 128 up.
  const auto aboveBlank = [&](std::size_t from) {
    const __m128i bytes = detail::loadSixteen(text.data() + from);
    if (_mm_movemask_epi8(bytes) != 0) return 1u << 16;
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpgt_epi8(bytes, _mm_set1_epi8(' '))));
  };
  const auto endOf = [](std::size_t from, unsigned above) {
    return from + 32 - static_cast<std::size_t>(std::countl_zero(above));
  };
  // A name piece is sixteen bytes after its first: one look.
  if (text.size() == 16) {
    const unsigned above = aboveBlank(0);
    if (above >> 16 != 0) return kNotAscii;
    return above == 0 ? 0 : endOf(0, above);
  }
  std::size_t shown = 0;
  const auto look = [&](std::size_t from) {
    const unsigned above = aboveBlank(from);
    if (above >> 16 != 0) return false;
    if (above != 0) shown = std::max(shown, endOf(from, above));
    return true;
  };
  std::size_t i = 0;
  for (; i + 16 <= text.size(); i += 16) {
    if (!look(i)) return kNotAscii;
  }
  if (i < text.size() && !look(text.size() - 16)) return kNotAscii;
  return shown;
}

// Sixteen characters widened to sixteen words in four stores.
inline void widenToWords(void* out, std::string_view bytes, std::uint32_t high) {
  auto* words = static_cast<unsigned char*>(out);
  const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
  const __m128i zero = _mm_setzero_si128();
  const __m128i highs = _mm_set1_epi32(static_cast<int>(high));
  const auto widenSixteen = [&](std::size_t from) {
    const __m128i chars = detail::loadSixteen(in + from);
    const __m128i low = _mm_unpacklo_epi8(chars, zero);
    const __m128i high8 = _mm_unpackhi_epi8(chars, zero);
    auto* to = reinterpret_cast<__m128i*>(words + from * 4);
    _mm_storeu_si128(to, _mm_or_si128(_mm_unpacklo_epi16(low, zero), highs));
    _mm_storeu_si128(to + 1, _mm_or_si128(_mm_unpackhi_epi16(low, zero), highs));
    _mm_storeu_si128(to + 2, _mm_or_si128(_mm_unpacklo_epi16(high8, zero), highs));
    _mm_storeu_si128(to + 3, _mm_or_si128(_mm_unpackhi_epi16(high8, zero), highs));
  };
  std::size_t i = 0;
  for (; i + 16 <= bytes.size(); i += 16) widenSixteen(i);
  if (i == bytes.size()) return;
  // The last few as the end of sixteen, overlapping words just written the same way.
  if (bytes.size() >= 16) return widenSixteen(bytes.size() - 16);
  plain::widenToWords(words + i * 4, bytes.substr(i), high);
}

// Four words a store, the last four overlapping those before.
inline void fillWords(void* out, std::size_t count, std::uint32_t word) {
  if (count < 4) return plain::fillWords(out, count, word);
  auto* words = static_cast<unsigned char*>(out);
  const __m128i four = _mm_set1_epi32(static_cast<int>(word));
  std::size_t i = 0;
  for (; i + 4 <= count; i += 4) _mm_storeu_si128(reinterpret_cast<__m128i*>(words + i * 4), four);
  if (i < count) _mm_storeu_si128(reinterpret_cast<__m128i*>(words + (count - 4) * 4), four);
}

// Sixteen cells at a time, their characters packed and stored before they are
// looked at; the last sixteen overlap those before.
inline std::size_t narrowPrintableAscii(char* out, const void* in, std::size_t count) {
  if (count < 16) return plain::narrowPrintableAscii(out, in, count);
  const auto* words = static_cast<const unsigned char*>(in);
  std::size_t i = 0;
  for (; i + 16 <= count; i += 16) {
    const __m128i chars = detail::lowBytesOfSixteen(words + i * 4);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), chars);
    if (const unsigned bad = detail::notPrintableAscii(chars)) {
      return i + static_cast<std::size_t>(std::countr_zero(bad));
    }
  }
  if (i == count) return count;
  const std::size_t from = count - 16;
  const __m128i chars = detail::lowBytesOfSixteen(words + from * 4);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out + from), chars);
  // The bytes before i are known to be printable.
  const unsigned bad = detail::notPrintableAscii(chars) >> (i - from);
  return bad == 0 ? count : i + static_cast<std::size_t>(std::countr_zero(bad));
}

// The digit goes up by one and the nines after it become noughts, all in one
// 16-byte store: the line copies that read the text right after are not held up,
// as they would be by stores of single digits.
inline void countOnAt(char* text, std::size_t digit, std::size_t size) {
  // Sixteen bytes from kOneAt + 15 - digit hold a one at the digit; from
  // kNineAfter + 15 - digit, a nine at each position after it; and from
  // kWithin + 16 - size, all ones within the text.
  static constexpr auto kOneAt = detail::byteRun(1, 15, 16);
  static constexpr auto kNineAfter = detail::byteRun(9, 16, 32);
  static constexpr auto kWithin = detail::byteRun(0xFF, 0, 16);
  const __m128i counted = detail::loadSixteen(text);
  const __m128i nines = _mm_and_si128(detail::loadSixteen(kNineAfter.data() + 15 - digit),
                                      detail::loadSixteen(kWithin.data() + 16 - size));
  const __m128i next =
      _mm_sub_epi8(_mm_add_epi8(counted, detail::loadSixteen(kOneAt.data() + 15 - digit)), nines);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(text), next);
}

#endif  // KELBRA_BYTE_SCAN_VECTOR

}  // namespace vector

#if defined(KELBRA_BYTE_SCAN_VECTOR) && !defined(KELBRA_SCALAR_ONLY)
namespace chosen = vector;
#else
namespace chosen = plain;
#endif

// The forms the program runs; see the twins above for what each does.
[[gnu::always_inline]] inline bool isPrintableAscii(std::string_view text) {
  return chosen::isPrintableAscii(text);
}
[[gnu::always_inline]] inline bool hasControlByte(std::string_view text) {
  return chosen::hasControlByte(text);
}
[[gnu::always_inline]] inline std::size_t nextHighByte(std::string_view text, std::size_t from) {
  return chosen::nextHighByte(text, from);
}
[[gnu::always_inline]] inline std::size_t nextLineEnd(std::string_view text, std::size_t from) {
  return chosen::nextLineEnd(text, from);
}
[[gnu::always_inline]] inline std::size_t asciiShownLength(std::string_view text) {
  return chosen::asciiShownLength(text);
}
[[gnu::always_inline]] inline void widenToWords(void* out, std::string_view bytes,
                                                std::uint32_t high) {
  chosen::widenToWords(out, bytes, high);
}
[[gnu::always_inline]] inline void fillWords(void* out, std::size_t count, std::uint32_t word) {
  chosen::fillWords(out, count, word);
}
[[gnu::always_inline]] inline std::size_t lengthBeforeTrailing(const void* in, std::size_t count,
                                                               std::uint32_t word) {
  return chosen::lengthBeforeTrailing(in, count, word);
}
[[gnu::always_inline]] inline std::size_t narrowPrintableAscii(char* out, const void* in,
                                                               std::size_t count) {
  return chosen::narrowPrintableAscii(out, in, count);
}
[[gnu::always_inline]] inline void countOnAt(char* text, std::size_t digit, std::size_t size) {
  chosen::countOnAt(text, digit, size);
}
[[gnu::always_inline]] inline void copyShort(void* to, const void* from, std::size_t size) {
  chosen::copyShort(to, from, size);
}

}  // namespace kelbra::byte_scan
