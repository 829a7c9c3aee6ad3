/*
 * Checks how the 17 text bytes of a names record turn into a name piece, and how pieces then
 * become chart surnames, inverted and natural names, and search keys. Most tests walk a table of
 * cases, either as a parameterised suite or in a loop. Pieces reach the code by two routes,
 * straight from the text bytes or through a names file of 21-byte records, and the same cases must
 * come out alike on both. Two trims are told apart: the one for search keys drops codes above 127
 * from the end, the one for display keeps accented letters there.
 */
#include "paf/name_pieces.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "platform/failure.h"
#include "support/paf_builder.h"
#include "support/temp_folder.h"

namespace kelbra {
namespace {

// The 17 text bytes of a names record, filled with blanks as the database keeps them.
std::string stored(std::string_view text) {
  std::string bytes(text);
  // The resize both fills and cuts, so the result has 17 bytes whatever comes in: "Smith" gains 12
  // blanks, and a longer text would lose its end.
  bytes.resize(17, ' ');
  return bytes;
}

// The code page 437 text of a UTF-8 text, filled up to 17 bytes.
std::string pieceBytes(std::string_view utf8) {
  return stored(utf8ToCp437(utf8));
}

// The bytes and the piece are std::string and not C strings because some cases hold zero bytes,
// where a C string would end.
struct PieceCase {
  const char* what;
  std::string bytes;  // the 17 text bytes
  std::string piece;
};

// Names the case in test listings and failure messages.
void PrintTo(const PieceCase& c, std::ostream* out) {
  *out << c.what;
}

// Both tests of this suite run for each case below, so a new row checks the direct cleaning and
// the reading from a record together.
class PieceText : public ::testing::TestWithParam<PieceCase> {};

TEST_P(PieceText, IsCleanedFromTheStoredBytes) {
  EXPECT_EQ(pieceFromText(GetParam().bytes), GetParam().piece) << GetParam().what;
}

// The charts read each piece from its names record, through a faster trim.
TEST_P(PieceText, IsTheSameReadFromItsNamesRecord) {
  // A record is two link bytes, 17 text bytes and two more bytes. Name number 1 starts at offset
  // 21, so its text fills offsets 23 to 39 of the 42 bytes.
  std::vector<std::uint8_t> file(2 * 21, 0);  // the header, then name number 1
  std::copy(GetParam().bytes.begin(), GetParam().bytes.end(), file.begin() + 21 + 2);
  const PafFile names(file, 21);
  EXPECT_EQ(fetchPiece(names, 1), GetParam().piece) << GetParam().what;
}

// The cases fix three rules. Trailing blanks, zeros, controls and codes above 127 that are not
// letters go, but one character is left. What stands before the end stays as it is. A piece that
// starts with a number above zero becomes empty, so "2nd" and ".5 mile" vanish while "0 5th
// Street" and "-2 x" stay. The literal with "cd" is split because a hex escape would take the c
// and d as further digits, and the text of zeros needs its explicit length of 17.
INSTANTIATE_TEST_SUITE_P(
    Pieces, PieceText,
    ::testing::Values(
        PieceCase{"trailing blanks go", stored("Smith"), "Smith"},
        PieceCase{"inner blanks stay", stored("Mary Ann"), "Mary Ann"},
        PieceCase{"a piece of blanks is one blank", stored(""), " "},
        PieceCase{"leading blanks stay", stored("  Lee"), "  Lee"},
        PieceCase{"a trailing code 130 stays", stored("Ren\x82"), "Ren\x82"},
        PieceCase{"other codes above 127 and controls go from the end",
                  "Anna\x82\xFF\x01\x9B\xA6\xB3        ", "Anna\x82"},
        PieceCase{"the letters 160-165 stay", stored("Pe\xA4"), "Pe\xA4"},
        PieceCase{"the letter 154 stays", stored("Gr\x9A"), "Gr\x9A"},
        PieceCase{"code 127 stays", stored("Ab\x7F"), "Ab\x7F"},
        PieceCase{"trailing zeros and controls go",
                  std::string("Lee\0\x01\x1F\0\0\0\0\0\0\0\0\0\0\0", 17), "Lee"},
        PieceCase{"an inner control stays",
                  stored("Ab\x01"
                         "cd"),
                  "Ab\x01"
                  "cd"},
        PieceCase{"seventeen letters stay", "ABCDEFGHIJKLMNOPQ", "ABCDEFGHIJKLMNOPQ"},
        PieceCase{"one letter stays", stored("A"), "A"},
        PieceCase{"of zeros only the first stays", std::string(17, '\0'), std::string(1, '\0')},
        PieceCase{"a leading number above zero: 2nd", stored("2nd"), ""},
        PieceCase{"a blank, then 12 Main", stored(" 12 Main"), ""},
        PieceCase{"0.5", stored("0.5"), ""}, PieceCase{"012", stored("012"), ""},
        PieceCase{"+3 with its sign", stored("+3 Ward"), ""},
        PieceCase{".5 without a leading digit", stored(".5 mile"), ""},
        PieceCase{"an exponent too large for a double", stored("9E99999"), ""},
        PieceCase{"0 reads as zero", stored("0"), "0"},
        PieceCase{"0.0 reads as zero", stored("0.0 x"), "0.0 x"},
        PieceCase{"-2 x reads as negative", stored("-2 x"), "-2 x"},
        PieceCase{"only the leading number counts", stored("0 5th Street"), "0 5th Street"},
        PieceCase{"a sign alone is no number", stored("- 2"), "- 2"},
        PieceCase{"a letter first is no number", stored("St 2"), "St 2"}));

// The piece is given as already trimmed; these cases cover the folding and the replacement, not
// the cleaning of stored bytes.
struct SurnameCase {
  std::string piece;
  std::string chartSurname;
};

// Names the case in test listings and failure messages.
void PrintTo(const SurnameCase& c, std::ostream* out) {
  *out << '"';
  // The loop variable is unsigned because a signed char above 127 would turn negative and print as
  // a long hex number. Code 130 prints as \x82, and std::dec afterwards undoes std::hex, which
  // otherwise stays set on the stream.
  for (unsigned char ch : c.piece) {
    if (ch >= 32 && ch < 127) {
      *out << ch;
    } else {
      *out << "\\x" << std::hex << static_cast<int>(ch) << std::dec;
    }
  }
  *out << '"';
}

class ChartSurname : public ::testing::TestWithParam<SurnameCase> {};

TEST_P(ChartSurname, IsFoldedOrReplaced) {
  EXPECT_EQ(chartSurname(GetParam().piece), GetParam().chartSurname) << GetParam().piece;
}

// Eight underscores stand in for a surname that is empty, a single blank, or begins with UNKNOWN
// after at most one blank. The comparison sees the stored case, so "Unknown" is folded like a real
// surname, and two leading blanks also escape the replacement. The folding lowers codes above Z by
// 32, which turns the underscore (95) into a question mark (63) and the opening brace (123) into a
// bracket (91).
INSTANTIATE_TEST_SUITE_P(
    Surnames, ChartSurname,
    ::testing::Values(SurnameCase{"smith", "SMITH"}, SurnameCase{"O'neil", "O'NEIL"},
                      SurnameCase{"van der Berg", "VAN DER BERG"}, SurnameCase{"Le_Roy", "LE?ROY"},
                      SurnameCase{"{Brace", "[BRACE"}, SurnameCase{"M\x82ller", "M\x90LLER"},
                      SurnameCase{"", "________"}, SurnameCase{" ", "________"},
                      SurnameCase{"UNKNOWN", "________"}, SurnameCase{"UNKNOWNSON", "________"},
                      SurnameCase{" UNKNOWN", "________"}, SurnameCase{"Unknown", "UNKNOWN"},
                      SurnameCase{"  UNKNOWN", "  UNKNOWN"}));

struct NameCase {
  const char* given1;
  const char* given2;
  const char* inverted;
  const char* natural;
};

// Names the case in test listings and failure messages.
void PrintTo(const NameCase& c, std::ostream* out) {
  *out << '"' << c.given1 << "\", \"" << c.given2 << '"';
}

class NameForms : public ::testing::TestWithParam<NameCase> {};

// The surname is handed over ready in capitals, so a failure here points at the given-name
// fragments or at the way they are joined.
TEST_P(NameForms, AreBuiltFromTheSurnameAndTheFragments) {
  const NameCase& c = GetParam();
  const GivenNameFragments fragments = givenNameFragments(c.given1, c.given2);
  EXPECT_EQ(invertedName("SMITH", fragments), c.inverted);
  EXPECT_EQ(naturalName("SMITH", fragments), c.natural);
}

// The inverted name is the surname followed by both fragments, separators included. The natural
// names agree with dropping the leading commas and blanks of each fragment and joining with one
// blank each time, even around an empty one. That is why "John" alone gives two blanks before
// SMITH, and ",Jo" with " Ann" gives "Jo Ann SMITH".
INSTANTIATE_TEST_SUITE_P(
    Forms, NameForms,
    ::testing::Values(NameCase{"John", "William", "SMITH, John William", "John William SMITH"},
                      NameCase{"John", "", "SMITH, John", "John  SMITH"},
                      NameCase{"", "William", "SMITH, William", " William SMITH"},
                      NameCase{"", "", "SMITH", "  SMITH"},
                      NameCase{" ", "Ann", "SMITH,   Ann", " Ann SMITH"},
                      NameCase{",Jo", " Ann", "SMITH, ,Jo  Ann", "Jo Ann SMITH"}));

// The comma goes to the first given name that is there: "Wm" gets a plain blank after "john" but
// ", " when it stands alone. An empty name yields an empty fragment without a separator, and no
// letter changes case.
TEST(GivenNameFragments, KeepTheirSeparatorsAndTheStoredCase) {
  const GivenNameFragments both = givenNameFragments("john", "Wm");
  EXPECT_EQ(both.first, ", john");
  EXPECT_EQ(both.second, " Wm");
  const GivenNameFragments secondOnly = givenNameFragments("", "Wm");
  EXPECT_EQ(secondOnly.first, "");
  EXPECT_EQ(secondOnly.second, ", Wm");
}

// A surname stored in code page 437 and the chart surname shown for it, both written
// here in UTF-8.
struct ShownSurnameCase {
  const char* stored;
  const char* shown;
};

// An accent survives only where code page 437 has the accented capital. E-acute has one, so it
// stays accented, while i-acute has none and becomes a plain I.
TEST(ChartSurname, FoldsAccentedLettersToTheirCapitals) {
  const ShownSurnameCase cases[] = {
      {"Mar\u00EDn", "MARIN"},
      {"Jim\u00E9nez", "JIM\u00C9NEZ"},
      {"Mu\u00F1oz", "MU\u00D1OZ"},
      {"M\u00FCller", "M\u00DCLLER"},
      {"Dub\u00E9", "DUB\u00C9"},
      {"Gar\u00E7on", "GAR\u00C7ON"},
      {"B\u00E4ck", "B\u00C4CK"},
      {"\u00E5berg", "\u00C5BERG"},
      {"L\u00E6sk", "L\u00C6SK"},
      {"Str\u00F6m", "STR\u00D6M"},
      {"\u00E1\u00E0\u00E2", "AAA"},
      {"\u00E8\u00EA\u00EB", "EEE"},
      {"\u00ED\u00EC\u00EE\u00EF", "IIII"},
      {"\u00F3\u00F2\u00F4", "OOO"},
      {"\u00FA\u00F9\u00FB", "UUU"},
      {"Ha\u00FF", "HAY"},
      {"\u00C5SA \u00C9MILE", "\u00C5SA \u00C9MILE"},  // capitals stay
      {"Stra\u00DFe", "STRA\u00DFE"},                  // no capital in code page 437: stays
      {"\u00A2\u2502\u00AA", "\u00A2\u2502\u00AA"},    // not letters: stay
      {"Le_Roy{", "LE?ROY["},                          // the folding of codes up to 127 is kept
  };
  // The name stored hides the padding helper inside this loop. The next test calls that helper and
  // therefore binds storedText instead.
  for (const auto& [stored, shown] : cases) {
    EXPECT_EQ(cp437ToUtf8(chartSurname(utf8ToCp437(stored))), shown) << stored;
  }
}

// Here the piece is cut from the padded bytes first, so the trim takes part. E-acute (130) and
// sharp s (225) lie above 127, and a trim that dropped such codes would show "DUB" and "WEI".
TEST(ChartSurname, AFinalLetterOfTheStoredPieceIsShown) {
  const ShownSurnameCase cases[] = {
      {"Dub\u00E9", "DUB\u00C9"},
      {"Wei\u00DF", "WEI\u00DF"},
      {"Strau\u00DF", "STRAU\u00DF"},
  };
  for (const auto& [storedText, shown] : cases) {
    EXPECT_EQ(cp437ToUtf8(chartSurname(pieceFromText(stored(utf8ToCp437(storedText))))), shown)
        << storedText;
  }
}

// A name typed (in UTF-8, as the terminal turns it into code page 437) and a stored
// piece that the search must find for it.
struct TypedNameCase {
  const char* typed;
  const char* stored;
};

// A typed name may yield several keys, and it is enough that one equals the key of the stored
// piece; the order of the keys is left to the next test.
TEST(TypedNameKeys, HoldTheKeyOfTheStoredPieceItNames) {
  const TypedNameCase cases[] = {
      {"Dub\u00E9", "Dub\u00E9"},
      {"DUB\u00C9", "Dub\u00E9"},
      {"M\u00C4RTA", "M\u00E4rta"},
      {"m\u00E4rta", "M\u00E4rta"},
      {"M\u00DCLLER", "M\u00FCller"},
      {"\u00C7elik", "\u00E7elik"},
      {"\u00C5SA", "\u00E5sa"},
      {"\u00C6SIR", "\u00E6sir"},
      {"\u00D6BERG", "\u00F6berg"},
      {"MU\u00D1OZ", "Mu\u00F1oz"},
      {"Smith  ", "Smith"},
      {"smith", "Smith"},
      {"\u00C9mile", "\u00C9mile"},
      {"\u00C9MILE", "\u00C9mile"},
      {"\u00E9mile", "\u00C9mile"},
      {"\u00C5sa", "\u00C5sa"},
      {"\u00D6DEG\u00C5RD", "\u00D6deg\u00E5rd"},
      // Capitals code page 437 lacks are stored without their accent.
      {"\u00D3scar", "Oscar"},
      {"\u00C1LVAREZ", "Alvarez"},
      {"\u00E1lvarez", "Alvarez"},
      {"\u00C1lvarez", "\u00E1lvarez"},
  };
  for (const auto& [typed, storedText] : cases) {
    const std::string storedKey = upperCased(trailingTrim(pieceBytes(storedText)));
    const std::vector<std::string> keys = typedNameKeys(utf8ToCp437(typed));
    EXPECT_NE(std::find(keys.begin(), keys.end(), storedKey), keys.end()) << typed;
  }
}

// Whole lists are compared, so the number and the order of the keys count as well. The typed texts
// are code page 437 bytes here: U-umlaut 9A folds to 7A, and the small letter 81 folds to 61 for
// the second key. Blanks alone leave the key of one blank.
TEST(TypedNameKeys, BeginWithTheTypedSpellingFoldedAsTheNameTreeIsOrdered) {
  const struct {
    const char* typed;
    std::vector<std::string> keys;
  } cases[] = {
      {"Smith ", {"SMITH"}},
      {"Le_Roy", {"LE?ROY"}},
      {"   ", {" "}},
      // U-umlaut: as typed, as the stored u-umlaut folds.
      {"M\x9Aller", {"M\x7ALLER", "M\x61LLER"}},
      // e-acute: as typed, then raised to E-acute at the front.
      {"\x82mile", {"\x62MILE", "\x70MILE"}},
      // o-acute: as typed, then with the O its missing capital is stored as.
      {"\xA2scar", {"\x82SCAR", "OSCAR"}},
  };
  for (const auto& [typed, keys] : cases) {
    EXPECT_EQ(typedNameKeys(typed), keys) << typed;
  }
}

// Each code above Z is lowered by 32, whether or not it is a letter, so 127 becomes the underscore
// (95) and 255 becomes 223. Codes up to Z stay, digits and punctuation included.
TEST(UpperCased, MovesEveryCodeAboveZ) {
  EXPECT_EQ(upperCased("az_{\x7F"), "AZ?[_");
  EXPECT_EQ(upperCased("\x80\xFF"), "\x60\xDF");
  EXPECT_EQ(upperCased("AZ09 ,'"), "AZ09 ,'");
}

// The character that survives is the first one, even if it is of a kind the trim removes. Empty
// input stays empty.
TEST(TrailingTrim, NeverRemovesTheLastCharacter) {
  EXPECT_EQ(trailingTrim(""), "");
  EXPECT_EQ(trailingTrim(std::string(1, '\0')), std::string(1, '\0'));
  EXPECT_EQ(trailingTrim("\x82\x82"), "\x82");
}

// The two trims differ on final letters above 127: for "Dub\x82  " the key is "Dub" and the shown
// text keeps the accent. The line-drawing code B3 is no letter, so the display trim removes it
// too, down to the one character that must remain.
TEST(TrailingTrim, OfTheKeysStillRemovesEveryCodeAbove127) {
  EXPECT_EQ(trailingTrim("Dub\x82  "), "Dub");
  EXPECT_EQ(trimForShow("Dub\x82  "), "Dub\x82");
  EXPECT_EQ(trimForShow("\xB3\xB3"), "\xB3");
  EXPECT_EQ(trailingTrim("Wei\xE1"), "Wei");
  EXPECT_EQ(trimForShow("Wei\xE1 "), "Wei\xE1");
}

// Writes a small database with the name "Smith" into a temporary folder before each test and reads
// pieces back from its names file.
class FetchPiece : public ::testing::Test {
 protected:
  void SetUp() override {
    paf.person({});
    smith = paf.name("Smith");
    paf.setNamesHeaderText("7");  // a short number: bytes 3-19 of the header are blanks
    paf.writeTo(folder.path());
  }
  // Opens the file anew on each call, so a test can change it on disk first and then see the
  // change.
  PafFile names() const { return PafFile(folder / "NAME2.DAT", 21); }

  testing::TempFolder folder;
  testing::PafBuilder paf;
  int smith = 0;
};

TEST_F(FetchPiece, ReadsTheRecordAfterTheNameNumber) {
  EXPECT_EQ(fetchPiece(names(), smith), "Smith");
  EXPECT_EQ(fetchPiece(names(), 1), "NAME");  // the root of the name tree
}

// Read as an ordinary record, this header would give one blank, because its text bytes are blanks.
// The empty piece therefore shows that number 0 is treated apart.
TEST_F(FetchPiece, NameNumberZeroIsNoPieceWhateverTheHeaderHolds) {
  EXPECT_EQ(fetchPiece(names(), 0), "");
  EXPECT_EQ(chartSurname(fetchPiece(names(), 0)), "________");
}

// The result is the same as for a record of 17 zero bytes, where the trim leaves just the first.
TEST_F(FetchPiece, ARecordBeyondTheEndIsOneZeroByte) {
  EXPECT_EQ(fetchPiece(names(), 500), std::string(1, '\0'));
}

TEST_F(FetchPiece, ARecordCutShortByTheEndOfTheFileKeepsTheBytesThatAreThere) {
  // "Smith" is the last record, at offset smith * 21: keep its link bytes and "Smi".
  std::filesystem::resize_file(folder.path() / "NAME2.DAT", (smith * 21) + 2 + 3);
  // One open file serves both reads below, so the second also shows that meeting the end of the
  // file does not spoil a later read.
  const PafFile file = names();
  EXPECT_EQ(fetchPiece(file, smith), "Smi");
  EXPECT_EQ(fetchPiece(file, smith), "Smi");
}

// A negative number must fail and not pass for a missing name, as number 0 does.
TEST_F(FetchPiece, ANegativeNameNumberFailsWithCode63) {
  try {
    fetchPiece(names(), -2);
    FAIL() << "no failure";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.code, kBadRecordNumber);
  }
}

}  // namespace
}  // namespace kelbra
