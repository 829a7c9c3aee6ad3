// Families as genealogy programs export them, imported by the real kelbra-import
// and charted by the real kelbra: the descendant chart follows the family that
// joins each person on the line to the next one.
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <string_view>

#include "support/generated_gedcom.h"
#include "support/temp_folder.h"

namespace kelbra::import {
namespace {

using kelbra::testing::readText;
using kelbra::testing::TempFolder;
using kelbra::testing::writeText;

// Anna is the HUSB of the family of her son Kid, Beth its WIFE; Anna's parents are
// Carl and Dora.
constexpr std::string_view kTwoMothers =
    "0 HEAD\n1 CHAR ASCII\n"
    "0 @I1@ INDI\n1 NAME Kid /Berg/\n1 SEX M\n1 FAMC @F1@\n"
    "0 @I2@ INDI\n1 NAME Anna /Berg/\n1 SEX F\n1 FAMS @F1@\n1 FAMC @F2@\n"
    "0 @I3@ INDI\n1 NAME Beth /Lund/\n1 SEX F\n1 FAMS @F1@\n"
    "0 @I4@ INDI\n1 NAME Carl /Holm/\n1 SEX M\n1 FAMS @F2@\n"
    "0 @I5@ INDI\n1 NAME Dora /Holm/\n1 SEX F\n1 FAMS @F2@\n"
    "0 @F1@ FAM\n1 HUSB @I2@\n1 WIFE @I3@\n1 CHIL @I1@\n1 MARR\n2 DATE 1990\n2 PLAC Oslo\n"
    "0 @F2@ FAM\n1 HUSB @I4@\n1 WIFE @I5@\n1 CHIL @I2@\n1 MARR\n2 DATE 1960\n2 PLAC Bergen\n"
    "0 TRLR\n";

// Max's first family has a wife, Wilma; his second, that of his son Kid, has no
// mother recorded. Max's parents are Otto and Pia.
constexpr std::string_view kFatherAlone =
    "0 HEAD\n1 CHAR ASCII\n"
    "0 @I1@ INDI\n1 NAME Kid /Kurz/\n1 SEX M\n1 FAMC @F2@\n"
    "0 @I2@ INDI\n1 NAME Max /Kurz/\n1 SEX M\n1 FAMS @F1@\n1 FAMS @F2@\n1 FAMC @F3@\n"
    "0 @I3@ INDI\n1 NAME Wilma /Lang/\n1 SEX F\n1 FAMS @F1@\n"
    "0 @I4@ INDI\n1 NAME Otto /Kurz/\n1 SEX M\n1 FAMS @F3@\n"
    "0 @I5@ INDI\n1 NAME Pia /Ost/\n1 SEX F\n1 FAMS @F3@\n"
    "0 @F1@ FAM\n1 HUSB @I2@\n1 WIFE @I3@\n1 MARR\n2 DATE 1950\n2 PLAC Wien\n"
    "0 @F2@ FAM\n1 HUSB @I2@\n1 CHIL @I1@\n"
    "0 @F3@ FAM\n1 HUSB @I4@\n1 WIFE @I5@\n1 CHIL @I2@\n1 MARR\n2 DATE 1930\n2 PLAC Graz\n"
    "0 TRLR\n";

// What the chart file holds between the title and the credit line, its CR LF line
// ends made LF.
std::string chartBody(const std::string& disk) {
  std::string text;
  for (char c : disk) {
    if (c != '\r') text += c;
  }
  const std::size_t start = text.find("     1> ");
  const std::size_t end = text.find("\nChart printed by");
  if (start == std::string::npos || end == std::string::npos || end < start) return text;
  return text.substr(start, end - start);
}

class ImportedDescentLine : public ::testing::Test {
 protected:
  // Imports the GEDCOM text into db/, builds the index of RIN 1 over three
  // generations and charts from the ancestor to the descendant onto disk.
  std::string importAndChart(std::string_view gedcom, int ancestor, int descendant) {
    writeText(folder_.path() / "family.ged", gedcom);
    EXPECT_EQ(run(KELBRA_IMPORT_BINARY, "family.ged db"), 0);
    writeText(folder_.path() / "answers", "db\n1\n3\nD" + std::to_string(ancestor) + "\nY" +
                                              std::to_string(descendant) + "\nYDT\nQK");
    EXPECT_EQ(run(KELBRA_BINARY, "< answers"), 0) << readText(folder_.path() / "err");
    return chartBody(readText(folder_.path() / "db/DESCDAT.TXT"));
  }

 private:
  int run(const std::string& program, const std::string& arguments) {
    const std::string command = "cd '" + folder_.path().string() + "' && timeout 20 '" + program +
                                "' " + arguments + " > out 2> err";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  TempFolder folder_;
};

TEST_F(ImportedDescentLine, AMotherWhoIsHerFamilysHusbandHasHerWifeAsSpouse) {
  EXPECT_EQ(importAndChart(kTwoMothers, 5, 1),
            "     1> Dora  HOLM  (5)\n"
            "             Born:                    \n"
            "             Died:                    \n"
            "\n"
            "           Spouse:  Carl  HOLM  (4)\n"
            "             Born:                    \n"
            "             Died:                    \n"
            "             Marr: 1960               Bergen\n"
            "\n"
            "     2> Anna  BERG  (2)\n"
            "             Born:                    \n"
            "             Died:                    \n"
            "\n"
            "           Spouse:  Beth  LUND  (3)\n"
            "             Born:                    \n"
            "             Died:                    \n"
            "             Marr: 1990               Oslo\n"
            "\n"
            "     3> Kid  BERG  (1)\n"
            "             Born:                    \n"
            "             Died:                    \n"
            "\n"
            "\n"
            "      Dora  HOLM is the grandmother of Kid  BERG\n");
}

TEST_F(ImportedDescentLine, AFatherWhoseLinesFamilyHasNoMotherLeadsOnToHisSon) {
  EXPECT_EQ(importAndChart(kFatherAlone, 4, 1),
            "     1> Otto  KURZ  (4)\n"
            "             Born:                    \n"
            "             Died:                    \n"
            "\n"
            "           Spouse:  Pia  OST  (5)\n"
            "             Born:                    \n"
            "             Died:                    \n"
            "             Marr: 1930               Graz\n"
            "\n"
            "     2> Max  KURZ  (2)\n"
            "             Born:                    \n"
            "             Died:                    \n"
            "\n"
            "     3> Kid  KURZ  (1)\n"
            "             Born:                    \n"
            "             Died:                    \n"
            "\n"
            "\n"
            "      Otto  KURZ is the grandfather of Kid  KURZ\n");
}

}  // namespace
}  // namespace kelbra::import
