/*
 * Holds the vector forms of the byte kernels to the results of their plain twins, and the plain
 * twins to results worked out by hand. For the comparison, positionsIn picks the places for a
 * length, sampleOf builds a text with one chosen byte there, and an entry of kKernels runs either
 * form on it and turns what it gave into a string. Comparing two strings thus serves searches,
 * counts and written buffers alike. Where the processor has no vector forms, the plain checks
 * still run.
 */
#include "platform/byte_scan.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace kelbra {
namespace {

namespace plain = byte_scan::plain;

// The bytes a kernel is given: a chart line's letters with blanks and NULs after
// them, one byte (the one under test) set at `at`.
struct Sample {
  std::string bytes;
  // Besides placing the byte, this steers some kernels: searches start at it or halfway to it, and
  // countOnAt counts on the digit there.
  std::size_t at;
  unsigned char value;
};

Sample sampleOf(std::size_t length, std::size_t at, unsigned char value) {
  static constexpr std::string_view kLetters = "Hartmann, Anna Maria (12) b: 1820 Leeds";
  Sample sample{std::string(length, ' '), at, value};
  for (std::size_t i = 0; i < length; ++i) {
    // The first two thirds are letters; in the rest every index divisible by 3 is a NUL and the
    // others stay blank. Length 9 gives six letters, then NUL, blank, blank, so trailing bytes of
    // both sorts are met.
    if (i < length * 2 / 3) {
      sample.bytes[i] = kLetters[i % kLetters.size()];
    } else if (i % 3 == 0) {
      sample.bytes[i] = '\0';
    }
  }
  if (at < length) sample.bytes[at] = static_cast<char>(value);
  return sample;
}

// Every position in a short text; in a longer one those at the edges of 8 and 16
// bytes, the middle and the end.
std::vector<std::size_t> positionsIn(std::size_t length) {
  std::vector<std::size_t> at;
  for (std::size_t i = 0; i < length; ++i) {
    const bool edge = i % 8 == 0 || i % 8 == 7 || i % 16 == 1;
    // Positions come in rising order, each once. Beyond length 33 a position counts if it is first
    // or last of 8 bytes, second of 16, the middle, or among the last 17, where a kernel has to
    // deal with what does not fill a whole block.
    if (length <= 33 || edge || i == length / 2 || i + 17 >= length) at.push_back(i);
  }
  return at;
}

// 32-bit words whose low bytes are the sample, the other bytes varied up to 255,
// as a screen's cells with their colours.
std::vector<std::uint32_t> wordsOf(const Sample& sample) {
  std::vector<std::uint32_t> words(sample.bytes.size());
  for (std::size_t i = 0; i < words.size(); ++i) {
    // Every fourth word has all its upper bits set, the others a pattern that changes with the
    // index. A kernel that let the upper bytes decide whether a character is printable would give
    // another count.
    const std::uint32_t high = i % 4 == 3 ? 0xFFFFFF00u : static_cast<std::uint32_t>(i * 0x9E3700u);
    words[i] = static_cast<unsigned char>(sample.bytes[i]) | (high & 0xFFFFFF00u);
  }
  return words;
}

// What a kernel leaves in a buffer bigger than it may write: the bytes beyond
// show a store past the end.
constexpr std::size_t kGuard = 64;
std::string guarded(std::size_t size) {
  // The outcomes return the whole buffer, these 64 bytes included, so a form that writes too far
  // gives a different text from its twin.
  return std::string(size + kGuard, '\xA5');
}

enum class Form { Plain, Vector };

// Runs a kernel in one form on a sample and tells what it gave, as text.
using Outcome = std::string (*)(Form, const Sample&);

// Outcome is a plain function pointer, so the lambdas in the table can capture nothing: all they
// need has to come from the form and the sample. The name appears in failure messages only.
struct KernelCase {
  const char* name;
  Outcome outcome;
};

#if defined(KELBRA_BYTE_SCAN_VECTOR)
namespace vector = byte_scan::vector;

const KernelCase kKernels[] = {
    {"isPrintableAscii",
     [](Form form, const Sample& s) {
       return std::to_string(form == Form::Plain ? plain::isPrintableAscii(s.bytes)
                                                 : vector::isPrintableAscii(s.bytes));
     }},
    {"hasControlByte",
     [](Form form, const Sample& s) {
       return std::to_string(form == Form::Plain ? plain::hasControlByte(s.bytes)
                                                 : vector::hasControlByte(s.bytes));
     }},
    {"nextHighByte",
     [](Form form, const Sample& s) {
       const auto next = [&](std::size_t from) {
         return std::to_string(form == Form::Plain ? plain::nextHighByte(s.bytes, from)
                                                   : vector::nextHighByte(s.bytes, from));
       };
       // A start at the size leaves nothing to search; the result there has to agree as well.
       return next(0) + "," + next(s.at / 2) + "," + next(s.bytes.size());
     }},
    {"nextLineEnd",
     [](Form form, const Sample& s) {
       const auto next = [&](std::size_t from) {
         return std::to_string(form == Form::Plain ? plain::nextLineEnd(s.bytes, from)
                                                   : vector::nextLineEnd(s.bytes, from));
       };
       // Starting on the byte itself shows whether a line end at the very start of the search is
       // found.
       return next(0) + "," + next(s.at / 2) + "," + next(s.at) + "," + next(s.bytes.size());
     }},
    {"asciiShownLength",
     [](Form form, const Sample& s) {
       return std::to_string(form == Form::Plain ? plain::asciiShownLength(s.bytes)
                                                 : vector::asciiShownLength(s.bytes));
     }},
    {"widenToWords",
     [](Form form, const Sample& s) {
       // The low byte stays 0, as the character goes there. The value under test fills the top
       // byte: 0x41 gives 0x410F0700.
       const std::uint32_t high = (std::uint32_t{s.value} << 24) | 0x000F0700u;
       std::string out = guarded(s.bytes.size() * 4);
       if (form == Form::Plain) {
         plain::widenToWords(out.data(), s.bytes, high);
       } else {
         vector::widenToWords(out.data(), s.bytes, high);
       }
       return out;
     }},
    {"fillWords",
     [](Form form, const Sample& s) {
       // The multiplication repeats the value in all four bytes and the exclusive or then makes
       // them differ: 0x41 gives 0x41BE4641. Bytes stored in the wrong order would show.
       const std::uint32_t word = s.value * 0x01010101u ^ 0x00FF0700u;
       std::string out = guarded(s.bytes.size() * 4);
       if (form == Form::Plain) {
         plain::fillWords(out.data(), s.bytes.size(), word);
       } else {
         vector::fillWords(out.data(), s.bytes.size(), word);
       }
       return out;
     }},
    {"lengthBeforeTrailing",
     [](Form form, const Sample& s) {
       // Cells of a row, its last third blank cells, and the byte under test
       // standing for a cell of its own.
       std::vector<std::uint32_t> words(s.bytes.size(), 0x0720);
       // These cells take the sample's letters with 07 above them; the rest keep 0x0720.
       for (std::size_t i = 0; i < words.size() * 2 / 3; ++i) {
         words[i] = 0x0700 | static_cast<unsigned char>(s.bytes[i]);
       }
       if (s.at < words.size()) words[s.at] = s.value * 0x01010101u;
       // An odd value trims the row's usual blanks. An even one makes the cell under test the
       // blank itself, so that something is trimmed only if that cell is the last: of 9 cells with
       // 0x42 at index 8, 8 remain.
       const std::uint32_t blank = s.value % 2 ? 0x0720u : s.value * 0x01010101u;
       return std::to_string(form == Form::Plain
                                 ? plain::lengthBeforeTrailing(words.data(), words.size(), blank)
                                 : vector::lengthBeforeTrailing(words.data(), words.size(), blank));
     }},
    {"narrowPrintableAscii",
     [](Form form, const Sample& s) {
       const std::vector<std::uint32_t> words = wordsOf(s);
       std::string out = guarded(words.size());
       const std::size_t count =
           form == Form::Plain
               ? plain::narrowPrintableAscii(out.data(), words.data(), words.size())
               : vector::narrowPrintableAscii(out.data(), words.data(), words.size());
       // Beyond the count the bytes are the kernel's scratch; past the words, nothing.
       return std::to_string(count) + ":" + out.substr(0, count) + out.substr(words.size());
     }},
    {"copyShort",
     [](Form form, const Sample& s) {
       std::string out = guarded(s.bytes.size());
       if (form == Form::Plain) {
         plain::copyShort(out.data(), s.bytes.data(), s.bytes.size());
       } else {
         vector::copyShort(out.data(), s.bytes.data(), s.bytes.size());
       }
       return out;
     }},
    {"countOnAt",
     [](Form form, const Sample& s) {
       // A number text of the sample's length (up to 16) whose digits after `at`
       // are nines, as the counter calls it.
       if (s.bytes.empty() || s.bytes.size() > 16) return std::string("-");
       // All 16 characters are returned, zeros after the text included, so a change beyond the
       // number's length is seen.
       std::array<char, 16> text{};
       std::memcpy(text.data(), s.bytes.data(), s.bytes.size());
       // Nines after the position make the count carry through them, as from 199 to 200.
       for (std::size_t nine = s.at + 1; nine < s.bytes.size(); ++nine) text[nine] = '9';
       if (form == Form::Plain) {
         plain::countOnAt(text.data(), s.at, s.bytes.size());
       } else {
         vector::countOnAt(text.data(), s.at, s.bytes.size());
       }
       return std::string(text.data(), text.size());
     }},
};

TEST(ByteScan, EveryVectorKernelGivesWhatItsPlainTwinGives) {
  for (const KernelCase& kernel : kKernels) {
    int differences = 0;
    for (std::size_t length = 0; length <= 96; ++length) {
      for (const std::size_t at : positionsIn(length)) {
        // Five differences per kernel are enough to tell what is wrong; after them this loop no
        // longer runs, and the next kernel starts again from 0.
        for (int value = 0; value < 256 && differences < 5; ++value) {
          const Sample sample = sampleOf(length, at, static_cast<unsigned char>(value));
          const std::string plainGives = kernel.outcome(Form::Plain, sample);
          const std::string vectorGives = kernel.outcome(Form::Vector, sample);
          if (plainGives == vectorGives) continue;
          ++differences;
          ADD_FAILURE() << kernel.name << ": length " << length << ", byte " << value << " at "
                        << at;
        }
      }
    }
  }
}

// The same with every byte of the sample the one value, the length 0 included.
TEST(ByteScan, EveryVectorKernelGivesWhatItsPlainTwinGivesOnTextsOfOneByte) {
  for (const KernelCase& kernel : kKernels) {
    for (std::size_t length = 0; length <= 96; ++length) {
      for (int value = 0; value < 256; ++value) {
        // Position 0 lies outside the empty text, so the outcomes that write at it check the size
        // first.
        Sample sample{std::string(length, static_cast<char>(value)), 0,
                      static_cast<unsigned char>(value)};
        EXPECT_EQ(kernel.outcome(Form::Plain, sample), kernel.outcome(Form::Vector, sample))
            << kernel.name << ": length " << length << ", byte " << value;
      }
    }
  }
}
#else
// Keeps the test's name in the listing, marked as skipped, in a build where kKernels does not
// exist.
TEST(ByteScan, EveryVectorKernelGivesWhatItsPlainTwinGives) {
  GTEST_SKIP() << "this processor has no vector forms of the byte kernels";
}
#endif

// What the plain twins mean, which the vector forms are held to above.
TEST(ByteScan, PlainTwinsTellTheTextsApart) {
  EXPECT_TRUE(plain::isPrintableAscii("Smith, John ~"));
  EXPECT_TRUE(plain::isPrintableAscii(""));
  // Bytes from 0x80 up are not printable ASCII, yet below they do not count as control bytes
  // either; 0x7F does.
  EXPECT_FALSE(plain::isPrintableAscii("Wei\xE1"));
  EXPECT_FALSE(plain::isPrintableAscii("tab\there"));
  EXPECT_FALSE(plain::isPrintableAscii("del\x7F"));

  EXPECT_TRUE(plain::hasControlByte("a\x1B[2J"));
  EXPECT_TRUE(plain::hasControlByte("\x7F"));
  EXPECT_FALSE(plain::hasControlByte("Wei\xE1 \xFF"));
  EXPECT_FALSE(plain::hasControlByte(""));

  EXPECT_EQ(plain::nextHighByte("Wei\xE1 Stra\xE1", 0), 3u);
  EXPECT_EQ(plain::nextHighByte("Wei\xE1 Stra\xE1", 4), 9u);
  // With no high byte the answer is the text's length.
  EXPECT_EQ(plain::nextHighByte("Weiss", 0), 5u);

  EXPECT_EQ(plain::asciiShownLength("Smith   "), 5u);
  // The length 6 is given because the text holds a NUL. The NUL, the blank and the byte 0x01 at
  // the end all fall away, while 0x7F in the case after next stays and is counted.
  EXPECT_EQ(plain::asciiShownLength(std::string_view("Ann\0 \x01", 6)), 3u);
  EXPECT_EQ(plain::asciiShownLength("    "), 0u);
  EXPECT_EQ(plain::asciiShownLength("a\x7F "), 2u);
  EXPECT_EQ(plain::asciiShownLength("Wei\xE1 "), byte_scan::kNotAscii);
}

TEST(ByteScan, PlainTwinsMoveCellsAndCount) {
  std::array<std::uint32_t, 3> words{};
  plain::widenToWords(words.data(), "A\xB3", 0x0F00);
  // The character is joined to the upper bytes without its sign: 0xB3 becomes 0x0FB3. The third
  // word stays 0, as the text has two characters.
  EXPECT_EQ(words[0], 0x0F41u);
  EXPECT_EQ(words[1], 0x0FB3u);
  EXPECT_EQ(words[2], 0u);

  plain::fillWords(words.data(), 2, 0x0720);
  EXPECT_EQ(words, (std::array<std::uint32_t, 3>{0x0720, 0x0720, 0}));

  // The third cell is a blank in another colour. Cells are compared whole, so 0x0F20 is not 0x0720
  // and the trimming from the end stops after it, at 3.
  const std::array<std::uint32_t, 5> row{0x0741, 0x0720, 0x0F20, 0x0720, 0x0720};
  EXPECT_EQ(plain::lengthBeforeTrailing(row.data(), row.size(), 0x0720), 3u);
  EXPECT_EQ(plain::lengthBeforeTrailing(row.data(), 2, 0x0720), 1u);
  EXPECT_EQ(plain::lengthBeforeTrailing(row.data(), 0, 0x0720), 0u);

  // The upper byte does not matter, so 0xFF42 becomes B. 0xB3 is not printable ASCII and ends the
  // run at 2, although a C follows.
  const std::array<std::uint32_t, 4> cells{0x0741, 0xFF42, 0x07B3, 0x0743};
  char out[4] = {};
  EXPECT_EQ(plain::narrowPrintableAscii(out, cells.data(), cells.size()), 2u);
  EXPECT_EQ(std::string_view(out, 2), "AB");

  // Counting on at index 1 turns the 1 into 2 and the nines after it into zeros; at index 3, the
  // last digit, only that digit changes.
  std::array<char, 16> number{' ', '1', '9', '9'};
  plain::countOnAt(number.data(), 1, 4);
  EXPECT_EQ(std::string_view(number.data(), 4), " 200");
  plain::countOnAt(number.data(), 3, 4);
  EXPECT_EQ(std::string_view(number.data(), 4), " 201");
}

}  // namespace
}  // namespace kelbra
