#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelbra::testing {

using DateBytes = std::array<std::uint8_t, 4>;

// The qualifier of a date, by the number the database stores for it.
enum DateQualifier : int { kBefore = 0, kAbout = 1, kExact = 2, kAfter = 3 };

// Packs a date as the database stores it; offset is the second year's distance
// from the first.
DateBytes packDate(int year, int month = 0, int day = 0, int qualifier = kExact, int offset = 0);

struct Place {
  std::string level1, level2, level3;
};

struct Person {
  std::string surname, given1, given2;
  char sex = 'M';
  DateBytes birth{}, death{};
  Place birthPlace, deathPlace;
  DateBytes second{};  // the christening
};

// A person by name and sex; dates and places are filled in by the caller.
inline Person personOf(std::string surname, std::string given1, std::string given2 = "",
                       char sex = 'M') {
  Person person;
  person.surname = std::move(surname);
  person.given1 = std::move(given1);
  person.given2 = std::move(given2);
  person.sex = sex;
  return person;
}

inline Place placeOf(std::string level1, std::string level2 = "", std::string level3 = "") {
  return Place{std::move(level1), std::move(level2), std::move(level3)};
}

// Writes a small PAF database (INDIV2.DAT, MARR2.DAT, NAME2.DAT) field by field.
// Names are stored once each and linked into a balanced name tree below the root
// record; raw setters let a test bend any byte afterwards.
class PafBuilder {
 public:
  using IndividualBytes = std::array<std::uint8_t, 92>;
  using MarriageBytes = std::array<std::uint8_t, 28>;

  // Name number of a piece, adding it when new; the empty text is name number 0.
  int name(std::string_view text);
  // Adds a piece even when the same text is there already.
  int newName(std::string_view text);
  int person(const Person& person);  // returns the RIN, from 1
  // A marriage; each partner whose own marriage is unset gets this one.
  int marriage(int husbandRin, int wifeRin, DateBytes date = {}, const Place& place = {});
  void parents(int childRin, int marriageNumber);

  IndividualBytes& individual(int rin);
  MarriageBytes& marriageRecord(int marriageNumber);
  // Raw edits at 1-based byte positions, as the record layouts count them.
  void setInt16(IndividualBytes& record, int position, int value);
  void setInt16(MarriageBytes& record, int position, int value);
  void setByte(IndividualBytes& record, int position, std::uint8_t value) {
    record.at(static_cast<std::size_t>(position) - 1) = value;
  }
  // Bytes 2-11 of the individuals header; by default the number of persons.
  void setHighestRinText(std::string text) { highestRinText_ = std::move(text); }
  // Bytes 2-21 of the names header; by default the number of names, left-justified.
  void setNamesHeaderText(std::string text) { namesHeaderText_ = std::move(text); }
  // Replaces the 17 text bytes of a name record as they are written.
  void setNameBytes(int nameNumber, std::string bytes) {
    nameBytes_[nameNumber] = std::move(bytes);
  }
  // Replaces the tree links of a name record after the tree is laid out.
  void setNameLinks(int nameNumber, int lower, int higher) {
    nameLinks_[nameNumber] = {lower, higher};
  }

  int personCount() const { return static_cast<int>(individuals_.size()); }

  enum class FileNames { Upper, Lower };
  void writeTo(const std::filesystem::path& folder, FileNames names = FileNames::Upper) const;

 private:
  std::vector<std::uint8_t> individualsFile() const;
  std::vector<std::uint8_t> marriagesFile() const;
  std::vector<std::uint8_t> namesFile() const;

  std::vector<IndividualBytes> individuals_;
  std::vector<MarriageBytes> marriages_;
  std::vector<std::string> names_;  // name number n is names_[n - 2]; 1 is the root
  std::map<std::string, int> nameNumbers_;
  std::optional<std::string> highestRinText_;
  std::optional<std::string> namesHeaderText_;
  std::map<int, std::string> nameBytes_;
  std::map<int, std::pair<int, int>> nameLinks_;
};

// Two persons a generation above the base, each couple the parents of both
// persons below it: the index of `generations` generations is a complete tree.
void addPedigreeCollapse(PafBuilder& paf, int generations);

// Writes bytes to a file, replacing it.
void writeFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);

}  // namespace kelbra::testing
