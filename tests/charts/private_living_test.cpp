// --private: who counts as living, and how every chart prints such a person.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "charts/ahnentafel_fixture.h"
#include "charts/person_reading.h"
#include "support/scenario.h"
#include "support/test_year.h"

namespace kelbra {
namespace {

using testing::DateBytes;
using testing::packDate;
using testing::PafBuilder;
using testing::personOf;
using testing::Scenario;

// The ages in the cases are counted from this year, but many births are literal: someone born in
// 1950 is living only while this year is below 2050, so moving it far enough changes the expected
// results.
constexpr int kYear = testing::kTestYear;  // 2026

// Years only, with 0 for a date not recorded. The cases fill it by position, so {1950, 0, 2000} is
// a birth in 1950, no christening and a death in 2000.
struct Dates {
  int birth = 0;
  int christening = 0;
  int death = 0;
};

// Adds a person and returns the RIN, which callers use for marriages and parents. Births fall on 2
// April and christenings on 9 April, so the two can be told apart in printed text; deaths have a
// year only.
int addPerson(PafBuilder& paf, const char* given, Dates dates, char sex = 'M') {
  testing::Person person = personOf("Hahn", given, "", sex);
  if (dates.birth != 0) person.birth = packDate(dates.birth, 4, 2);
  if (dates.death != 0) person.death = packDate(dates.death);
  const int rin = paf.person(person);
  if (dates.christening != 0) {
    const DateBytes christened = packDate(dates.christening, 4, 9);
    // The christening is written straight into the stored record, from byte 23 on, so the person
    // must already have been added.
    std::copy(christened.begin(), christened.end(), paf.individual(rin).begin() + 23);
  }
  return rin;
}

TEST(PrivateLiving, TheRuleTakesTheDeathThenTheBirthOrChristeningThenTheFamily) {
  // The limits are tested on both sides: 99 and 100 years for the person's own date, 79 and 80 for
  // a child's birth. In the last case the child born in 1990 would speak for living, but the
  // recorded death decides first.
  const struct {
    const char* name;
    Dates person;
    int childBorn = 0;   // 0: no child
    int spouseBorn = 0;  // 0: no spouse
    bool living;
  } cases[] = {
      {"born 1950", {1950}, 0, 0, true},
      {"born 99 years ago", {kYear - 99}, 0, 0, true},
      {"born 100 years ago", {kYear - 100}, 0, 0, false},
      {"born 1950, died", {1950, 0, 2000}, 0, 0, false},
      {"christened only, 1950", {0, 1950}, 0, 0, true},
      {"born 1900, christened 1950: the birth counts", {1900, 1950}, 0, 0, false},
      {"no dates, a child born 79 years ago", {}, kYear - 79, 0, true},
      {"no dates, a child born 80 years ago", {}, kYear - 80, 0, false},
      {"no dates, a spouse born 1960", {}, 0, 1960, true},
      {"no dates, a spouse born 1900", {}, 0, 1900, false},
      {"no dates and no family", {}, 0, 0, false},
      {"born after this year: no date, no family", {kYear + 4}, 0, 0, false},
      {"no dates, died 1990", {0, 0, 1990}, 1990, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testing::PartFixture f;
    const int rin = addPerson(f.paf, "Otto", c.person);
    const int spouse = c.spouseBorn != 0 ? addPerson(f.paf, "Ida", {c.spouseBorn}, 'F') : 0;
    // The marriage is made in every case, with 0 for an unknown spouse, because a child is
    // attached to its parents through a marriage.
    const int marriage = f.paf.marriage(rin, spouse);
    if (c.childBorn != 0) f.paf.parents(addPerson(f.paf, "Kind", {c.childBorn}), marriage);
    // The files have to be written before openIndividuals can read the family from them.
    f.writeDatabase();
    f.database.openIndividuals();
    // The record is read at the RIN plus one, while isLiving below takes the RIN itself.
    const IndividualRecord record = readIndividual(f.database.individuals(), rin + 1.0);
    EXPECT_EQ(isLiving(f.database, record, rin, kYear), c.living);
  }
}

// Base Emil [1] (1990, living), married to Jana [6] (christened 1992); his father Paul [2]
// (1960) and mother Rita [3] (no dates, but her son born 1990); grandfather Georg
// [4] (1890-1960) married to Berta [5] (1895-1970) in 1920.
void addFamily(PafBuilder& paf) {
  // The order of these calls fixes the RINs 1 to 6, which the marriages below and the chart
  // scripts use as plain numbers.
  addPerson(paf, "Emil", {1990});
  addPerson(paf, "Paul", {1960});
  addPerson(paf, "Rita", {}, 'F');
  addPerson(paf, "Georg", {1890, 0, 1960});
  addPerson(paf, "Berta", {1895, 0, 1970}, 'F');
  addPerson(paf, "Jana", {0, 1992}, 'F');
  paf.marriage(1, 6, packDate(2015, 5, 5), testing::placeOf("Jena"));
  paf.parents(1, paf.marriage(2, 3, packDate(1988), testing::placeOf("Gera")));
  paf.parents(2, paf.marriage(4, 5, packDate(1920), testing::placeOf("Suhl")));
}

using Script = std::function<void(testing::ScriptedConsole&)>;

// A menu key and the output key, and between them the persons picked by RIN.
Script chartOf(const char* key, std::vector<std::string> rins, const char* generations = nullptr) {
  // The lambda is kept in a table and run later, so it captures by value; the key and generations
  // stay bare pointers and must outlive it, as string literals do. A null generations pointer
  // means the chart gets no such answer.
  return [=](testing::ScriptedConsole& console) {
    console.keys(key);
    for (const std::string& rin : rins) console.line(rin).keys("Y");
    if (generations != nullptr) console.line(generations);
    console.keys("D");
    // The descendant chart takes one more answer, a title, after the output key. The string_view
    // makes this a comparison of text and not of pointers.
    if (std::string_view(key) == "D") console.line("Title");
  };
}

// The console answers are queued in the order the program asks: the new index with three
// generations, enough to reach Georg and Berta, then the chart's own script, then the keys that
// end the run.
std::string chartFile(const Script& script, const char* file) {
  Scenario s;
  s.session.keepLivingPrivate = true;
  addFamily(s.paf);
  s.answersForNewIndex("", "3");
  script(s.console);
  s.console.keys("QK");
  // An ASSERT would not compile here, since it returns without a value and this function returns a
  // string.
  EXPECT_EQ(s.run(), 0);
  return testing::ahnentafel::textOf(s.fileBytes(file));
}

TEST(PrivateLiving, EveryChartPrintsTheLivingWithTheNameAndLivingOnly) {
  const struct {
    const char* chart;
    Script script;
    const char* file;
    const char* livingLine;
    const char* deadLine;
  } cases[] = {
      {"Ahnentafel", chartOf("A", {}), "AHNENTAF.TXT", " 2  HAHN, Paul (2) b: living \r\n",
       " 4  HAHN, Georg (4) b: 2 Apr 1890 \r\n                     d: 1960 \r\n"},
      {"spouse line", chartOf("A", {}), "AHNENTAF.TXT",
       "    Spouse: HAHN, Jana (6)  b: living \r\n", ""},
      {"each ancestor once", chartOf("O", {}), "AHNONCE.TXT", " 3  HAHN, Rita (3) b: living \r\n",
       " 5  HAHN, Berta (5) b: 2 Apr 1895 \r\n"},
      {"ends of lines", chartOf("L", {}), "ENDLINES.TXT", " 3  HAHN, Rita (3) b: living \r\n",
       " 4  HAHN, Georg (4) b: 2 Apr 1890 \r\n"},
      {"descendants report", chartOf("F", {"4"}, ""), "DESCENDS.TXT",
       "  1.1  HAHN, Paul (2) b: living\r\n      m., HAHN, Rita (3) living\r\n",
       "1  HAHN, Georg (4) b: 2 Apr 1890  d: 1960\r\n    m. 1920 Suhl, HAHN, Berta (5) "
       "1895-1970\r\n"},
      {"descendant chart", chartOf("D", {"4", "1"}), "DESCDAT.TXT",
       "     2> Paul  HAHN  (2)\r\n             Born: living  ", "Marr: 1920               Suhl"},
      {"relationship chart", chartOf("H", {"4", "1"}), "RELATION.TXT", "Emil HAHN (RIN 1), living",
       "1890-1960"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.chart);
    const std::string text = chartFile(c.script, c.file);
    EXPECT_NE(text.find(c.livingLine), std::string::npos) << text;
    EXPECT_NE(text.find(c.deadLine), std::string::npos) << text;
    // These years belong only to living persons or their marriages. Paul's birth year 1960 can't
    // be searched for in the same way, because it is also the year of Georg's death, which stays
    // visible.
    EXPECT_EQ(text.find("1990"), std::string::npos) << text;
    EXPECT_EQ(text.find("2015"), std::string::npos) << text;
    EXPECT_EQ(text.find("1992"), std::string::npos) << text;
    // Jana has a christening and no birth date, yet she too must appear under "b:", so that the
    // label doesn't tell which date is recorded.
    EXPECT_EQ(text.find("c: living"), std::string::npos) << text;
    EXPECT_EQ(text.find("1988"), std::string::npos) << text;  // the marriage of the living
    EXPECT_EQ(text.find("Jena"), std::string::npos) << text;
  }
}

// The counterpart to the test above: the same family with keepLivingPrivate left alone. Emil's
// full birth date is back, and the word "living" appears nowhere, not even for Rita, who has no
// dates.
TEST(PrivateLiving, WithoutTheOptionEveryDateIsShown) {
  Scenario s;
  addFamily(s.paf);
  s.answersForNewIndex("", "3");
  s.console.keys("AD").keys("QK");
  ASSERT_EQ(s.run(), 0);
  const std::string text = testing::ahnentafel::textOf(s.fileBytes("AHNENTAF.TXT"));
  EXPECT_NE(text.find(" 1  HAHN, Emil (1) b: 2 Apr 1990 \r\n"), std::string::npos) << text;
  EXPECT_EQ(text.find("living"), std::string::npos);
}

}  // namespace
}  // namespace kelbra
