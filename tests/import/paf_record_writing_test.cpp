/*
 * Fills the field structs, turns them into PAF records and reads them back through the accessors
 * of the record classes, so that writer and reader are held to the same positions. Bytes outside
 * the fields are checked as well, by a count or by a scan of the tail. The header records are
 * compared as text, because their count is stored as digits padded with blanks.
 */
#include "import/paf_record_writing.h"

#include <gtest/gtest.h>

#include <set>

#include "paf/record_layout.h"

namespace kelbra::import {
namespace {

// Every field gets a value of its own: a writer at a wrong position, or two
// fields that overlap, read back wrong through kelbra's accessors.
TEST(PafRecordWriting, EveryFieldReadsBackThroughTheReadersAndNoOtherByteIsSet) {
  PersonFields person;
  person.surname = 0x0102;
  person.given1 = 0x0304;
  person.given2 = 0x0506;
  person.sex = 'F';
  person.birth = {0x11, 0x12, 0x13, 0x14};
  person.birthPlace = {0x0708, 0x090A, 0x0B0C};
  person.christening = {0x21, 0x22, 0x23, 0x24};
  person.death = {0x31, 0x32, 0x33, 0x34};
  person.deathPlace = {0x0D0E, 0x0F10, 0x1112};
  person.ownMarriage = 0x1314;
  // A negative link has to survive the two bytes as a signed number. As 0xFFFE it also has no zero
  // byte, which the count below needs.
  person.parentsMarriage = -2;
  const IndividualRecord individual = individualRecordOf(person);
  EXPECT_EQ(individual.surname(), person.surname);
  EXPECT_EQ(individual.firstGivenName(), person.given1);
  EXPECT_EQ(individual.secondGivenName(), person.given2);
  EXPECT_EQ(individual.sex(), 'F');
  EXPECT_EQ(individual.birthDate(), person.birth);
  EXPECT_EQ(individual.secondDate(), person.christening);
  EXPECT_EQ(individual.deathDate(), person.death);
  for (int level = 1; level <= 3; ++level) {
    EXPECT_EQ(individual.birthPlace(level), person.birthPlace[level - 1]) << level;
    EXPECT_EQ(individual.deathPlace(level), person.deathPlace[level - 1]) << level;
  }
  EXPECT_EQ(individual.ownMarriage(), person.ownMarriage);
  EXPECT_EQ(individual.parentsMarriage(), -2);
  // 11 two-byte fields, the sex byte and three dates: 35 bytes in all.
  int set = 0;
  // The count works only because no byte of the values above is zero: 22 + 1 + 12 = 35. A test
  // value such as 0x0100 would lower it.
  for (std::uint8_t byte : individual.bytes) set += byte != 0;
  EXPECT_EQ(set, 35);

  MarriageFields marriage;
  // Both RINs lie above 32767, so a signed reading would show: 40000 would come back as -25536.
  marriage.husband = 65535;
  marriage.wife = 40000;
  marriage.date = {0x41, 0x42, 0x43, 0x44};
  marriage.place = {0x0102, 0x0304, 0x0506};
  const MarriageRecord written = marriageRecordOf(marriage);
  EXPECT_EQ(written.husbandRin(), 65535);
  EXPECT_EQ(written.wifeRin(), 40000);
  EXPECT_EQ(written.date(), marriage.date);
  for (int level = 1; level <= 3; ++level) {
    EXPECT_EQ(written.place(level), marriage.place[level - 1]) << level;
  }
  // Positions in the layout count from 1 and the array from 0, hence the - 1. Level 4 would start
  // right after the last place level, so the loop covers the rest of the record.
  for (std::size_t i = layout::placeLevelAt(layout::marriage::kPlace, 4) - 1;
       i < MarriageRecord::kLength; ++i) {
    EXPECT_EQ(written.bytes[i], 0) << "byte " << i + 1;
  }

  const NameRecord name = nameRecordOf("Hartmann", 0x0708, -3);
  EXPECT_EQ(name.lowerLink(), 0x0708);
  EXPECT_EQ(name.text(), "Hartmann         ");
  EXPECT_EQ(name.higherLink(), -3);
}

TEST(PafRecordWriting, HeadersHoldTheirCountWhereTheReaderFindsIt) {
  EXPECT_EQ(
      textAt(individualsHeader(65535).bytes, layout::header::kCount, layout::header::kCountWidth),
      "     65535");
  // The whole record is compared: 11 characters of right-aligned count and 17 blanks make its 28
  // bytes.
  EXPECT_EQ(textAt(marriagesHeader(7).bytes, 1, MarriageRecord::kLength),
            "          7" + std::string(17, ' '));
  EXPECT_EQ(textAt(namesHeader(12).bytes, 1, NameRecord::kLength), " 12" + std::string(18, ' '));
}

}  // namespace
}  // namespace kelbra::import
