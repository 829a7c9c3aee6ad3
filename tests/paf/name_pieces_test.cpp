#include "paf/name_pieces.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>

#include "platform/failure.h"
#include "support/paf_builder.h"
#include "support/temp_folder.h"

namespace kelbra {
namespace {

// The 17 text bytes of a names record, filled with blanks as the database keeps them.
std::string stored(std::string_view text) {
  std::string bytes(text);
  bytes.resize(17, ' ');
  return bytes;
}

struct PieceCase {
  const char* what;
  std::string bytes;  // the 17 text bytes
  std::string piece;
};

// Names the case in test listings and failure messages.
void PrintTo(const PieceCase& c, std::ostream* out) {
  *out << c.what;
}

class PieceText : public ::testing::TestWithParam<PieceCase> {};

TEST_P(PieceText, IsCleanedFromTheStoredBytes) {
  EXPECT_EQ(pieceFromText(GetParam().bytes), GetParam().piece) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Pieces, PieceText,
    ::testing::Values(PieceCase{"trailing blanks go", stored("Smith"), "Smith"},
                      PieceCase{"inner blanks stay", stored("Mary Ann"), "Mary Ann"},
                      PieceCase{"a piece of blanks is one blank", stored(""), " "},
                      PieceCase{"leading blanks stay", stored("  Lee"), "  Lee"},
                      PieceCase{"a trailing code 130 goes", stored("Ren\x82"), "Ren"},
                      PieceCase{"codes above 127 and controls go from the end",
                                "Anna\xFF\x01\x82          ", "Anna"},
                      PieceCase{"code 127 stays", stored("Ab\x7F"), "Ab\x7F"},
                      PieceCase{"a leading number above zero: 2nd", stored("2nd"), ""},
                      PieceCase{"a blank, then 12 Main", stored(" 12 Main"), ""},
                      PieceCase{"0.5", stored("0.5"), ""}, PieceCase{"012", stored("012"), ""},
                      PieceCase{"+3 with its sign", stored("+3 Ward"), ""},
                      PieceCase{".5 without a leading digit", stored(".5 mile"), ""},
                      PieceCase{"an exponent too large for a double", stored("9E99999"), ""},
                      PieceCase{"0 reads as zero", stored("0"), "0"},
                      PieceCase{"0.0 reads as zero", stored("0.0 x"), "0.0 x"},
                      PieceCase{"-2 x reads as negative", stored("-2 x"), "-2 x"},
                      PieceCase{"only the leading number counts", stored("0 5th Street"),
                                "0 5th Street"},
                      PieceCase{"a sign alone is no number", stored("- 2"), "- 2"},
                      PieceCase{"a letter first is no number", stored("St 2"), "St 2"}));

struct SurnameCase {
  std::string piece;
  std::string chartSurname;
};

// Names the case in test listings and failure messages.
void PrintTo(const SurnameCase& c, std::ostream* out) {
  *out << '"';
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

INSTANTIATE_TEST_SUITE_P(
    Surnames, ChartSurname,
    ::testing::Values(SurnameCase{"smith", "SMITH"}, SurnameCase{"O'neil", "O'NEIL"},
                      SurnameCase{"van der Berg", "VAN DER BERG"}, SurnameCase{"Le_Roy", "LE?ROY"},
                      SurnameCase{"{Brace", "[BRACE"}, SurnameCase{"M\x82ller", "M\x62LLER"},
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

TEST_P(NameForms, AreBuiltFromTheSurnameAndTheFragments) {
  const NameCase& c = GetParam();
  const GivenNameFragments fragments = givenNameFragments(c.given1, c.given2);
  EXPECT_EQ(invertedName("SMITH", fragments), c.inverted);
  EXPECT_EQ(naturalName("SMITH", fragments), c.natural);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, NameForms,
    ::testing::Values(NameCase{"John", "William", "SMITH, John William", "John William SMITH"},
                      NameCase{"John", "", "SMITH, John", "John  SMITH"},
                      NameCase{"", "William", "SMITH, William", " William SMITH"},
                      NameCase{"", "", "SMITH", "  SMITH"},
                      NameCase{" ", "Ann", "SMITH,   Ann", " Ann SMITH"},
                      NameCase{",Jo", " Ann", "SMITH, ,Jo  Ann", "Jo Ann SMITH"}));

TEST(GivenNameFragments, KeepTheirSeparatorsAndTheStoredCase) {
  const GivenNameFragments both = givenNameFragments("john", "Wm");
  EXPECT_EQ(both.first, ", john");
  EXPECT_EQ(both.second, " Wm");
  const GivenNameFragments secondOnly = givenNameFragments("", "Wm");
  EXPECT_EQ(secondOnly.first, "");
  EXPECT_EQ(secondOnly.second, ", Wm");
}

TEST(UpperCased, MovesEveryCodeAboveZ) {
  EXPECT_EQ(upperCased("az_{\x7F"), "AZ?[_");
  EXPECT_EQ(upperCased("\x80\xFF"), "\x60\xDF");
  EXPECT_EQ(upperCased("AZ09 ,'"), "AZ09 ,'");
}

TEST(TrailingTrim, NeverRemovesTheLastCharacter) {
  EXPECT_EQ(trailingTrim(""), "");
  EXPECT_EQ(trailingTrim(std::string(1, '\0')), std::string(1, '\0'));
  EXPECT_EQ(trailingTrim("\x82\x82"), "\x82");
}

class FetchPiece : public ::testing::Test {
 protected:
  void SetUp() override {
    paf.person({});
    smith = paf.name("Smith");
    paf.setNamesHeaderText("7");  // a short number: bytes 3-19 of the header are blanks
    paf.writeTo(folder.path());
  }
  PafFile names() const { return PafFile(folder / "NAME2.DAT", 21); }

  testing::TempFolder folder;
  testing::PafBuilder paf;
  int smith = 0;
};

TEST_F(FetchPiece, ReadsTheRecordAfterTheNameNumber) {
  EXPECT_EQ(fetchPiece(names(), smith), "Smith");
  EXPECT_EQ(fetchPiece(names(), 1), "NAME");  // the root of the name tree
}

TEST_F(FetchPiece, NameNumberZeroIsNoPieceWhateverTheHeaderHolds) {
  EXPECT_EQ(fetchPiece(names(), 0), "");
  EXPECT_EQ(chartSurname(fetchPiece(names(), 0)), "________");
}

TEST_F(FetchPiece, ARecordBeyondTheEndIsOneZeroByte) {
  EXPECT_EQ(fetchPiece(names(), 500), std::string(1, '\0'));
}

TEST_F(FetchPiece, ARecordCutShortByTheEndOfTheFileKeepsTheBytesThatAreThere) {
  // "Smith" is the last record, at offset smith * 21: keep its link bytes and "Smi".
  std::filesystem::resize_file(folder.path() / "NAME2.DAT", (smith * 21) + 2 + 3);
  const PafFile file = names();
  EXPECT_EQ(fetchPiece(file, smith), "Smi");
  EXPECT_EQ(fetchPiece(file, smith), "Smi");
}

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
