/*
 * Checks how GEDCOM bytes in different character sets become UTF-8 text and then the code page 437
 * bytes of the database. The same five records are kept as UTF-8, ANSEL and Windows-1252
 * constants, and small helpers add a header, change line ends or widen the text to UTF-16. The
 * first tests import or decode these files whole and compare the results with those of the UTF-8
 * file or of a copied text. Later ones call the decoding and mapping functions directly, with
 * counters for invalid bytes and lost characters. The last ones go from a header's CHAR name
 * through to the stored names.
 */
#include <gtest/gtest.h>

#include <string>

#include "import/ansel.h"
#include "import/cp437_text.h"
#include "import/gedcom_charset.h"
#include "imported_database.h"
#include "platform/cp437.h"
#include "support/generated_gedcom.h"

namespace kelbra::import {
namespace {

using testing::ImportedDatabase;

// Persons whose names every 8-bit character set here can write.
constexpr std::string_view kPersonsUtf8 =
    "0 @I1@ INDI\n1 NAME Zo\xC3\xAB /M\xC3\xBCller/\n1 BIRT\n2 DATE 12 MAR 1850\n"
    "2 PLAC K\xC3\xB6ln, Nordrhein-Westfalen\n1 FAMS @F1@\n"
    "0 @I2@ INDI\n1 NAME Jos\xC3\xA9 /Se\xC3\xB1or/\n1 SEX F\n1 FAMS @F1@\n"
    "0 @I3@ INDI\n1 NAME S\xC3\xB8ren /Stra\xC3\x9F"
    "e/\n1 FAMC @F1@\n"
    "0 @I4@ INDI\n1 NAME \xC5\xA0ime /\xC3\x89mile/\n"
    "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 CHIL @I3@\n";

// The same in ANSEL: each combining mark before its letter.
constexpr std::string_view kPersonsAnsel =
    "0 @I1@ INDI\n1 NAME Zo\xE8"
    "e /M\xE8uller/\n1 BIRT\n2 DATE 12 MAR 1850\n"
    "2 PLAC K\xE8oln, Nordrhein-Westfalen\n1 FAMS @F1@\n"
    "0 @I2@ INDI\n1 NAME Jos\xE2"
    "e /Se\xE4nor/\n1 SEX F\n1 FAMS @F1@\n"
    "0 @I3@ INDI\n1 NAME S\xB2ren /Stra\xCF"
    "e/\n1 FAMC @F1@\n"
    "0 @I4@ INDI\n1 NAME \xE9Sime /\xE2"
    "Emile/\n"
    "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 CHIL @I3@\n";

// Here each accented letter is one byte, so neither the ANSEL order of marks nor UTF-8 sequences
// fit these bytes. A literal is broken after an escape when the next letter is a hex digit:
// "\xDFe" would be read as one escape that is too large for a char.
constexpr std::string_view kPersonsWindows1252 =
    "0 @I1@ INDI\n1 NAME Zo\xEB /M\xFCller/\n1 BIRT\n2 DATE 12 MAR 1850\n"
    "2 PLAC K\xF6ln, Nordrhein-Westfalen\n1 FAMS @F1@\n"
    "0 @I2@ INDI\n1 NAME Jos\xE9 /Se\xF1or/\n1 SEX F\n1 FAMS @F1@\n"
    "0 @I3@ INDI\n1 NAME S\xF8ren /Stra\xDF"
    "e/\n1 FAMC @F1@\n"
    "0 @I4@ INDI\n1 NAME \x8Aime /\xC9mile/\n"
    "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 CHIL @I3@\n";

// An empty charset leaves the CHAR line out, so that the character set has to be found from the
// bytes. The persons must be empty or end with a line feed, because the trailer is appended
// straight after them.
std::string withHeader(std::string_view charset, std::string_view persons) {
  std::string text = "0 HEAD\n1 SOUR test\n";
  if (!charset.empty()) text += "1 CHAR " + std::string(charset) + "\n";
  return text + std::string(persons) + "0 TRLR\n";
}

// Expects lines that end in a single LF and swaps each one for the given ending. It works on
// bytes, so it has to run before utf16Of: there a line feed is two bytes, and a 0x0A byte may be
// half of another character.
std::string withLineEnds(std::string_view text, std::string_view lineEnd) {
  std::string result;
  for (char c : text) {
    if (c == '\n') {
      result += lineEnd;
    } else {
      result += c;
    }
  }
  return result;
}

// UTF-8 as UTF-16 (every character here is in the basic plane).
std::string utf16Of(std::string_view utf8, bool littleEndian, bool byteOrderMark) {
  std::string out;
  // Writes one 16-bit unit as two bytes. For 0xFEFF, high is 0xFE and low is 0xFF, so
  // little-endian output starts FF FE and big-endian output FE FF.
  auto put = [&](char32_t unit) {
    const char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
    out += littleEndian ? low : high;
    out += littleEndian ? high : low;
  };
  if (byteOrderMark) put(0xFEFF);
  // The lead byte alone gives the length, and nothing is validated, so the input must be whole,
  // well-formed UTF-8. For ë, C3 AB: the lead leaves 3, then (3 << 6) | 0x2B = 0xEB, which is put
  // as a single unit.
  for (std::size_t i = 0; i < utf8.size();) {
    // Without the cast a signed char would make lead bytes negative, and the comparisons below
    // would take them for ASCII.
    const auto lead = static_cast<unsigned char>(utf8[i]);
    char32_t c = lead;
    std::size_t length = 1;
    if (lead >= 0xE0) {
      c = lead & 0x0F, length = 3;
    } else if (lead >= 0xC0) {
      c = lead & 0x1F, length = 2;
    }
    for (std::size_t k = 1; k < length; ++k) c = (c << 6) | (utf8[i + k] & 0x3F);
    put(c);
    i += length;
  }
  return out;
}

// Two imports count as equal when all three files match byte for byte; the defaulted comparison
// goes through the vectors in turn.
struct DatabaseFiles {
  std::vector<std::uint8_t> individuals, marriages, names;
  bool operator==(const DatabaseFiles&) const = default;
};

// Keeps only the files of the import. The name of the character set is left out of the comparison,
// since it rightly differs from case to case.
DatabaseFiles filesOf(const std::string& gedcom) {
  const ImportResult result = importGedcom(gedcom);
  return {result.database.individualsFile(), result.database.marriagesFile(),
          result.database.namesFile()};
}

// The UTF-8 import is the yardstick. The last two cases carry a CHAR line that contradicts their
// bytes, and the bytes have to win for the files to match.
TEST(CharacterSet, EveryEncodingGivesTheSameDatabaseAsUtf8) {
  const std::string utf8 = withHeader("UTF-8", kPersonsUtf8);
  const DatabaseFiles expected = filesOf(utf8);
  const struct {
    const char* name;
    std::string gedcom;
  } cases[] = {
      {"UTF-8 with a byte order mark", "\xEF\xBB\xBF" + utf8},
      {"UTF-8 without CHAR", withHeader("", kPersonsUtf8)},
      {"CR LF", withLineEnds(utf8, "\r\n")},
      {"CR alone", withLineEnds(utf8, "\r")},
      {"LF CR", withLineEnds(utf8, "\n\r")},
      {"ANSEL", withHeader("ANSEL", kPersonsAnsel)},
      {"ANSEL without CHAR", withHeader("", kPersonsAnsel)},
      {"ANSEL, CR alone", withLineEnds(withHeader("ANSEL", kPersonsAnsel), "\r")},
      {"UTF-16 LE", utf16Of(withHeader("UNICODE", kPersonsUtf8), true, true)},
      {"UTF-16 BE", utf16Of(withHeader("UNICODE", kPersonsUtf8), false, true)},
      {"UTF-16 LE without a mark", utf16Of(withHeader("UNICODE", kPersonsUtf8), true, false)},
      {"UTF-16 BE, CR LF", utf16Of(withLineEnds(utf8, "\r\n"), false, true)},
      {"ANSI", withHeader("ANSI", kPersonsWindows1252)},
      {"windows-1252", withHeader("windows-1252", kPersonsWindows1252)},
      {"Cp1252, CR LF", withLineEnds(withHeader("Cp1252", kPersonsWindows1252), "\r\n")},
      {"Windows-1252 under CHAR ANSEL", withHeader("ANSEL", kPersonsWindows1252)},
      {"UTF-8 under CHAR ANSEL", withHeader("ANSEL", kPersonsUtf8)},
  };
  for (const auto& c : cases) EXPECT_EQ(filesOf(c.gedcom), expected) << c.name;

  // Equal files could still all be wrong in the same way, so the yardstick itself is checked here
  // against code page 437 bytes written out by hand.
  const ImportedDatabase db(utf8);
  auto stored = [&](int nameNumber) { return db.storedPiece(nameNumber); };
  // The chart shows the accented capital, and keeps the accented letter at the end.
  EXPECT_EQ(db.chartName(1), "M\x9ALLER, Zo\x89");
  // The fields of a person hold name numbers, which storedPiece turns into bytes. Stored pieces
  // keep the case of the file: ü is \x81 here, while the chart name above has the capital Ü, \x9A.
  EXPECT_EQ(stored(db.person(1).firstGivenName()), "Zo\x89");
  EXPECT_EQ(stored(db.person(1).surname()), "M\x81ller");
  EXPECT_EQ(stored(db.person(1).birthPlace(1)), "K\x94ln");
  EXPECT_EQ(stored(db.person(2).firstGivenName()), "Jos\x82");
  EXPECT_EQ(stored(db.person(2).surname()), "Se\xA4or");
  EXPECT_EQ(stored(db.person(3).surname()),
            "Stra\xE1"
            "e");
  EXPECT_EQ(stored(db.person(3).firstGivenName()), "S?ren");  // code page 437 has no ø
  EXPECT_EQ(stored(db.person(4).firstGivenName()), "Sime");   // Š is S with a caron
  EXPECT_EQ(stored(db.person(4).surname()), "\x90mile");
  // The one unknown character is the ø of Søren, stored as a question mark. The one unaccented
  // character is the Š of Šime, whose base letter survives. The É of Émile costs nothing, as code
  // page 437 has it.
  EXPECT_EQ(db.losses().count(Loss::UnknownCharacters), 1);
  EXPECT_EQ(db.losses().count(Loss::UnaccentedCharacters), 1);
}

// Bytes that are their own text are read where they lie; every other file is
// decoded into a text of its own. Either way the text is the copy's.
TEST(CharacterSet, AFileThatIsItsOwnTextIsViewedAndReadsAsItsCopy) {
  const std::string utf8 = withHeader("UTF-8", kPersonsUtf8);
  const struct {
    const char* name;
    std::string gedcom;
    const char* charset;  // given, or empty: found out
    bool viewed;
  } cases[] = {
      {"UTF-8", utf8, "", true},
      {"UTF-8 with a byte order mark", "\xEF\xBB\xBF" + utf8, "", true},
      {"UTF-8 without CHAR", withHeader("", kPersonsUtf8), "", true},
      {"UTF-8 under CHAR ANSEL", withHeader("ANSEL", kPersonsUtf8), "", true},
      {"UTF-8 as --charset said", utf8, "UTF-8", true},
      {"ASCII", withHeader("ASCII", "0 @I1@ INDI\n1 NAME Ann /Lee/\n"), "", true},
      {"a byte not valid in UTF-8", withHeader("UTF-8", "0 @I1@ INDI\n1 NAME Jos\xE9\n"), "",
       false},
      {"ANSEL", withHeader("ANSEL", kPersonsAnsel), "", false},
      {"UTF-16 LE", utf16Of(utf8, true, true), "", false},
      {"Windows-1252", withHeader("ANSI", kPersonsWindows1252), "", false},
      {"UTF-8 as --charset MACINTOSH said", utf8, "MACINTOSH", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Both decodings of a case go the same way, by detection or by the given name, so that they
    // differ in nothing but viewing or copying.
    const auto decode = [&](AsWritten asWritten) {
      if (*c.charset == '\0') return decodeGedcom(c.gedcom, asWritten);
      return *decodeGedcomAs(c.gedcom, c.charset, asWritten);
    };
    // A viewed text points into c.gedcom, which lives in the table and so outlasts both results.
    const DecodedText viewed = decode(AsWritten::Viewed);
    const DecodedText copied = decode(AsWritten::Copied);
    // A copy leaves the view null and holds its text in utf8; text() of the other result has to
    // equal it, whether that one points into the file or had to be decoded.
    EXPECT_EQ(copied.viewed.data(), nullptr);
    EXPECT_EQ(viewed.text(), copied.utf8);
    EXPECT_EQ(viewed.charset, copied.charset);
    EXPECT_EQ(viewed.invalidBytes, copied.invalidBytes);
    // Tests for a place within the file rather than for its first byte, because a text that begins
    // after a byte order mark is still a view.
    const bool inTheFile = viewed.text().data() >= c.gedcom.data() &&
                           viewed.text().data() < c.gedcom.data() + c.gedcom.size();
    EXPECT_EQ(inTheFile, c.viewed);
  }
}

// The cases fix which evidence wins. A byte order mark beats CHAR, and GEDCOM 7 means UTF-8 even
// with a bad byte. Without CHAR, valid UTF-8 is taken as such and other bytes as ANSEL. A CHAR
// that the bytes contradict is overruled, and the reported name then says so in parentheses.
TEST(CharacterSet, FindsTheCharacterSet) {
  // Two cases put a misleading VERS under SOUR: only the one under GEDC tells the GEDCOM version.
  // Plain ASCII bytes contradict nothing, so CHAR ANSEL stands, and a few stray marks among
  // well-placed ones do not overturn it either.
  const struct {
    const char* name;
    std::string bytes;
    const char* charset;
  } cases[] = {
      {"byte order mark over CHAR", "\xEF\xBB\xBF" + withHeader("ANSEL", ""), "UTF-8"},
      {"CHAR UTF-8", withHeader("UTF-8", ""), "UTF-8"},
      {"CHAR utf8", withHeader("utf8", ""), "UTF-8"},
      {"CHAR ANSEL", withHeader("ANSEL", ""), "ANSEL"},
      {"CHAR IBMPC", withHeader("IBMPC", ""), "code page 437"},
      {"CHAR IBM-PC", withHeader("IBM-PC", ""), "code page 437"},
      {"CHAR ANSI", withHeader("ANSI", ""), "Windows-1252"},
      {"CHAR ASCII", withHeader("ASCII", ""), "ASCII"},
      {"no CHAR, valid UTF-8", withHeader("", "0 @I1@ INDI\n1 NAME J\xC3\xB6rg\n"), "UTF-8"},
      {"no CHAR, not UTF-8", withHeader("", "0 @I1@ INDI\n1 NAME J\xE8org\n"), "ANSEL"},
      {"GEDCOM 7", "0 HEAD\n1 GEDC\n2 VERS 7.0\n0 TRLR\n", "UTF-8"},
      {"GEDCOM 7, a byte that is not UTF-8",
       "0 HEAD\n1 SOUR x\n2 VERS 5\n1 GEDC\n2 VERS 7.0\n0 @I1@ INDI\n1 NAME J\xE8org\n", "UTF-8"},
      {"GEDCOM 5.5, a byte that is not UTF-8",
       "0 HEAD\n1 SOUR x\n2 VERS 7\n1 GEDC\n2 VERS 5.5\n0 @I1@ INDI\n1 NAME J\xE8org\n", "ANSEL"},
      {"CHAR unknown", withHeader("KLINGON", ""), "UTF-8 (the header's CHAR KLINGON is not known)"},
      {"CHAR ANSEL, bytes UTF-8", withHeader("ANSEL", "0 @I1@ INDI\n1 NAME J\xC3\xB6rg\n"),
       "UTF-8 (the header's CHAR ANSEL does not fit the bytes)"},
      {"CHAR ANSI, bytes UTF-8", withHeader("ANSI", "0 @I1@ INDI\n1 NAME J\xC3\xB6rg\n"),
       "UTF-8 (the header's CHAR ANSI does not fit the bytes)"},
      {"CHAR ANSEL, ASCII bytes", withHeader("ANSEL", "0 @I1@ INDI\n1 NAME Jorg\n"), "ANSEL"},
      {"CHAR ANSEL, bytes Windows-1252", withHeader("ANSEL", kPersonsWindows1252),
       "Windows-1252 (the header's CHAR ANSEL does not fit the bytes)"},
      {"CHAR ANSEL, marks shown alone",
       withHeader("ANSEL", std::string(kPersonsAnsel) + "1 NOTE acute \xE2, grave \xE1, caron \xE9 "
                                                        "tilde \xE4 ring \xEA.\n"),
       "ANSEL"},
      {"CHAR ANSEL, one mark astray",
       withHeader("ANSEL", std::string(kPersonsAnsel) + "1 NOTE x\xE2\n"), "ANSEL"},
  };
  for (const auto& c : cases) EXPECT_EQ(decodeGedcom(c.bytes).charset, c.charset) << c.name;
  // Lines may end in CR alone, a longer tag such as CHARACTER is not taken for CHAR, and blanks
  // around the value are dropped.
  EXPECT_EQ(headerCharset("0 HEAD\r1 CHARACTER X\r1 CHAR  IBMPC \r0 TRLR\r"), "IBMPC");
  // The header ends at the next record of level 0, so a CHAR line further down does not count.
  EXPECT_EQ(headerCharset("0 HEAD\n0 @I1@ INDI\n1 CHAR ANSEL\n"), "");
}

TEST(CharacterSet, BytesTheCharacterSetDoesNotAllowAreCounted) {
  const DecodedText utf8 = decodeGedcom(withHeader("UTF-8", "0 INDI\n1 NAME Jos\xE9\n"));
  EXPECT_EQ(utf8.invalidBytes, 1);
  EXPECT_NE(utf8.utf8.find("Jos\xC3\xA9"), std::string::npos);  // read as Windows-1252
  // \x90 stands for no character in ANSEL: it becomes a question mark, and the letters around it
  // stay.
  long invalid = 0;
  EXPECT_EQ(anselToUtf8("a\x90"
                        "b",
                        invalid),
            "a?b");
  EXPECT_EQ(invalid, 1);
  // The extra x leaves half a unit at the end, which counts as one invalid byte.
  const DecodedText odd = decodeGedcom(utf16Of(withHeader("UNICODE", ""), true, true) + "x");
  EXPECT_EQ(odd.invalidBytes, 1);
  // A lone surrogate; then a pair, a character beyond the basic plane, which is valid.
  const DecodedText surrogates = decodeGedcom(std::string("\xFF\xFE"
                                                          "0\0 \0\x00\xD8x\0",
                                                          10) +
                                              std::string("\x3D\xD8\x00\xDE", 4));
  // Bytes are counted, not characters: the lone unit D800 counts two but gives one question mark,
  // and the x after it is still read. The pair D83D DE00 is 0x10000 + (0x3D << 10) + 0x200 =
  // U+1F600, four bytes in UTF-8. The literals carry explicit lengths because they contain zero
  // bytes.
  EXPECT_EQ(surrogates.invalidBytes, 2);
  EXPECT_EQ(surrogates.utf8, "0 ?x\xF0\x9F\x98\x80");
}

// Runs both steps in a row. For \xE2 and e, the acute is moved behind its letter as U+0301, and
// toCp437 then composes the two into é, \x82.
TEST(CharacterSet, AnselMarksComeBeforeTheirLetterAndAreComposed) {
  long invalid = 0;
  Losses losses;
  const struct {
    std::string_view ansel;
    std::string_view cp437;
  } cases[] = {
      {"\xE2"
       "e",
       "\x82"},  // é
      {"\xE8"
       "A",
       "\x8E"},  // Ä
      {"\xEA"
       "a",
       "\x86"},  // å
      {"\xF0"
       "c",
       "\x87"},  // ç
      {"\xEE"
       "o",
       "o"},  // ő: code page 437 lacks it
      {"\xE9"
       "S",
       "S"},  // Š
      {"\xA1"
       "od\xE2z",
       "?odz"},  // Łódź: Ł has no decomposition
      {"\xE2\xE8"
       "u",
       "\xA3"},                       // ú takes one of its two marks
      {"x\xE2", "x"},                 // a mark with no letter after it
      {"\xE2\ny", " y"},              // nor before the line's end
      {"\xC7\xCF\xC3", "\xE1\xE1?"},  // ß in both places, ©
  };
  for (const auto& c : cases) {
    EXPECT_EQ(toCp437(anselToUtf8(c.ansel, invalid), losses), c.cp437) << c.ansel;
  }
  // One counter serves all the cases, so this also says that a mark without a letter is no invalid
  // byte.
  EXPECT_EQ(invalid, 0);
}

// Text is composed first. A character that code page 437 lacks falls back to its base letter and
// counts as unaccented, or becomes a question mark and counts as unknown. Control characters,
// no-break spaces and joiners change without counting as a loss.
TEST(CharacterSet, TextBecomesCodePage437) {
  const struct {
    std::string_view utf8;
    std::string_view cp437;
    long unaccented, unknown;
  } cases[] = {
      {"Smith", "Smith", 0, 0},
      {"Fran\xC3\xA7ois", "Fran\x87ois", 0, 0},
      {"e\xCC\x81", "\x82", 0, 0},  // e and a combining acute: é
      {"\xC5\x91z", "oz", 1, 0},    // ő
      {"\xC5\xA0", "S", 1, 0},      // Š
      {"q\xCC\x83", "q", 1, 0},     // q with a tilde: the accent goes
      {"\xE4\xB8\xAD", "?", 0, 1},  // a CJK character
      {"\xE2\x98\xBA", "?", 0, 1},  // ☺: a control byte in code page 437
      {"a\tb\x01"
       "c",
       "a b c", 0, 0},  // control characters become blanks
      {"a\xC2\xA0"
       "b",
       "a b", 0, 0},  // a no-break space
      {"a\xE2\x80\x8D"
       "b",
       "ab", 0, 0},                            // a zero-width joiner
      {"\xC3\x9F\xC2\xB0", "\xE1\xF8", 0, 0},  // ß°
      // Capitals code page 437 lacks lose their accent, not their case.
      {"\xC3\x93scar \xC3\x81lvarez", "Oscar Alvarez", 2, 0},              // Óscar Álvarez
      {"\xC3\x8Dsafold \xC5\xB8", "Isafold Y", 2, 0},                      // Ísafold Ÿ
      {"\xC3\x89mile \xC3\x84sa \xC3\x91", "\x90mile \x8Esa \xA5", 0, 0},  // É Ä Ñ it has
  };
  for (const auto& c : cases) {
    // Fresh for each case, since the counts are compared case by case.
    Losses losses;
    EXPECT_EQ(toCp437(c.utf8, losses), c.cp437) << c.utf8;
    EXPECT_EQ(losses.count(Loss::UnaccentedCharacters), c.unaccented) << c.utf8;
    EXPECT_EQ(losses.count(Loss::UnknownCharacters), c.unknown) << c.utf8;
  }
}

// The quick mapping of text below U+0300 gives what composing it through ICU
// gives: the same bytes, the same losses, each with the same detail.
void expectMappedAlike(const std::string& utf8) {
  Losses quick, composed;
  // Listing is switched on before the mapping, because the entries are compared below as well as
  // the counts.
  quick.listEntries();
  composed.listEntries();
  EXPECT_EQ(toCp437(utf8, quick), toCp437Composed(utf8, composed)) << utf8;
  for (const Loss loss : {Loss::UnaccentedCharacters, Loss::UnknownCharacters}) {
    EXPECT_EQ(quick.count(loss), composed.count(loss)) << utf8;
  }
  // The loop indexes both lists with one counter, so unequal sizes must stop here. ASSERT leaves
  // only this function; the calling test goes on with its next text.
  ASSERT_EQ(quick.entries().size(), composed.entries().size()) << utf8;
  for (std::size_t i = 0; i < quick.entries().size(); ++i) {
    EXPECT_EQ(quick.entries()[i].detail, composed.entries()[i].detail) << utf8;
  }
}

TEST(CharacterSet, TextBelowTheCombiningMarksMapsAsThroughComposing) {
  // Runs past U+0300 on purpose: the characters up to U+033F are combining marks, where the quick
  // mapping no longer applies.
  for (char32_t c = 1; c < 0x340; ++c) {
    std::string alone, between = "a", withMark;
    appendUtf8(alone, c);
    appendUtf8(between, c);
    // Puts the character between two letters, so that a mark has one to join before it, and adds a
    // control character, which becomes a blank.
    between += "b\x01";
    appendUtf8(withMark, c);
    withMark += "\xCC\x81";  // U+0301 after it: composed where it can be
    expectMappedAlike(alone);
    expectMappedAlike(between);
    expectMappedAlike(withMark);
    // The same character twice shows whether repeated losses are counted and listed alike.
    expectMappedAlike(alone + alone);
  }
  // Bytes that are no UTF-8, or overlong: ICU's reading of them holds.
  for (const char* bytes : {"a\xC2", "\xC0\x80", "\xC1\xBF", "\xC3(", "\x80x", "\xCB\xBF\xCC",
                            "\xE2\x82\xAC", "\xCB\xBF\xCD\x81"}) {
    // Covers a sequence cut short, overlong forms, a lead byte without its follower and a follower
    // without its lead. \xCB\xBF is U+02FF, the last character before the marks; it is followed
    // once by half a sequence and once by U+0341.
    expectMappedAlike(bytes);
  }
  const kelbra::testing::GeneratedGedcom generated(
      {.generations = 4, .personsPerGeneration = 40, .seed = 1066, .everyPersonNoted = true});
  const std::string& text = generated.text();
  // Takes each line from after its first blank up to its CR: "1 NAME Ann" gives "NAME Ann". Moving
  // on to the CR skips the other blanks of the line. The loop relies on a CR after each blank it
  // finds, since the search goes on from there.
  for (std::size_t at = text.find(' '); at != std::string::npos; at = text.find(' ', at + 1)) {
    const std::size_t end = text.find('\r', at);
    expectMappedAlike(text.substr(at + 1, end - at - 1));
    at = end;
  }
}

// \xA6 is Š in ISO-8859-15 but a broken bar in Windows-1252, so the surname comes out as Sime only
// if the named set is really used.
TEST(CharacterSet, OtherCharacterSetsAreReadByTheirName) {
  const ImportedDatabase db(withHeader("ISO-8859-15", "0 INDI\n1 NAME Jos\xE9 /\xA6ime/\n"));
  EXPECT_EQ(db.result().charset, "ISO-8859-15");
  EXPECT_EQ(db.storedPiece(db.person(1).firstGivenName()), "Jos\x82");
  EXPECT_EQ(db.storedPiece(db.person(1).surname()), "Sime");
}

// In Macintosh text \x8E is é and \x9F is ü, while Windows-1252 has Ž and Ÿ there, so a wrong
// choice of set would show in both names.
TEST(CharacterSet, MacintoshFilesAreReadThroughTheirName) {
  const ImportedDatabase db(withHeader("MACINTOSH", "0 INDI\n1 NAME Jos\x8E /M\x9Fller/\n"));
  EXPECT_EQ(db.storedPiece(db.person(1).firstGivenName()), "Jos\x82");
  EXPECT_EQ(db.storedPiece(db.person(1).surname()), "M\x81ller");
}

// The bytes make a round trip: \x82 is decoded to é and mapped back to \x82, so the stored names
// equal those in the file.
TEST(CharacterSet, CodePage437FilesAreReadAsTheyAre) {
  const ImportedDatabase db(withHeader("IBMPC", "0 INDI\n1 NAME Jos\x82 /M\x81ller/\n"));
  EXPECT_EQ(db.storedPiece(db.person(1).firstGivenName()), "Jos\x82");
  EXPECT_EQ(db.storedPiece(db.person(1).surname()), "M\x81ller");
}

}  // namespace
}  // namespace kelbra::import
