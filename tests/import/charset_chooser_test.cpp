#include "import/charset_chooser.h"

#include <gtest/gtest.h>

#include <string>

namespace kelbra::import {
namespace {

std::string gedcom(std::string_view charset, std::string_view records) {
  return "0 HEAD\n1 CHAR " + std::string(charset) + "\n" + std::string(records) + "0 TRLR\n";
}

// German records as a Windows program writes them: Plümacher, Mülheim, Straße.
constexpr std::string_view kGermanWindows1252 =
    "0 @I1@ INDI\n1 NAME Anna /Pl\xFCmacher/\n1 BIRT\n2 PLAC M\xFClheim an der Ruhr\n"
    "0 @I2@ INDI\n1 NAME J\xF6rg /Stra\xDF"
    "er/\n";
constexpr std::string_view kGermanUtf8 =
    "0 @I1@ INDI\n1 NAME Anna /Pl\u00FCmacher/\n1 BIRT\n2 PLAC M\u00FClheim an der Ruhr\n"
    "0 @I2@ INDI\n1 NAME J\u00F6rg /Stra\u00DFer/\n";
// The same bytes read as Macintosh text.
constexpr std::string_view kGermanAsMacintosh =
    "0 @I1@ INDI\n1 NAME Anna /Pl\u00B8macher/\n1 BIRT\n2 PLAC M\u00B8lheim an der Ruhr\n"
    "0 @I2@ INDI\n1 NAME J\u02C6rg /Stra\uFB02er/\n";
// Portuguese records as a Macintosh program writes them: Gonçalves, João, José.
constexpr std::string_view kPortugueseMacintosh =
    "0 @I3@ INDI\n1 NAME Jo\x8Bo /Gon\x8D"
    "alves/\n0 @I4@ INDI\n1 NAME Jos\x8E /Concei\x8D\x8Bo/\n";
constexpr std::string_view kPortugueseUtf8 =
    "0 @I3@ INDI\n1 NAME Jo\u00E3o /Gon\u00E7alves/\n0 @I4@ INDI\n1 NAME Jos\u00E9 "
    "/Concei\u00E7\u00E3o/\n";

TEST(CharsetChooser, AHeaderThatFitsIsKeptAndOneThatDoesNotIsOverruled) {
  const struct {
    std::string_view header;
    std::string bytes;
    std::string utf8;
    std::string charset;
  } cases[] = {
      // The German file: CHAR MACINTOSH over Windows-1252 bytes.
      {"MACINTOSH", gedcom("MACINTOSH", kGermanWindows1252), gedcom("MACINTOSH", kGermanUtf8),
       "Windows-1252 (the header's CHAR MACINTOSH does not fit the bytes)"},
      {"ANSI", gedcom("ANSI", kGermanWindows1252), gedcom("ANSI", kGermanUtf8), "Windows-1252"},
      {"MACINTOSH", gedcom("MACINTOSH", kPortugueseMacintosh), gedcom("MACINTOSH", kPortugueseUtf8),
       "Macintosh"},
      {"ANSI", gedcom("ANSI", kPortugueseMacintosh), gedcom("ANSI", kPortugueseUtf8),
       "Macintosh (the header's CHAR ANSI does not fit the bytes)"},
      // Code page 437 over its own bytes, and over bytes only code page 850 reads.
      {"IBMPC", gedcom("IBMPC", "1 NAME Ren\x82 /M\x81ller/\n"),
       gedcom("IBMPC", "1 NAME Ren\u00E9 /M\u00FCller/\n"), "code page 437"},
      {"IBMPC", gedcom("IBMPC", "1 NAME \xB5lvaro /Concei\x87\xC6o/\n"),
       gedcom("IBMPC", "1 NAME \u00C1lvaro /Concei\u00E7\u00E3o/\n"),
       "code page 850 (the header's CHAR IBMPC does not fit the bytes)"},
      // ISO-8859-1 has control codes where Windows-1252 has Š.
      {"ISO-8859-1", gedcom("ISO-8859-1", "1 NAME \x8Aime /\xC9mile/\n"),
       gedcom("ISO-8859-1", "1 NAME \u0160ime /\u00C9mile/\n"),
       "Windows-1252 (the header's CHAR ISO-8859-1 does not fit the bytes)"},
      {"ISO-8859-1", gedcom("ISO-8859-1", kGermanWindows1252), gedcom("ISO-8859-1", kGermanUtf8),
       "ISO-8859-1"},
      // Nothing beyond ASCII: nothing to overrule.
      {"MACINTOSH", gedcom("MACINTOSH", "1 NAME John /Smith/\n"),
       gedcom("MACINTOSH", "1 NAME John /Smith/\n"), "Macintosh"},
      // ANSEL's marks before their letters read well as ANSEL.
      {"ANSEL",
       gedcom("ANSEL",
              "1 NAME Ren\xE2"
              "e /M\xE8uller/\n"),
       gedcom("ANSEL", "1 NAME Rene\u0301 /Mu\u0308ller/\n"), "ANSEL"},
  };
  for (const auto& [header, bytes, utf8, charset] : cases) {
    const std::optional<EightBitSet> set = eightBitSetNamed(header);
    ASSERT_TRUE(set) << header;
    const ChosenText chosen = decodeChoosingSet(bytes, *set, header);
    EXPECT_EQ(chosen.utf8, utf8) << header << " " << charset;
    EXPECT_EQ(chosen.charset, charset) << header;
  }
}

// Glued together: German records in Windows-1252 and Portuguese ones in
// Macintosh. No one set reads the whole file, so each record is read in its own.
TEST(CharsetChooser, AFileThatMixesSetsIsReadRecordByRecord) {
  const std::string bytes =
      gedcom("MACINTOSH", std::string(kGermanWindows1252) + std::string(kPortugueseMacintosh));
  const ChosenText chosen = decodeChoosingSet(bytes, EightBitSet::Macintosh, "MACINTOSH");
  EXPECT_EQ(chosen.utf8,
            gedcom("MACINTOSH", std::string(kGermanUtf8) + std::string(kPortugueseUtf8)));
  EXPECT_EQ(chosen.charset,
            "Macintosh in 2 records, Windows-1252 in 2 records (the header's CHAR MACINTOSH "
            "does not fit every record)");
  // A set that fits no record of its own is overruled for the whole file.
  const ChosenText overruled = decodeChoosingSet(bytes, EightBitSet::Cp437, "IBMPC");
  EXPECT_EQ(overruled.utf8,
            gedcom("MACINTOSH", std::string(kGermanUtf8) + std::string(kPortugueseUtf8)));
  EXPECT_EQ(overruled.charset,
            "Macintosh in 2 records, Windows-1252 in 2 records (the header's CHAR IBMPC does "
            "not fit the bytes)");
}

// A set given by name is used as it is, however the text then reads.
TEST(CharsetChooser, ASetGivenIsUsedAsItIs) {
  const ChosenText chosen =
      decodeAs(EightBitSet::Macintosh, gedcom("MACINTOSH", kGermanWindows1252));
  EXPECT_EQ(chosen.utf8, gedcom("MACINTOSH", kGermanAsMacintosh));
  EXPECT_EQ(chosen.charset, "Macintosh");
  const ChosenText windows = decodeAs(EightBitSet::Windows1252, "caf\xE9 \x81");
  EXPECT_EQ(windows.utf8, "caf\u00E9 ?");
  EXPECT_EQ(windows.invalidBytes, 1);
}

TEST(CharsetChooser, LettersNextToLettersFitAndOtherCharactersThereDoNot) {
  const struct {
    std::string_view windows1252;
    long fits, misfits;
  } cases[] = {
      {"\xC9mile", 1, 0},         // a capital starting a word
      {"D\xC9SIR\xC9", 2, 0},     // capitals in a word of capitals
      {"M\x9Flheim", 0, 1},       // a capital inside a word in small letters
      {"Pl\xDCmacher", 0, 1},     // the same after a small letter
      {"caf\xE9 au lait", 1, 0},  // a small letter ending a word
      {"O\x92"
       "Brien",
       0, 0},               // the apostrophe counts for neither
      {"\xA9 1990", 0, 0},  // away from letters
      {"a\xA9"
       "b",
       0, 1},             // a sign inside a word
      {"n\xBA 5", 1, 0},  // the ordinal indicator is a letter
      {"1\xB0 2", 0, 0},
  };
  for (const auto& [bytes, fits, misfits] : cases) {
    const LetterScore score = scoreAs(EightBitSet::Windows1252, bytes);
    EXPECT_EQ(score.fits, fits) << bytes;
    EXPECT_EQ(score.misfits, misfits) << bytes;
  }
}

TEST(CharsetChooser, SetsAreKnownByTheirUsualNames) {
  const struct {
    std::string_view name;
    std::optional<EightBitSet> set;
  } cases[] = {
      {"ANSEL", EightBitSet::Ansel},
      {"ansi", EightBitSet::Windows1252},
      {"Windows-1252", EightBitSet::Windows1252},
      {"ISO-8859-1", EightBitSet::Latin1},
      {"latin1", EightBitSet::Latin1},
      {"MACINTOSH", EightBitSet::Macintosh},
      {"MacRoman", EightBitSet::Macintosh},
      {"IBMPC", EightBitSet::Cp437},
      {"CP437", EightBitSet::Cp437},
      {"IBM850", EightBitSet::Cp850},
      {"cp-850", EightBitSet::Cp850},
      {"UTF-8", std::nullopt},
      {"UNICODE", std::nullopt},
      {"KOI8-R", std::nullopt},
  };
  for (const auto& [name, set] : cases) EXPECT_EQ(eightBitSetNamed(name), set) << name;
}

}  // namespace
}  // namespace kelbra::import
