/*
 * Keeps persons, marriages and names in memory and lays them out as the three files when writeTo
 * is called. person and marriage fill fixed byte positions and hand every name to the shared pool,
 * which gives back a number to store instead of the text. Persons come first, then the marriages
 * that name them, then parents with a marriage number. The name tree is worked out only while the
 * names file is written, and the raw overrides are laid over it at that point, so they win
 * whenever they were set before.
 */
#include "support/paf_builder.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <stdexcept>

namespace kelbra::testing {

namespace {

void putInt16(std::uint8_t* at, int value) {
  const auto bits = static_cast<std::uint16_t>(value);
  at[0] = static_cast<std::uint8_t>(bits & 0xFF);
  at[1] = static_cast<std::uint8_t>(bits >> 8);
}

// Byte positions count from 1, as the record layouts of the database give them.
std::uint8_t* byteAt(std::uint8_t* record, std::size_t bytePosition) {
  return record + bytePosition - 1;
}

template <std::size_t N>
void putInt16At(std::array<std::uint8_t, N>& record, std::size_t bytePosition, int value) {
  putInt16(&record.at(bytePosition - 1), value);
}

template <std::size_t N>
void putDateAt(std::array<std::uint8_t, N>& record, std::size_t bytePosition, DateBytes date) {
  for (std::size_t i = 0; i < date.size(); ++i) record.at(bytePosition - 1 + i) = date[i];
}

template <std::size_t N>
bool int16IsZeroAt(const std::array<std::uint8_t, N>& record, std::size_t bytePosition) {
  return record.at(bytePosition - 1) == 0 && record.at(bytePosition) == 0;
}

void putText(std::uint8_t* at, std::size_t width, std::string_view text) {
  for (std::size_t i = 0; i < width; ++i) at[i] = i < text.size() ? text[i] : ' ';
}

// The key by which names are ordered: trailing bytes below 33 or above 127 go, though the first
// byte always stays, and then every byte above 90 drops by 32. "smith " becomes SMITH; signs shift
// too, so _ (95) sorts as ? (63).
std::string treeKey(std::string_view text) {
  std::string key(text);
  while (key.size() > 1 && (static_cast<unsigned char>(key.back()) < 33 ||
                            static_cast<unsigned char>(key.back()) > 127)) {
    key.pop_back();
  }
  for (char& c : key) {
    if (static_cast<unsigned char>(c) > 90) c = static_cast<char>(c - 32);
  }
  return key;
}

struct Links {
  int lower = 0, higher = 0;
};

// Links the name numbers of `sorted` as a balanced tree; returns its head.
int linkBalanced(const std::vector<int>& sorted, std::size_t first, std::size_t last,
                 std::map<int, Links>& links) {
  // The range is half open and 0 stands for no subtree. Of two names the middle is the second, so
  // the first hangs below it as lower and higher stays 0.
  if (first >= last) return 0;
  const std::size_t middle = first + (last - first) / 2;
  const int head = sorted[middle];
  links[head].lower = linkBalanced(sorted, first, middle, links);
  links[head].higher = linkBalanced(sorted, middle + 1, last, links);
  return head;
}

}  // namespace

// From the bytes' side: b1 holds the year's high eight bits; b2 the year's low
// four and the month's high four; b3 the month's low bit, the day and the
// qualifier; b4 the offset.
DateBytes packDate(int year, int month, int day, int qualifier, int offset) {
  year &= 0xFFF;
  month &= 0x1F;
  day &= 0x1F;
  // 14 March 1850, exact: 1850 is 115 * 16 + 10, so b1 is 115, b2 is 10 * 16 + 1 = 161, b3 is 128
  // + 56 + 2 = 186 and b4 is 0.
  const int b1 = year / 16;
  const int b2 = (year % 16) * 16 + month / 2;
  const int b3 = (month % 2) * 128 + day * 4 + (qualifier & 3);
  const int b4 = offset & 0xFF;
  return {static_cast<std::uint8_t>(b1), static_cast<std::uint8_t>(b2),
          static_cast<std::uint8_t>(b3), static_cast<std::uint8_t>(b4)};
}

int PafBuilder::name(std::string_view text) {
  if (text.empty()) return 0;
  const auto found = nameNumbers_.find(std::string(text));
  if (found != nameNumbers_.end()) return found->second;
  return newName(text);
}

int PafBuilder::newName(std::string_view text) {
  names_.emplace_back(text);
  const int number = static_cast<int>(names_.size()) + 1;
  // emplace leaves an entry that is there already, so after a second newName of the same text
  // name() still gives the first number.
  nameNumbers_.emplace(std::string(text), number);
  return number;
}

int PafBuilder::person(const Person& p) {
  IndividualBytes record{};
  putInt16At(record, 1, name(p.surname));
  putInt16At(record, 3, name(p.given1));
  putInt16At(record, 5, name(p.given2));
  record.at(11 - 1) = static_cast<std::uint8_t>(p.sex);
  putDateAt(record, 12, p.birth);
  putInt16At(record, 16, name(p.birthPlace.level1));
  putInt16At(record, 18, name(p.birthPlace.level2));
  putInt16At(record, 20, name(p.birthPlace.level3));
  putDateAt(record, 24, p.second);
  putDateAt(record, 36, p.death);
  putInt16At(record, 40, name(p.deathPlace.level1));
  putInt16At(record, 42, name(p.deathPlace.level2));
  putInt16At(record, 44, name(p.deathPlace.level3));
  individuals_.push_back(record);
  return static_cast<int>(individuals_.size());
}

int PafBuilder::marriage(int husbandRin, int wifeRin, DateBytes date, const Place& place) {
  MarriageBytes record{};
  putInt16At(record, 1, husbandRin);
  putInt16At(record, 3, wifeRin);
  putDateAt(record, 7, date);
  putInt16At(record, 11, name(place.level1));
  putInt16At(record, 13, name(place.level2));
  putInt16At(record, 15, name(place.level3));
  marriages_.push_back(record);
  const int number = static_cast<int>(marriages_.size());
  for (int rin : {husbandRin, wifeRin}) {
    // A RIN that is 0 or not yet added is stored in the marriage but links nobody, so partners
    // must be added first. Only a partner whose field at 77 is still 0 is changed; a second
    // marriage leaves it as it is.
    if (rin >= 1 && rin <= personCount()) {
      auto& partner = individual(rin);
      if (int16IsZeroAt(partner, 77)) putInt16At(partner, 77, number);
    }
  }
  return number;
}

void PafBuilder::parents(int childRin, int marriageNumber) {
  putInt16At(individual(childRin), 79, marriageNumber);
}

// The reference returned holds only until the next call of person, which may move the records.
PafBuilder::IndividualBytes& PafBuilder::individual(int rin) {
  if (rin < 1 || rin > personCount()) throw std::out_of_range("no such RIN in the fixture");
  return individuals_[rin - 1];
}

PafBuilder::MarriageBytes& PafBuilder::marriageRecord(int marriageNumber) {
  if (marriageNumber < 1 || marriageNumber > static_cast<int>(marriages_.size())) {
    throw std::out_of_range("no such marriage in the fixture");
  }
  return marriages_[marriageNumber - 1];
}

void PafBuilder::setInt16(IndividualBytes& record, int position, int value) {
  putInt16At(record, static_cast<std::size_t>(position), value);
}

void PafBuilder::setInt16(MarriageBytes& record, int position, int value) {
  putInt16At(record, static_cast<std::size_t>(position), value);
}

std::vector<std::uint8_t> PafBuilder::individualsFile() const {
  // The header takes 92 bytes, the size of one record, so the record of RIN n starts at offset 92
  // * n.
  std::vector<std::uint8_t> bytes(92, ' ');
  char count[16];
  std::snprintf(count, sizeof count, "%10d", personCount());
  putText(byteAt(bytes.data(), 2), 10, highestRinText_.value_or(count));
  for (const auto& record : individuals_) bytes.insert(bytes.end(), record.begin(), record.end());
  return bytes;
}

std::vector<std::uint8_t> PafBuilder::marriagesFile() const {
  std::vector<std::uint8_t> bytes(28, 0);
  for (const auto& record : marriages_) bytes.insert(bytes.end(), record.begin(), record.end());
  return bytes;
}

std::vector<std::uint8_t> PafBuilder::namesFile() const {
  const int rootNumber = 1;
  // The root's text NAME splits the others: keys up to and including NAME go to its lower side,
  // greater ones to its higher side.
  std::vector<int> before, after;
  for (int number = 2; number < static_cast<int>(names_.size()) + 2; ++number) {
    (treeKey(names_[number - 2]) > "NAME" ? after : before).push_back(number);
  }
  // Equal keys, such as those of a name added twice, fall back on the name number, so the order
  // and with it the tree is the same on each run.
  auto byKey = [&](int a, int b) {
    return treeKey(names_[a - 2]) < treeKey(names_[b - 2]) ||
           (treeKey(names_[a - 2]) == treeKey(names_[b - 2]) && a < b);
  };
  std::sort(before.begin(), before.end(), byKey);
  std::sort(after.begin(), after.end(), byKey);
  std::map<int, Links> links;
  links[rootNumber].lower = linkBalanced(before, 0, before.size(), links);
  links[rootNumber].higher = linkBalanced(after, 0, after.size(), links);
  for (const auto& [number, pair] : nameLinks_) links[number] = {pair.first, pair.second};

  // One record more for the header and one for the root: three names make 5 records of 21 bytes,
  // 105 in all.
  const int records = static_cast<int>(names_.size()) + 2;
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(records) * 21, ' ');
  putText(byteAt(bytes.data(), 2), 20,
          namesHeaderText_.value_or(std::to_string(names_.size() + 1)));
  for (int number = 1; number < records; ++number) {
    std::uint8_t* record = &bytes[static_cast<std::size_t>(number) * 21];
    const std::string text = number == rootNumber ? "NAME" : names_[number - 2];
    // A record holds lower in bytes 1-2, the text in 3-19 and higher in 20-21; a name over 17
    // bytes loses its end.
    putText(byteAt(record, 3), 17, text);
    const auto custom = nameBytes_.find(number);
    if (custom != nameBytes_.end()) putText(byteAt(record, 3), 17, custom->second);
    putInt16(byteAt(record, 1), links[number].lower);
    putInt16(byteAt(record, 20), links[number].higher);
  }
  return bytes;
}

void PafBuilder::writeTo(const std::filesystem::path& folder, FileNames fileNames) const {
  const bool upper = fileNames == FileNames::Upper;
  std::filesystem::create_directories(folder);
  writeFile(folder / (upper ? "INDIV2.DAT" : "indiv2.dat"), individualsFile());
  writeFile(folder / (upper ? "MARR2.DAT" : "marr2.dat"), marriagesFile());
  writeFile(folder / (upper ? "NAME2.DAT" : "name2.dat"), namesFile());
}

void addPedigreeCollapse(PafBuilder& paf, int generations) {
  paf.person(personOf("Base", "One"));
  // Generation k has RINs 2k - 2 and 2k - 1, so the couple below lies two lower: for k = 3, father
  // 4 and mother 5 become parents of 2 and 3. This needs a builder without persons, where the base
  // gets RIN 1.
  for (int k = 2; k <= generations; ++k) {
    const std::string given = "G" + std::to_string(k);
    const int father = paf.person(personOf("Husband", given));
    const int mother = paf.person(personOf("Wife", given, "", 'F'));
    const int marriage = paf.marriage(father, mother);
    if (k == 2) {
      paf.parents(1, marriage);
    } else {
      paf.parents(father - 2, marriage);
      paf.parents(mother - 2, marriage);
    }
  }
}

void writeFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace kelbra::testing
