/*
 * Checks which packed date a GEDCOM date text becomes, and which loss is counted when the text
 * says more than the packed fields can hold. Tables of texts go through readGedcomDate, and the
 * accepted dates are encoded and decoded again, so the expected values are those read back from
 * storage. One test imports whole records and compares the text printed for their dates. The
 * remaining tests use readGedcomDateByWords as the reference for readGedcomDate, over generated
 * word combinations, a sample file and a generated file. A form added to one reading must
 * therefore give the same date and the same losses in the other.
 */
#include "import/gedcom_date.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "import/database_folder.h"
#include "imported_database.h"
#include "paf/packed_date.h"
#include "support/generated_gedcom.h"

namespace kelbra::import {
namespace {

using testing::gedcomOf;
using testing::ImportedDatabase;

using enum DateQualifier;

// The tables fill this by position, so the order of the members matters: {Exact, 10, 2, 1710, 1}
// is 10 February 1710 with an offset of 1. A day or month the text does not give is 0.
struct Fields {
  DateQualifier qualifier;
  int day, month, year, offset;
};

// Returns nothing when the text yields no date. Otherwise the date goes through its packed form
// and back, so a value that does not survive the encoding shows up as a wrong field. The losses
// are dropped here and have a test of their own.
std::optional<Fields> fieldsOf(std::string_view text) {
  const DateReading reading = readGedcomDate(text);
  if (!reading.date) return std::nullopt;
  const PackedDate stored = decodePackedDate(encodePackedDate(*reading.date));
  return Fields{stored.qualifier, stored.day, stored.month, stored.year, stored.offset};
}

// A range keeps only its start, as After: "BET 1840 AND 1845" becomes After 1840, while "TO 1810"
// alone becomes Before 1810. EST and CAL both become About. A dual year is stored as the distance
// to its second year, across a century too: "1699/00" means 1700, so the offset is 1.
TEST(GedcomDate, ReadsEveryFormIntoThePackedFields) {
  const struct {
    const char* text;
    Fields expected;
  } cases[] = {
      {"12 MAR 1850", {Exact, 12, 3, 1850, 0}},
      {"MAR 1850", {Exact, 0, 3, 1850, 0}},
      {"1850", {Exact, 0, 0, 1850, 0}},
      {"  12   mar 1850 ", {Exact, 12, 3, 1850, 0}},
      {"ABT 1850", {About, 0, 0, 1850, 0}},
      {"EST 3 JUN 1850", {About, 3, 6, 1850, 0}},
      {"CAL JUL 1850", {About, 0, 7, 1850, 0}},
      {"BEF 1 JAN 1900", {Before, 1, 1, 1900, 0}},
      {"AFT DEC 1800", {After, 0, 12, 1800, 0}},
      {"BET 1840 AND 1845", {After, 0, 0, 1840, 0}},
      {"FROM 5 MAY 1801 TO 1810", {After, 5, 5, 1801, 0}},
      {"FROM 1801", {After, 0, 0, 1801, 0}},
      {"TO 1810", {Before, 0, 0, 1810, 0}},
      {"INT 4 APR 1850 (as the parish wrote it)", {Exact, 4, 4, 1850, 0}},
      {"10 FEB 1710/11", {Exact, 10, 2, 1710, 1}},
      {"10 FEB 1710/1711", {Exact, 10, 2, 1710, 1}},
      {"1699/00", {Exact, 0, 0, 1699, 1}},
      {"@#DGREGORIAN@ 12 MAR 1850", {Exact, 12, 3, 1850, 0}},
      {"@#DJULIAN@ 1 JAN 1700", {Exact, 1, 1, 1700, 0}},
      {"JULIAN 1 JAN 1700", {Exact, 1, 1, 1700, 0}},
      {"@#DJULIAN@ ABT 1700", {About, 0, 0, 1700, 0}},
      {"@#DGREGORIAN@ BET 1700 AND 1710", {After, 0, 0, 1700, 0}},
      {"BET @#DJULIAN@ 1700 AND 1710", {After, 0, 0, 1700, 0}},
      {"ABT 2024", {About, 0, 0, 2024, 0}},
      {"1", {Exact, 0, 0, 1, 0}},
      {"31 DEC 4095", {Exact, 31, 12, 4095, 0}},
      {"Abt. March 12, 1850", {About, 12, 3, 1850, 0}},
      {"1850-03-12", {Exact, 12, 3, 1850, 0}},
      {"bef 1850-12-01", {Before, 1, 12, 1850, 0}},
      {"12-Mar-1850", {Exact, 12, 3, 1850, 0}},
      {"12.03.1850", {Exact, 12, 3, 1850, 0}},
      {"ABT 1.MAR.1850", {About, 1, 3, 1850, 0}},
      // BET written as ABT., BEF. and AFT. are: abbreviated with a point, or in full.
      {"Bet. 1850 and 1860", {After, 0, 0, 1850, 0}},
      {"Between 3 May 1850 and 1860", {After, 3, 5, 1850, 0}},
  };
  for (const auto& c : cases) {
    const auto fields = fieldsOf(c.text);
    // The fields are dereferenced below, so a refused text ends the test here, and the rows after
    // it are not checked.
    ASSERT_TRUE(fields.has_value()) << c.text;
    EXPECT_EQ(fields->qualifier, c.expected.qualifier) << c.text;
    EXPECT_EQ(fields->day, c.expected.day) << c.text;
    EXPECT_EQ(fields->month, c.expected.month) << c.text;
    EXPECT_EQ(fields->year, c.expected.year) << c.text;
    EXPECT_EQ(fields->offset, c.expected.offset) << c.text;
  }
}

// A part that cannot be right costs the whole date: "32 MAR 1850" is not cut down to March 1850.
// With dateKept true, only the surplus goes: "1700/1990" still gives a date, but its second year,
// 290 years on, is dropped and counted.
TEST(GedcomDate, CountsWhatItCannotKeep) {
  const struct {
    const char* text;
    bool dateKept;
    // The one kind expected exactly once for this text; counts of other kinds are not looked at.
    Loss loss;
  } cases[] = {
      {"@#DHEBREW@ 1 TSH 5600", false, Loss::OtherCalendars},
      {"@#DFRENCH R@ 1 VEND 10", false, Loss::OtherCalendars},
      {"HEBREW 5600", false, Loss::OtherCalendars},
      {"@#DHEBREW@ ABT 5600", false, Loss::OtherCalendars},
      {"(in the spring)", false, Loss::UnreadableDates},
      {"Christmas 1850", false, Loss::UnreadableDates},
      {"32 MAR 1850", false, Loss::UnreadableDates},
      {"12 XYZ 1850", false, Loss::UnreadableDates},
      {"1850-13-01", false, Loss::UnreadableDates},
      {"03/12/1850", false, Loss::UnreadableDates},
      {"12.03.50", false, Loss::UnreadableDates},
      {"1850-03", false, Loss::UnreadableDates},
      {"MAR MAR 1850", false, Loss::UnreadableDates},
      {"0", false, Loss::YearsOutOfRange},
      {"5000", false, Loss::YearsOutOfRange},
      {"44 B.C.", false, Loss::YearsOutOfRange},
      {"100 BCE", false, Loss::YearsOutOfRange},
      {"BET 1840 AND 1845", true, Loss::RangesShortened},
      {"FROM 1801 TO 1810", true, Loss::RangesShortened},
      {"INT 1850 (about then)", true, Loss::DatePhrases},
      {"1700/1990", true, Loss::DualYearsDropped},
  };
  for (const auto& c : cases) {
    const DateReading reading = readGedcomDate(c.text);
    EXPECT_EQ(reading.date.has_value(), c.dateKept) << c.text;
    EXPECT_EQ(reading.losses.count(c.loss), 1) << c.text;
  }
  EXPECT_FALSE(readGedcomDate("12 MAR 1850").losses.any());
  // An event with an empty date has nothing to lose, so it must not count as unreadable.
  EXPECT_FALSE(readGedcomDate("").losses.any());
}

TEST(GedcomDate, DatesPrintAsTheChartsPrintThem) {
  // Persons are numbered in the order of their records, so I1 to I4 are asked for as 1 to 4 below.
  const ImportedDatabase db(
      gedcomOf("0 @I1@ INDI\n1 BIRT\n2 DATE 12 MAR 1850\n1 DEAT\n2 DATE ABT 1890\n"
               "0 @I2@ INDI\n1 BIRT\n2 DATE BEF MAR 1850\n1 DEAT\n2 DATE 10 FEB 1710/11\n"
               "0 @I3@ INDI\n1 BIRT\n2 DATE BET 1840 AND 1845\n1 DEAT\n2 DATE (unknown)\n"
               "0 @I4@ INDI\n1 CHR\n2 DATE 2 JAN 1851\n1 DEAT\n2 DATE 2000\n"));
  EXPECT_EQ(db.birthText(1), " 12 Mar 1850");
  // The printed text starts with a blank, and two blanks follow a qualifier, whether a month or
  // only a year comes next.
  EXPECT_EQ(db.deathText(1), " Abt  1890");
  EXPECT_EQ(db.birthText(2), " Bef  Mar 1850");
  // The second year is printed in full from the stored offset: 1710 + 1 = 1711.
  EXPECT_EQ(db.deathText(2), " 10 Feb 1710/1711");
  EXPECT_EQ(db.birthText(3), " Aft  1840");
  // A phrase alone leaves no date, which prints as an empty text without even the leading blank.
  EXPECT_EQ(db.deathText(3), "");
  // The christening date goes into the second date field, not the birth date.
  EXPECT_EQ(db.birthText(4), "");
  EXPECT_EQ(formatPafDate(db.person(4).secondDate(), kelbra::testing::kTestYear), " 2 Jan 1851");
  // Every year the field holds is stored; which years the charts show is theirs.
  EXPECT_EQ(decodePackedDate(db.person(4).deathDate()).year, 2000);
}

// The quick reading of the common forms gives what the word-by-word reading
// gives: the same date, field by field, and the same losses.
void expectReadAlike(std::string_view text) {
  const DateReading quick = readGedcomDate(text);
  const DateReading byWords = readGedcomDateByWords(text);
  // A failed ASSERT leaves only this helper, so the caller goes on with its next text. Once both
  // sides agree, testing quick.date alone is enough to read byWords.date too.
  ASSERT_EQ(quick.date.has_value(), byWords.date.has_value()) << '"' << text << '"';
  if (quick.date) {
    EXPECT_EQ(quick.date->year, byWords.date->year) << text;
    EXPECT_EQ(quick.date->month, byWords.date->month) << text;
    EXPECT_EQ(quick.date->day, byWords.date->day) << text;
    EXPECT_EQ(quick.date->qualifier, byWords.date->qualifier) << text;
    EXPECT_EQ(quick.date->offset, byWords.date->offset) << text;
  }
  // Walks all kinds by number, which relies on the values of Loss running from 0 to kLossKinds - 1
  // without a gap.
  for (std::size_t kind = 0; kind < kLossKinds; ++kind) {
    const Loss loss = static_cast<Loss>(kind);
    EXPECT_EQ(quick.losses.count(loss), byWords.losses.count(loss)) << text;
  }
}

// Takes the text from behind " DATE " to the end of its line. In "2 DATE 12 MAR 1850" the tag is
// found at 1, the value starts at 7 and its 11 characters are compared.
void expectEveryDateReadAlike(std::string_view gedcom) {
  for (std::size_t at = gedcom.find(" DATE "); at != std::string_view::npos;
       at = gedcom.find(" DATE ", at + 1)) {
    // 6 is the length of " DATE " with both its blanks.
    const std::size_t from = at + 6;
    const std::size_t end = gedcom.find_first_of("\r\n", from);
    // Without a line end after the value, the rest of the text is taken; subtracting from npos
    // would give a meaningless length.
    expectReadAlike(gedcom.substr(from, end == std::string_view::npos ? end : end - from));
  }
}

// Every text of `count` words out of `words`, each after `before`.
std::vector<std::string> textsOf(const std::vector<std::string>& words, std::size_t count,
                                 const std::vector<std::string>& before = {""}) {
  // Each call adds one word to every text so far and passes the longer texts on, so the result has
  // words.size() to the power of count entries for the default start. That start is one empty
  // text, not an empty list, which would yield nothing. Words A and B with a count of 2 go from ""
  // to A, B and then to "A A", "A B", "B A", "B B".
  if (count == 0) return before;
  std::vector<std::string> longer;
  for (const std::string& text : before) {
    for (const std::string& word : words) longer.push_back(text.empty() ? word : text + " " + word);
  }
  return textsOf(words, count - 1, longer);
}

TEST(GedcomDate, TheQuickWayReadsEveryTextOfItsWordsAsTheWordByWordWay) {
  // Texts of up to three of these words (four of a few), with single blanks, and
  // with the blanks leading, trailing or doubled that the quick way leaves over.
  const std::vector<std::string> words = {"ABT",
                                          "BEF",
                                          "AFT",
                                          "EST",
                                          "INT",
                                          "BET",
                                          "AND",
                                          "1",
                                          "12",
                                          "31",
                                          "32",
                                          "0",
                                          "00",
                                          "07",
                                          "MAR",
                                          "mar",
                                          "SEP",
                                          "SEPT",
                                          "MAY",
                                          "JAN.",
                                          "1850",
                                          "0850",
                                          "4095",
                                          "4096",
                                          "99999",
                                          "1710/11",
                                          "@#DJULIAN@",
                                          "(phrase)",
                                          "12-MAR-1850",
                                          "BC",
                                          "@#DGREGORIAN@",
                                          "@#DHEBREW@",
                                          "FROM",
                                          "TO",
                                          "1850/5",
                                          "1850/1851",
                                          "1850/2000",
                                          "85/6",
                                          "1850/X",
                                          "1850/",
                                          "@#DFRENCH",
                                          "R@",
                                          "@#D",
                                          "#",
                                          "/"};
  std::vector<std::string> texts;
  // 45 words give 45 + 2,025 + 91,125 = 93,195 texts. A fourth word from the full list would add
  // over four million, which is why the longer texts below draw on short lists.
  for (std::size_t count = 1; count <= 3; ++count) {
    const std::vector<std::string> some = textsOf(words, count);
    texts.insert(texts.end(), some.begin(), some.end());
  }
  const std::vector<std::string> four =
      textsOf({"ABT", "BET", "AND", "@#DJULIAN@", "12", "0", "MAR", "1850/51"}, 4);
  texts.insert(texts.end(), four.begin(), four.end());
  // Five words are enough for a range with a month in one of its dates, such as "BET MAR 1850 AND
  // 1850", or for a calendar in front of a range; 7 words give 16,807 texts.
  const std::vector<std::string> five =
      textsOf({"BET", "AND", "12", "MAR", "1850", "@#DJULIAN@", "(X)"}, 5);
  texts.insert(texts.end(), five.begin(), five.end());
  // Every text is compared in five forms: as it is, with a blank before, with a blank after, with
  // a tab after, and with its first blank doubled.
  for (const std::string& text : texts) {
    expectReadAlike(text);
    expectReadAlike(" " + text);
    expectReadAlike(text + " ");
    expectReadAlike(text + "\t");
    std::string doubled = text;
    // A text of one word has no blank to double and is simply compared once more unchanged.
    if (const std::size_t blank = doubled.find(' '); blank != std::string::npos) {
      doubled.insert(blank, " ");
    }
    expectReadAlike(doubled);
  }
  // The loop doubles only the first blank, so a doubled second one, a leading tab and the empty
  // text are added by hand.
  for (const char* text : {"12  MAR 1850", "ABT  1850", "12 MAR  1850", "\t12 MAR 1850", ""}) {
    expectReadAlike(text);
  }
}

TEST(GedcomDate, TheQuickWayReadsTheDatesOfTheSampleAndGeneratedFilesAsTheOtherWay) {
  // The string from readWholeFile is a temporary; it lives until this call returns, which is as
  // long as the string_view parameter needs it.
  expectEveryDateReadAlike(
      readWholeFile(std::string(KELBRA_TEST_DATA) + "/../../samples/gedcom/hartmann.ged"));
  const kelbra::testing::GeneratedGedcom generated(
      {.generations = 6, .personsPerGeneration = 60, .seed = 1066, .everyPersonNoted = true});
  expectEveryDateReadAlike(generated.text());
}

}  // namespace
}  // namespace kelbra::import
