/*
 * Builds a population in memory one generation at a time, gives its persons their RINs by a
 * shuffle, and only then writes the GEDCOM text. Persons and families refer to each other by index
 * into two vectors, so the links stay right while the vectors grow. All choices draw from one
 * random engine in turn, so an added, removed or reordered draw changes what follows it. After
 * construction nothing changes, and parentsOf and generationOf answer from the same tables the
 * text was written from.
 */
#pragma once
// A realistic GEDCOM file of many persons, made from a seed: a population of a few
// hundred per generation, so that ancestors repeat after a few generations
// (pedigree collapse), with the things real files hold around the lineage: notes,
// sources, custom tags, names with accents, places of many levels, dates of every
// form, remarriages, unknown fathers and second parent families.

#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace kelbra::testing {

class GeneratedGedcom {
 public:
  struct Shape {
    int generations = 14;
    int personsPerGeneration = 320;
    std::uint32_t seed = 1850;
    // Every person with a note and every event with a source, as royal files have.
    bool everyPersonNoted = false;
  };

  // The order matters: shuffleFileOrder needs the whole population, and writeFile walks
  // personAtRin_, which is empty until the shuffle has filled it.
  explicit GeneratedGedcom(Shape shape) : shape_(shape), random_(shape.seed) {
    for (int g = 0; g < shape_.generations; ++g) addGeneration(g);
    shuffleFileOrder();
    writeFile();
  }

  const std::string& text() const { return text_; }
  int persons() const { return static_cast<int>(persons_.size()); }
  int families() const { return static_cast<int>(families_.size()); }
  int generations() const { return shape_.generations; }

  // Father and mother by RIN (the person's place among the INDI records, from 1),
  // through the person's first FAMC; 0 where the file names none.
  std::pair<int, int> parentsOf(int rin) const {
    // rin must lie in 1 to persons(): RIN 1 is entry 0 of personAtRin_.
    const Person& person = persons_[personAtRin_[rin - 1]];
    if (person.parentFamilies.empty()) return {0, 0};
    const Family& family = families_[person.parentFamilies.front()];
    return {rinOfPerson(family.husband), rinOfPerson(family.wife)};
  }

  // The generation of a person by RIN, 0 for the founders.
  int generationOf(int rin) const { return persons_[personAtRin_[rin - 1]].generation; }

 private:
  struct Person {
    int generation = 0;
    bool male = true;
    // Indices into families_, in the order in which the FAMC and FAMS lines are written; the first
    // parent family is the one parentsOf uses.
    std::vector<int> parentFamilies, ownFamilies;
    int rin = 0;
  };
  struct Family {
    int husband = -1, wife = -1;  // person indices; -1 when not known
    std::vector<int> children;
  };

  // Gives 0 to n - 1, so n must be above 0. The standard fixes the numbers of mt19937 but not
  // those of its distributions, so the plain remainder gives the same pick with every standard
  // library.
  int pick(int n) { return static_cast<int>(random_() % static_cast<std::uint32_t>(n)); }
  bool chance(int percent) { return pick(100) < percent; }

  int rinOfPerson(int index) const { return index < 0 ? 0 : persons_[index].rin; }

  int addFamily(int husband, int wife) {
    families_.push_back({husband, wife, {}});
    const int index = static_cast<int>(families_.size()) - 1;
    if (husband >= 0) persons_[husband].ownFamilies.push_back(index);
    if (wife >= 0) persons_[wife].ownFamilies.push_back(index);
    return index;
  }

  // Couples of the generation before: most marry once, some twice, and some
  // children have no known father.
  std::vector<int> couplesOf(const std::vector<int>& men, const std::vector<int>& women) {
    std::vector<int> couples;
    for (std::size_t i = 0; i < men.size() && i < women.size(); ++i) {
      if (chance(8)) continue;  // stays unmarried
      couples.push_back(addFamily(men[i], women[i]));
      // The second wife is the next woman in the list, who may have a husband of her own; the
      // remainder wraps the last man round to the first woman. Of 160 women, the man at 159 takes
      // the one at 0.
      if (chance(6)) couples.push_back(addFamily(men[i], women[(i + 1) % women.size()]));
    }
    // pick cannot take 0, hence the test. With women at hand this family is added in any case, so
    // the next generation has parents even if chance left every man unmarried.
    if (!women.empty())
      couples.push_back(addFamily(-1, women[pick(static_cast<int>(women.size()))]));
    return couples;
  }

  void addGeneration(int generation) {
    std::vector<int> men, women;
    for (std::size_t i = 0; i < persons_.size(); ++i) {
      if (persons_[i].generation != generation - 1) continue;
      (persons_[i].male ? men : women).push_back(static_cast<int>(i));
    }
    shuffle(men);
    shuffle(women);
    const std::vector<int> couples = generation == 0 ? std::vector<int>{} : couplesOf(men, women);
    for (int i = 0; i < shape_.personsPerGeneration; ++i) {
      Person person;
      person.generation = generation;
      person.male = i % 2 == 0;
      persons_.push_back(person);
      // Founders, and persons whose generation before has no woman, stay without parents.
      if (couples.empty()) continue;
      const int child = static_cast<int>(persons_.size()) - 1;
      const int family = couples[pick(static_cast<int>(couples.size()))];
      families_[family].children.push_back(child);
      persons_[child].parentFamilies.push_back(family);
      // An adoption: a second parent family, after the first.
      if (chance(2))
        persons_[child].parentFamilies.push_back(couples[pick(static_cast<int>(couples.size()))]);
    }
  }

  void shuffle(std::vector<int>& items) {
    // A Fisher-Yates shuffle: each pass settles the last open place with one of the first i items,
    // itself included. i stops at 2, as a single item has nowhere to go.
    for (std::size_t i = items.size(); i > 1; --i) {
      std::swap(items[i - 1], items[static_cast<std::size_t>(pick(static_cast<int>(i)))]);
    }
  }

  void shuffleFileOrder() {
    for (std::size_t i = 0; i < persons_.size(); ++i) personAtRin_.push_back(static_cast<int>(i));
    shuffle(personAtRin_);
    // Turns the table round, so that rin and personAtRin_ undo each other: if personAtRin_[0] is
    // 57, person 57 gets RIN 1.
    for (std::size_t r = 0; r < personAtRin_.size(); ++r) {
      persons_[personAtRin_[r]].rin = static_cast<int>(r) + 1;
    }
  }

  // The number in the id is not the RIN, which only the order of the records gives: index 2 gives
  // @P17@.
  static std::string personId(int index) { return "@P" + std::to_string(index * 7 + 3) + "@"; }
  static std::string familyId(int index) { return "@F" + std::to_string(index) + "-X@"; }

  void line(const std::string& text) {
    text_ += text;
    text_ += "\r\n";
  }

  template <std::size_t N>
  const char* oneOf(const char* const (&choices)[N]) {
    return choices[pick(static_cast<int>(N))];
  }

  std::string dateAround(int year) {
    static const char* const kMonths[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                          "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    const std::string y = std::to_string(year + pick(20));
    switch (pick(8)) {
      case 0:
        return "ABT " + y;
      case 1:
        return "BEF " + std::string(oneOf(kMonths)) + " " + y;
      case 2:
        // The second year always lies after the first: from 1450 the first is 1450 to 1469 and the
        // second 1475.
        return "BET " + y + " AND " + std::to_string(year + 25);
      case 3:
        return std::string(oneOf(kMonths)) + " " + y;
      case 4:
        return "@#DJULIAN@ " + std::to_string(1 + pick(28)) + " FEB " + y + "/" +
               std::to_string((year + 1) % 100 / 10) + std::to_string((year + 1) % 10);
      default:
        return std::to_string(1 + pick(28)) + " " + oneOf(kMonths) + " " + y;
    }
  }

  std::string place() {
    static const char* const kTowns[] = {"Kelbra",     "Nordhausen",   "Sondershausen",
                                         "Ærøskøbing", "Łódź",         "Salt Lake City",
                                         "Zürich",     "Saint-Étienne"};
    static const char* const kRegions[] = {"Thüringen", "Sachsen-Anhalt", "Utah", "Fyn", ""};
    std::string text = oneOf(kTowns);
    text += std::string(", ") + oneOf(kRegions);
    if (chance(60)) text += ", Germany";
    if (chance(30)) text += ", Europe";
    return text;
  }

  void writeName(const Person& person) {
    static const char* const kMen[] = {"Johann", "Heinrich", "Karl", "Friedrich",
                                       "Zoltán", "Søren",    "Ole",  "Jean-Baptiste"};
    static const char* const kWomen[] = {"Anna",     "Maria",  "Dorothea", "Zoë",
                                         "Éléonore", "Ingrid", "Katharina"};
    static const char* const kSurnames[] = {"Müller", "Schmidt",      "Ødegård",     "Nováková",
                                            "O'Neil", "van der Berg", "Łukasiewicz", "Smith",
                                            "SMITH",  "Wagner"};
    const char* given = person.male ? oneOf(kMen) : oneOf(kWomen);
    const char* second = person.male ? oneOf(kMen) : oneOf(kWomen);
    const char* surname = oneOf(kSurnames);
    switch (pick(6)) {
      case 0:
        line("1 NAME " + std::string(given) + " /" + surname + "/");
        break;
      case 1:
        line("1 NAME " + std::string(given) + " " + second + " Paul /" + surname + "/ Jr.");
        break;
      case 2:
        line("1 NAME " + std::string(given) + " /" + surname + "/");
        line("2 GIVN " + std::string(given));
        line("2 SURN " + std::string(surname));
        line("2 _MARNM Someone");
        break;
      default:
        line("1 NAME " + std::string(given) + " " + second + " /" + surname + "/");
    }
  }

  void writeEvent(const char* tag, const std::string& date) {
    line(std::string("1 ") + tag);
    line("2 DATE " + date);
    line("2 PLAC " + place());
    // With everyPersonNoted set the draw is skipped, so the same seed gives the same families but
    // other names and dates from here on.
    if (shape_.everyPersonNoted || chance(20)) {
      line("2 SOUR @S1@");
      line("3 PAGE p. " + std::to_string(pick(400)));
    }
  }

  void writePerson(int index) {
    const Person& person = persons_[index];
    line("0 " + personId(index) + " INDI");
    writeName(person);
    if (!chance(5)) line(std::string("1 SEX ") + (person.male ? "M" : "F"));
    // Generations lie 28 years apart: generation 13 has 1450 + 13 * 28 = 1814 as its base year,
    // and dateAround adds up to 19 to that.
    const int born = 1450 + person.generation * 28;
    writeEvent(chance(80) ? "BIRT" : "CHR", dateAround(born));
    // A base 55 years on keeps death after birth, whose latest year is born + 25 in the BET form.
    if (chance(70)) writeEvent("DEAT", dateAround(born + 55));
    for (int family : person.parentFamilies) line("1 FAMC " + familyId(family));
    for (int family : person.ownFamilies) line("1 FAMS " + familyId(family));
    if (shape_.everyPersonNoted || chance(30)) {
      line("1 NOTE A long note that goes on over the line, as notes do, and");
      line("2 CONC  is joined on here");
      line("2 CONT and has a second line.");
    }
    line("1 _UID " + std::to_string(4000000 + index));
    line("1 CHAN");
    line("2 DATE 12 MAR 2003");
    line("3 TIME 12:00:00");
  }

  void writeFamily(int index) {
    const Family& family = families_[index];
    line("0 " + familyId(index) + " FAM");
    if (family.husband >= 0) line("1 HUSB " + personId(family.husband));
    if (family.wife >= 0) line("1 WIFE " + personId(family.wife));
    for (int child : family.children) line("1 CHIL " + personId(child));
    // The wife gives the generation, as the husband can be unknown. The base is 20 years after
    // that of her birth: 1834 for generation 13.
    if (chance(75) && family.wife >= 0) {
      writeEvent("MARR", dateAround(1470 + persons_[family.wife].generation * 28));
    }
    if (chance(10)) line("1 _STAT Never married");
  }

  void writeFile() {
    line("0 HEAD");
    line("1 SOUR GENERATOR");
    line("2 VERS 1.0");
    line("1 GEDC");
    line("2 VERS 5.5.1");
    line("2 FORM LINEAGE-LINKED");
    line("1 CHAR UTF-8");
    line("0 @S1@ SOUR");
    line("1 TITL Parish registers");
    // Persons must go out in RIN order, or parentsOf and generationOf would answer for other
    // records than those the text holds at that place.
    for (int index : personAtRin_) writePerson(index);
    for (std::size_t f = 0; f < families_.size(); ++f) writeFamily(static_cast<int>(f));
    line("0 TRLR");
  }

  Shape shape_;
  std::mt19937 random_;
  std::vector<Person> persons_;
  std::vector<Family> families_;
  std::vector<int> personAtRin_;  // person index by RIN - 1
  std::string text_;
};

}  // namespace kelbra::testing
