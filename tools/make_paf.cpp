// make_paf: writes a PAF 2 database (INDIV2.DAT, MARR2.DAT, NAME2.DAT) from a
// readable source text, for the demo database and for trying the program out.
//
//   make_paf SOURCE.txt OUTPUT-FOLDER
//
// The source format is described at the top of samples/demo/family.txt. Text is
// UTF-8 there and code page 437 in the database.

#include <array>
#include <cctype>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "support/paf_builder.h"

namespace {

using kelbra::testing::DateBytes;
using kelbra::testing::PafBuilder;
using kelbra::testing::Person;
using kelbra::testing::Place;

// Also strips a carriage return, so source files with Windows line ends read the same. Text that
// is all blanks becomes empty.
std::string trim(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

std::vector<std::string> fields(const std::string& text) {
  std::vector<std::string> out;
  std::stringstream stream(text);
  for (std::string field; std::getline(stream, field, '|');) out.push_back(trim(field));
  // getline yields nothing after a final separator, so the empty last field is added here: "a|b|"
  // gives "a", "b" and "".
  if (!text.empty() && text.back() == '|') out.emplace_back();
  return out;
}

// Compares only the first three letters, in any case, so "March" and "mar" both give 3. A word
// that is no month gives 0, which parseDate uses to tell that the month was left out.
int monthNumber(const std::string& word) {
  static const std::array<const char*, 12> names = {"jan", "feb", "mar", "apr", "may", "jun",
                                                    "jul", "aug", "sep", "oct", "nov", "dec"};
  std::string lower;
  for (char c : word.substr(0, 3)) lower += static_cast<char>(std::tolower(c));
  for (int m = 0; m < 12; ++m) {
    if (lower == names[m]) return m + 1;
  }
  return 0;
}

// Reads an optional qualifier, day and month and then a required year, moving on only past the
// words it recognises. "abt 12 mar 1850" gives qualifier 1, day 12, month 3, year 1850. Empty text
// gives a default DateBytes.
DateBytes parseDate(const std::string& text) {
  if (text.empty()) return {};
  std::stringstream stream(text);
  std::vector<std::string> words;
  for (std::string word; stream >> word;) words.push_back(word);
  // 2 stays in place when no qualifier word is given.
  int qualifier = 2, day = 0, month = 0, year = 0, offset = 0;
  std::size_t at = 0;
  const std::map<std::string, int> qualifiers = {{"bef", 0}, {"abt", 1}, {"aft", 3}};
  if (at < words.size() && qualifiers.count(words[at])) qualifier = qualifiers.at(words[at++]);
  // A number counts as a day only when another word follows it, so "1850" alone is left to be the
  // year.
  if (at + 1 < words.size() && std::isdigit(static_cast<unsigned char>(words[at][0]))) {
    day = std::stoi(words[at++]);
  }
  if (at < words.size() && monthNumber(words[at])) month = monthNumber(words[at++]);
  if (at >= words.size()) throw std::runtime_error("no year in date \"" + text + "\"");
  const std::string& yearText = words[at];
  // stoi stops at the slash, so "1699/1700" gives year 1699 and, below, offset 1.
  year = std::stoi(yearText);
  if (const auto slash = yearText.find('/'); slash != std::string::npos) {
    offset = std::stoi(yearText.substr(slash + 1)) - year;
  }
  return kelbra::testing::packDate(year, month, day, qualifier, offset);
}

Place parsePlace(const std::string& text) {
  std::vector<std::string> levels;
  std::stringstream stream(text);
  for (std::string level; std::getline(stream, level, ',');)
    levels.push_back(kelbra::utf8ToCp437(trim(level)));
  // Pads a short place with empty levels and drops levels past the third, so the three indexes
  // below always exist.
  levels.resize(3);
  return Place{levels[0], levels[1], levels[2]};
}

// Feeds the database one source line at a time. Ids from the source are mapped to the numbers
// PafBuilder returns, so a person must come before a marriage that names them, and a marriage
// before its children.
class SourceReader {
 public:
  void line(const std::string& raw) {
    const std::string text = trim(raw);
    if (text.empty() || text[0] == '#') return;
    const auto space = text.find(' ');
    const std::string kind = text.substr(0, space);
    // The rest still starts with the space, which fields trims away.
    const std::vector<std::string> f = fields(space == std::string::npos ? "" : text.substr(space));
    if (kind == "person") return person(f);
    if (kind == "marriage") return marriage(f);
    if (kind == "child") return child(f);
    throw std::runtime_error("unknown line: " + text);
  }
  const PafBuilder& database() const { return paf_; }

 private:
  void person(std::vector<std::string> f) {
    // Trailing fields may be left out; they become empty here, so the indexes below are valid.
    f.resize(9);
    // The source alternates date and place, while Person takes both dates first and then both
    // places, hence the order 5, 7, 6, 8.
    Person p{kelbra::utf8ToCp437(f[2]), kelbra::utf8ToCp437(f[3]),
             kelbra::utf8ToCp437(f[4]), f[1].empty() ? ' ' : f[1][0],
             parseDate(f[5]),           parseDate(f[7]),
             parsePlace(f[6]),          parsePlace(f[8])};
    rins_[f[0]] = paf_.person(p);
  }
  void marriage(std::vector<std::string> f) {
    f.resize(5);
    marriages_[f[0]] = paf_.marriage(rin(f[1]), rin(f[2]), parseDate(f[3]), parsePlace(f[4]));
  }
  void child(std::vector<std::string> f) {
    f.resize(2);
    // at throws for an unknown marriage id, which main reports with the line number.
    paf_.parents(rin(f[0]), marriages_.at(f[1]));
  }
  // An empty id gives 0, so a marriage can be entered with one partner left blank; an id not seen
  // yet is an error.
  int rin(const std::string& id) const {
    if (id.empty()) return 0;
    const auto found = rins_.find(id);
    if (found == rins_.end()) throw std::runtime_error("unknown person " + id);
    return found->second;
  }

  PafBuilder paf_;
  std::map<std::string, int> rins_;
  std::map<std::string, int> marriages_;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: make_paf SOURCE.txt OUTPUT-FOLDER\n";
    return 2;
  }
  try {
    std::ifstream source(argv[1]);
    if (!source) throw std::runtime_error(std::string("cannot read ") + argv[1]);
    SourceReader reader;
    int number = 0;
    for (std::string line; std::getline(source, line);) {
      ++number;
      try {
        reader.line(line);
      } catch (const std::exception& error) {
        // Adds the line number to whatever the reader or a number conversion threw; the outer
        // handler prints it.
        throw std::runtime_error("line " + std::to_string(number) + ": " + error.what());
      }
    }
    // Reached only once every line has been accepted, so a bad source line stops the run before
    // writeTo is called.
    reader.database().writeTo(argv[2]);
  } catch (const std::exception& error) {
    std::cerr << "make_paf: " << error.what() << "\n";
    return 1;
  }
  return 0;
}
