/*
 * Checks the packed four-byte date in both directions, and the text it is shown as. The text cases
 * run through formatPafDate as parameters of one test; the field tests call decodePackedDate and
 * encodePackedDate directly. Bytes come from the fixture's packDate or are written out by hand, so
 * an error made alike in encoder and decoder still shows.
 */
#include "paf/packed_date.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "support/paf_builder.h"
#include "support/test_year.h"

namespace kelbra {
namespace {

using testing::packDate;
using enum testing::DateQualifier;

struct DateCase {
  const char* what;
  DateBytes bytes;
  const char* text;
  // A date whose year lies after this one gives an empty text. It is passed in, so the expected
  // texts do not depend on the day of the run.
  int currentYear = testing::kTestYear;
};

// Names the case in test listings and failure messages.
void PrintTo(const DateCase& c, std::ostream* out) {
  *out << c.what;
}

// The leading :: names GoogleTest's namespace, as plain testing stands for the project's own
// helpers here.
class DateText : public ::testing::TestWithParam<DateCase> {};

TEST_P(DateText, IsFormattedFromThePackedFields) {
  EXPECT_EQ(formatPafDate(GetParam().bytes, GetParam().currentYear), GetParam().text)
      << GetParam().what;
}

// Each part that is present brings its own leading blank, and a word such as " Bef " ends in one
// too, hence the double blank. The offset is added to the year: 1991 and 255 give 1991/2246, shown
// although 2246 is past the current year, since the first year alone is held against it. Year 0
// empties the text whatever the other fields hold.
INSTANTIATE_TEST_SUITE_P(
    Forms, DateText,
    ::testing::Values(
        DateCase{"exact, day, month, year", packDate(1850, 3, 12, kExact), " 12 Mar 1850"},
        DateCase{"exact, month and year", packDate(1850, 3, 0, kExact), " Mar 1850"},
        DateCase{"exact, year only", packDate(1850, 0, 0, kExact), " 1850"},
        DateCase{"exact, day without month", packDate(1850, 0, 12, kExact), " 12 1850"},
        DateCase{"before: the word and its doubled blank", packDate(1850, 3, 12, kBefore),
                 " Bef  12 Mar 1850"},
        DateCase{"about, year only", packDate(1850, 0, 0, kAbout), " Abt  1850"},
        DateCase{"after, month and year", packDate(1850, 3, 0, kAfter), " Aft  Mar 1850"},
        DateCase{"second year written whole", packDate(1710, 2, 10, kExact, 1),
                 " 10 Feb 1710/1711"},
        DateCase{"before, year only", packDate(1850, 0, 0, kBefore), " Bef  1850"},
        DateCase{"year 0 with everything else", packDate(0, 3, 12, kBefore, 4), ""},
        DateCase{"all four bytes zero", DateBytes{0, 0, 0, 0}, ""},
        DateCase{"1992 and later are shown", packDate(1992, 1, 1, kAbout), " Abt  1 Jan 1992"},
        DateCase{"born 1996", packDate(1996, 5, 4, kExact), " 4 May 1996", 1996},
        DateCase{"born 1996, a year before the current", packDate(1996, 5, 4, kExact), "", 1995},
        DateCase{"the current year is shown", packDate(2026, 12, 31, kExact), " 31 Dec 2026"},
        DateCase{"years after the current one are not shown", packDate(2027, 1, 1, kAbout), ""},
        DateCase{"the highest year the field holds", packDate(4095, 1, 1, kExact), ""},
        DateCase{"offset 255 on 1991", packDate(1991, 0, 0, kExact, 255), " 1991/2246"},
        DateCase{"year 1", packDate(1, 12, 31, kExact), " 31 Dec 1"},
        DateCase{"stored bytes 73 A3 30 00", DateBytes{0x73, 0xA3, 0x30, 0x00},
                 " Bef  12 Jun 1850"},
        DateCase{"stored bytes 73 A3 32 01", DateBytes{0x73, 0xA3, 0x32, 0x01},
                 " 12 Jun 1850/1851"},
        DateCase{"month 13 names no month", packDate(1850, 13, 5, kExact), " 5 1850"},
        DateCase{"month 31 names no month", packDate(1850, 31, 0, kAfter), " Aft  1850"}));

TEST(PackedDate, FieldsAreReadBigEndianFromTheStoredBytes) {
  // From the top bit down: 12 bits of year, 5 of month, 5 of day, 2 of qualifier and 8 of offset.
  // 0x73A is 1850; the next bits, 00110 01100 10, are month 6, day 12 and qualifier code 2, Exact;
  // the last byte is the offset 1.
  const PackedDate date = decodePackedDate({0x73, 0xA3, 0x32, 0x01});
  EXPECT_EQ(date.year, 1850);
  EXPECT_EQ(date.month, 6);
  EXPECT_EQ(date.day, 12);
  EXPECT_EQ(date.qualifier, DateQualifier::Exact);
  EXPECT_EQ(date.offset, 1);
  // With all bits set each field gives its greatest value, so a field read a bit too narrow or too
  // wide shows.
  const PackedDate widest = decodePackedDate({0xFF, 0xFF, 0xFF, 0xFF});
  EXPECT_EQ(widest.year, 4095);
  EXPECT_EQ(widest.month, 31);
  EXPECT_EQ(widest.day, 31);
  EXPECT_EQ(widest.qualifier, DateQualifier::After);
  EXPECT_EQ(widest.offset, 255);
}

TEST(PackedDate, EveryMonthHasItsName) {
  const char* names[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  for (int month = 1; month <= 12; ++month) {
    // Day 0 leaves the day out of the text. Months count from 1, the array from 0.
    EXPECT_EQ(formatPafDate(packDate(1900, month, 0, kExact), testing::kTestYear),
              std::string(" ") + names[month - 1] + " 1900");
  }
}

// The fixture packs from the bytes' side, the encoder from the value's: the two
// must agree, and the decoder must read every field back.
TEST(PackedDate, TheEncoderStoresWhatTheDecoderReadsBack) {
  const struct {
    PackedDate date;
    // The same qualifier in the fixture's code, given by hand so that the encoder's own mapping is
    // put to the test.
    int qualifierCode;
  } cases[] = {
      {{1850, 6, 12, DateQualifier::Before, 0}, kBefore},
      {{1850, 6, 12, DateQualifier::Exact, 1}, kExact},
      {{1710, 2, 10, DateQualifier::About, 1}, kAbout},
      {{1, 12, 31, DateQualifier::After, 0}, kAfter},
      {{4095, 31, 31, DateQualifier::After, 255}, kAfter},
      {{1991, 1, 0, DateQualifier::Exact, 255}, kExact},
      {{1000, 0, 0, DateQualifier::Exact, 0}, kExact},
  };
  for (const auto& c : cases) {
    const PackedDate& d = c.date;
    const DateBytes stored = encodePackedDate(d);
    EXPECT_EQ(stored, packDate(d.year, d.month, d.day, c.qualifierCode, d.offset)) << d.year;
    const PackedDate read = decodePackedDate(stored);
    EXPECT_EQ(read.year, d.year);
    EXPECT_EQ(read.month, d.month);
    EXPECT_EQ(read.day, d.day);
    EXPECT_EQ(read.qualifier, d.qualifier);
    EXPECT_EQ(read.offset, d.offset);
  }
  // The documented example bytes.
  EXPECT_EQ(encodePackedDate({1850, 6, 12, DateQualifier::Before, 0}),
            (DateBytes{0x73, 0xA3, 0x30, 0x00}));
  EXPECT_EQ(encodePackedDate({1850, 6, 12, DateQualifier::Exact, 1}),
            (DateBytes{0x73, 0xA3, 0x32, 0x01}));
}

TEST(PackedDate, AFieldTooWideForItsBitsDoesNotSpillIntoItsNeighbour) {
  // Each value is one full range too high, and the bits beyond the field's width are dropped: 4096
  // + 1850 keeps 1850 in 12 bits, 32 + 6 keeps 6 in 5 bits, 256 + 1 keeps 1 in 8.
  const PackedDate read = decodePackedDate(
      encodePackedDate({4096 + 1850, 32 + 6, 32 + 12, DateQualifier::Exact, 256 + 1}));
  EXPECT_EQ(read.year, 1850);
  EXPECT_EQ(read.month, 6);
  EXPECT_EQ(read.day, 12);
  EXPECT_EQ(read.qualifier, DateQualifier::Exact);
  EXPECT_EQ(read.offset, 1);
}

}  // namespace
}  // namespace kelbra
