/*
 * Carries a GEDCOM file from its raw bytes to the individuals, marriages and name pieces of a PAF
 * database. The stages run in a fixed order: decode, split into lines, check that it is GEDCOM,
 * gather the records, check the limits, link and convert, check the name table, measure the
 * deepest ancestry. A record's number is its place in the file counted from 1, so the vectors are
 * read at number - 1, and 0 means none. All families are linked before the first person is
 * converted, because a person's missing links are filled from them. A file that cannot be used
 * raises ImportError; smaller damage goes into the losses and warnings of the result.
 */
#include "import/gedcom_import.h"

#include <algorithm>
#include <unordered_map>

#include "import/cp437_text.h"
#include "import/gedcom_charset.h"
#include "import/gedcom_date.h"
#include "import/gedcom_lines.h"
#include "import/gedcom_name.h"
#include "import/gedcom_records.h"
#include "import/paf_record_writing.h"
#include "import/thousands.h"
#include "paf/name_pieces.h"

namespace kelbra::import {

namespace {

constexpr std::size_t kPieceLength = 17;

// Record numbers by cross-reference id, from 1 in file order; a second record
// with the same id is warned about and cannot be referred to.
template <typename Record>
std::unordered_map<std::string_view, int> numbersByXref(const std::vector<Record>& records,
                                                        std::string_view kind,
                                                        std::vector<ImportWarning>& warnings) {
  // The keys are views, so the text behind the ids must outlive the map.
  std::unordered_map<std::string_view, int> numbers;
  numbers.reserve(records.size());
  for (std::size_t i = 0; i < records.size(); ++i) {
    // A record without an id keeps its number, though no reference can reach it.
    if (records[i].xref.empty()) continue;
    // emplace leaves an existing entry as it is, which is what makes the first record win.
    if (!numbers.emplace(records[i].xref, static_cast<int>(i) + 1).second) {
      warnings.push_back({records[i].lineNumber, "a second " + std::string(kind) + " @" +
                                                     std::string(records[i].xref) +
                                                     "@; references reach the first"});
    }
  }
  return numbers;
}

// Does the linking and converting for a single run(); it works directly on the caller's result, so
// a second run() would append all records again.
class Importer {
 public:
  Importer(const GedcomRecords& records, ImportResult& result)
      : records_(records), result_(result), losses_(result.losses) {
    personNumbers_ = numbersByXref(records.persons, "person", result.warnings);
    familyNumbers_ = numbersByXref(records.families, "family", result.warnings);
    const std::size_t persons = records.persons.size();
    // One entry more than there are persons, so that a RIN is the index itself; entry 0 stays
    // unused. The initial 0 and ' ' mean that no family has said anything yet.
    childOf_.assign(persons + 1, 0);
    spouseIn_.assign(persons + 1, 0);
    sexByRole_.assign(persons + 1, ' ');
  }

  // The order matters. linkFamily fills the tables personFields falls back on, and
  // fillPartnersFromOwnFamilies must see all HUSB and WIFE links before it fills a gap. Marriage
  // places are converted last, so the persons' pieces enter the name table first.
  void run() {
    std::vector<MarriageFields> marriages;
    marriages.reserve(records_.families.size());
    for (std::size_t i = 0; i < records_.families.size(); ++i) {
      marriages.push_back(linkFamily(records_.families[i], static_cast<int>(i) + 1));
    }
    fillPartnersFromOwnFamilies(marriages);
    result_.database.individuals.reserve(records_.persons.size());
    for (std::size_t i = 0; i < records_.persons.size(); ++i) {
      result_.database.individuals.push_back(
          individualRecordOf(personFields(records_.persons[i], static_cast<int>(i) + 1)));
    }
    result_.database.marriages.reserve(marriages.size());
    for (std::size_t i = 0; i < marriages.size(); ++i) {
      marriages[i].date = dateOf(records_.families[i].marriage);
      marriages[i].place = placeOf(records_.families[i].marriage.place);
      result_.database.marriages.push_back(marriageRecordOf(marriages[i]));
    }
  }

 private:
  // The loss counts how often this happened; the warning tells where.
  void warnBroken(const Reference& reference, std::string_view tag, std::string_view kind) {
    losses_.add(Loss::BrokenReferences);
    result_.warnings.push_back(
        {reference.lineNumber, std::string(tag) + " @" + std::string(reference.xref) +
                                   "@ names no " + std::string(kind) + "; left out"});
  }

  // The number of the record a reference names, 0 when it names none.
  int numberOf(const std::unordered_map<std::string_view, int>& numbers, const Reference& reference,
               std::string_view tag, std::string_view kind) {
    // No id means that the family simply has no such member, which is not worth a warning. An id
    // that is not in the map is.
    if (reference.xref.empty()) return 0;
    const auto found = numbers.find(reference.xref);
    if (found != numbers.end()) return found->second;
    warnBroken(reference, tag, kind);
    return 0;
  }

  int personOf(const Reference& reference, std::string_view tag) {
    return numberOf(personNumbers_, reference, tag, "person");
  }

  int familyOf(const Reference& reference, std::string_view tag) {
    return numberOf(familyNumbers_, reference, tag, "family");
  }

  // Resolves the members of one family and notes them in the tables by RIN. A missing partner
  // stays 0, which fillPartnersFromOwnFamilies takes as a free place. Date and place are left for
  // run() to fill.
  MarriageFields linkFamily(const GedcomFamily& family, int mrin) {
    MarriageFields fields;
    fields.husband = personOf(family.husband, "HUSB");
    fields.wife = personOf(family.wife, "WIFE");
    losses_.add(Loss::FurtherPartners, family.furtherPartners);
    noteSpouse(fields.husband, mrin, 'M');
    noteSpouse(fields.wife, mrin, 'F');
    for (const Reference& child : family.children) {
      const int rin = personOf(child, "CHIL");
      // The first family in file order keeps the child. This is just a fallback: a usable FAMC of
      // the person goes first in personFields.
      if (rin != 0 && childOf_[rin] == 0) childOf_[rin] = mrin;
    }
    return fields;
  }

  // A family that names no husband (or no wife) takes the man (or woman) who names
  // it in his or her FAMS, the first such one: files edited by hand or by tools that
  // keep only one side of the link still give the charts both parents.
  void fillPartnersFromOwnFamilies(std::vector<MarriageFields>& marriages) {
    for (std::size_t i = 0; i < records_.persons.size(); ++i) {
      const GedcomPerson& person = records_.persons[i];
      // Without a stated sex there is no telling which of the two places the person should take.
      if (person.sex != 'M' && person.sex != 'F') continue;
      const int rin = static_cast<int>(i) + 1;
      for (const Reference& reference : person.ownFamilies) {
        const auto found = familyNumbers_.find(reference.xref);
        // Passed over without a warning, since firstFamily warns about the same reference when the
        // person is converted.
        if (found == familyNumbers_.end()) continue;
        MarriageFields& marriage = marriages[static_cast<std::size_t>(found->second) - 1];
        int& partner = person.sex == 'M' ? marriage.husband : marriage.wife;
        // The last two tests keep one person from filling both places, as when a woman is already
        // listed as HUSB in a family without a WIFE.
        if (partner != 0 || marriage.husband == rin || marriage.wife == rin) continue;
        partner = rin;
        // Keeps the tables in step with the new link. An entry made earlier from a family's own
        // HUSB or WIFE stays.
        noteSpouse(rin, found->second, person.sex);
      }
    }
  }

  // The first family and the first role are kept, so the order of the calls decides for a person
  // with several families.
  void noteSpouse(int rin, int mrin, char sex) {
    if (rin == 0) return;
    if (spouseIn_[rin] == 0) spouseIn_[rin] = mrin;
    if (sexByRole_[rin] == ' ') sexByRole_[rin] = sex;
  }

  // The first reference that names an existing family; the others that do are
  // counted as further families the database cannot link.
  int firstFamily(const std::vector<Reference>& references, std::string_view tag, Loss further) {
    int first = 0;
    for (const Reference& reference : references) {
      const int mrin = familyOf(reference, tag);
      if (mrin == 0) continue;
      if (first == 0) {
        first = mrin;
      } else if (mrin != first) {
        losses_.add(further);
      }
    }
    return first;
  }

  // What the person's own record says goes before what the families say; the tables by RIN fill in
  // when it gives no sex or names no existing family. linkFamily must have run for all families by
  // then.
  PersonFields personFields(const GedcomPerson& person, int rin) {
    PersonFields fields;
    setName(person, fields);
    fields.sex = person.sex != ' ' ? person.sex : sexByRole_[rin];
    fields.birth = dateOf(person.birth);
    fields.birthPlace = placeOf(person.birth.place);
    fields.christening = dateOf(person.christening);
    // The record has fields for the places of birth and death but none for this one, so it is just
    // counted.
    if (!person.christening.place.empty()) losses_.add(Loss::ChristeningPlaces);
    fields.death = dateOf(person.death);
    fields.deathPlace = placeOf(person.death.place);
    fields.ownMarriage = firstFamily(person.ownFamilies, "FAMS", Loss::FurtherMarriages);
    if (fields.ownMarriage == 0) fields.ownMarriage = spouseIn_[rin];
    fields.parentsMarriage = firstFamily(person.parentFamilies, "FAMC", Loss::FurtherParents);
    if (fields.parentsMarriage == 0) fields.parentsMarriage = childOf_[rin];
    return fields;
  }

  // Each part of the name becomes a number in the shared name table. A part that gets another
  // spelling there may count as a loss.
  void setName(const GedcomPerson& person, PersonFields& fields) {
    const NameParts parts = splitGedcomName(person.name, person.surn, person.givn, person.npfx);
    losses_.add(Loss::GivenNamesBeyondSecond, parts.givenNamesLeftOut);
    if (parts.suffixLeftOut) losses_.add(Loss::NameSuffixes);
    if (parts.prefixLeftOut) losses_.add(Loss::NamePrefixes);
    std::string wanted;
    bool respelled = false;
    // `wanted` receives the spelling asked for, to be compared with the one stored under the
    // number. For an empty surname it is not filled, but `respelled` is false then and the
    // comparison is skipped.
    fields.surname = pieceNumber(parts.surname, PieceUse::Surname, &respelled, &wanted);
    // The charts show surnames in capitals: only a change they show counts.
    if (respelled &&
        chartSurname(pieceFromText(wanted)) !=
            chartSurname(pieceFromText(result_.database.names.piece(fields.surname)))) {
      losses_.add(Loss::RespelledNames);
    }
    // pieceNumber resets `respelled` at its start, so the surname's answer cannot leak into this
    // test.
    fields.given1 = pieceNumber(parts.given1, PieceUse::GivenName, &respelled);
    if (respelled) losses_.add(Loss::RespelledNames);
    fields.given2 = pieceNumber(parts.given2, PieceUse::Shown);
  }

  // A missing level becomes piece 0; levels beyond the third are counted and dropped.
  std::array<int, 3> placeOf(std::string_view value) {
    const PlaceLevels levels = splitGedcomPlace(value);
    losses_.add(Loss::PlaceLevelsBeyondThird, levels.levelsLeftOut);
    std::array<int, 3> numbers{};
    for (std::size_t i = 0; i < 3; ++i) numbers[i] = pieceNumber(levels.level[i], PieceUse::Shown);
    return numbers;
  }

  // No text and unreadable text both give value-initialized bytes; only the second adds a loss. A
  // date that was read cannot look the same, as its year is at least 1.
  DateBytes dateOf(const GedcomEvent& event) {
    if (event.date.empty()) return {};
    const DateReading reading = readGedcomDate(event.date);
    losses_.merge(reading.losses);
    return reading.date ? encodePackedDate(*reading.date) : DateBytes{};
  }

  // The piece in code page 437, cut to the 17 bytes a names record holds; `wanted`
  // receives that text, which an earlier spelling may have replaced.
  int pieceNumber(std::string_view utf8, PieceUse use, bool* respelled = nullptr,
                  std::string* wanted = nullptr) {
    // Set before the early returns below, so the caller never reads an old answer.
    if (respelled != nullptr) *respelled = false;
    if (utf8.empty()) return 0;
    // Converted before the cut: code page 437 has one byte per character, so the cut cannot split
    // one, as it could in UTF-8.
    std::string text = toCp437(utf8, losses_);
    if (text.size() > kPieceLength) {
      text.resize(kPieceLength);
      losses_.add(Loss::PiecesCut);
    }
    // Trimmed after the cut, which can leave a blank at the end: "Alexander Joseph Karl" is cut to
    // 17 bytes, "Alexander Joseph " with its blank, and 16 remain.
    const std::string_view kept = trimmedBlanks(text);
    // `kept` points into `text`, so the offset is taken before any change. The tail is erased
    // first, because erasing the front would shift it.
    const auto from = static_cast<std::size_t>(kept.data() - text.data());
    text.erase(from + kept.size());
    text.erase(0, from);
    if (text.empty()) return 0;
    // Counted, yet the piece still gets its number below.
    if (pieceFromText(text).empty()) losses_.add(Loss::NumericPieces);
    bool changed = false;
    const int number = result_.database.names.numberOf(text, use, changed);
    if (respelled != nullptr) *respelled = changed;
    if (wanted != nullptr) *wanted = std::move(text);
    return number;
  }

  const GedcomRecords& records_;
  ImportResult& result_;
  // The same object as result_.losses, so what is added here reaches the caller.
  Losses& losses_;
  std::unordered_map<std::string_view, int> personNumbers_, familyNumbers_;
  std::vector<int> childOf_;     // by RIN: the first family that lists the person as a child
  std::vector<int> spouseIn_;    // by RIN: the first family with the person as husband or wife
  std::vector<char> sexByRole_;  // by RIN: M as a husband, F as a wife
};

// The total goes to the losses, and a warning with its line number is added for each line.
void noteMalformedLines(const GedcomLines& lines, ImportResult& result) {
  result.losses.add(Loss::MalformedLines, static_cast<long>(lines.malformed.size()));
  for (const MalformedLine& line : lines.malformed) {
    result.warnings.push_back(
        {line.lineNumber, "not a GEDCOM line (" + line.reason + "); skipped"});
  }
}

// Steps from record to record: `end` is the index just past a record and its subordinate lines. It
// must lie beyond `at`, or the loop would not advance.
bool hasRecord(const std::vector<GedcomLine>& lines, std::string_view tag) {
  for (std::size_t at = 0; at < lines.size(); at = lines[at].end) {
    if (lines[at].level == 0 && lines[at].tag == tag) return true;
  }
  return false;
}

// Either record is enough, so a file without a header still passes if it holds persons. When a
// malformed line comes before the first good one, its reason and line number explain the refusal
// better than the general message.
void checkIsGedcom(const GedcomLines& lines) {
  if (hasRecord(lines.lines, "HEAD") || hasRecord(lines.lines, "INDI")) return;
  if (!lines.malformed.empty() && (lines.lines.empty() || lines.malformed.front().lineNumber <
                                                              lines.lines.front().lineNumber)) {
    throw ImportError("this is not a GEDCOM file: " + lines.malformed.front().reason,
                      lines.malformed.front().lineNumber);
  }
  throw ImportError("this is not a GEDCOM file: it has no HEAD and no INDI record");
}

// Runs before the Importer, so its casts of record indexes to int stay in range. A file without
// families is accepted; one without persons is not.
void checkLimits(const GedcomRecords& records) {
  if (records.persons.empty()) throw ImportError("the file holds no person (no INDI record)");
  if (records.persons.size() > static_cast<std::size_t>(kMostPersons)) {
    throw ImportError("the file holds " + withThousands(static_cast<long>(records.persons.size())) +
                      " persons; a PAF database holds at most " + withThousands(kMostPersons));
  }
  if (records.families.size() > static_cast<std::size_t>(kMostMarriages)) {
    throw ImportError("the file holds " +
                      withThousands(static_cast<long>(records.families.size())) +
                      " families; a PAF database holds at most " + withThousands(kMostMarriages));
  }
}

// Can be checked only after the conversion, since equal pieces may share a number and the need is
// not known earlier. The limit is on the highest number; as numbering begins at kFirstNumber, the
// count in the message is the difference plus one.
void checkNameLimit(const PafDatabase& database) {
  if (database.names.highestNumber() <= kMostNameNumber) return;
  throw ImportError("the names and places need " +
                    withThousands(static_cast<long>(database.names.size())) +
                    " name pieces; a PAF database holds at most " +
                    withThousands(kMostNameNumber - NamePieceTable::kFirstNumber + 1));
}

// The header takes the room of one record at the front, so record n begins at n * kLength, and RIN
// or MRIN 1 follows directly after it.
template <typename Record>
std::vector<std::uint8_t> fileOf(const Record& header, const std::vector<Record>& records) {
  std::vector<std::uint8_t> bytes;
  bytes.reserve((records.size() + 1) * Record::kLength);
  appendRecord(bytes, header);
  for (const Record& record : records) appendRecord(bytes, record);
  return bytes;
}

}  // namespace

std::vector<std::uint8_t> PafDatabase::individualsFile() const {
  return fileOf(individualsHeader(static_cast<int>(individuals.size())), individuals);
}

std::vector<std::uint8_t> PafDatabase::marriagesFile() const {
  return fileOf(marriagesHeader(static_cast<int>(marriages.size())), marriages);
}

ImportResult importGedcom(std::string_view bytes) {
  ImportResult result;
  const DecodedText text = decodeGedcom(bytes);
  result.charset = text.charset;
  result.losses.add(Loss::InvalidBytes, text.invalidBytes);
  const GedcomLines lines = readGedcomLines(text.utf8);
  checkIsGedcom(lines);
  noteMalformedLines(lines, result);
  const GedcomRecords records = readGedcomRecords(lines.lines, result.losses);
  checkLimits(records);
  Importer(records, result).run();
  checkNameLimit(result.database);
  result.deepest = deepestAncestry(result.database);
  // The warnings were added stage by stage. Sorting puts them in file order, and a stable sort
  // keeps those of the same line in the order they arose.
  std::stable_sort(
      result.warnings.begin(), result.warnings.end(),
      [](const ImportWarning& a, const ImportWarning& b) { return a.lineNumber < b.lineNumber; });
  return result;
}

// Finds the person with the longest line of ancestors. A person without known parents has depth 1,
// others one more than their deeper parent: child, mother, grandfather give 3. The walk is
// depth-first with its own stack, so a long line cannot exhaust the call stack, and each person is
// opened once.
DeepestAncestry deepestAncestry(const PafDatabase& database) {
  const int persons = static_cast<int>(database.individuals.size());
  auto parentsOf = [&](int rin) -> std::array<int, 2> {
    const int mrin = database.individuals[rin - 1].parentsMarriage();
    // No parents' marriage, or a number outside the table, gives two zeros, which `known` rejects.
    if (mrin < 1 || mrin > static_cast<int>(database.marriages.size())) return {0, 0};
    const MarriageRecord& marriage = database.marriages[mrin - 1];
    return {marriage.husbandRin(), marriage.wifeRin()};
  };
  // Open means on the path, with ancestors still being measured; `depth` is final once the state
  // is done.
  enum : char { kUnseen, kOpen, kDone };
  std::vector<char> state(persons + 1, kUnseen);
  std::vector<int> depth(persons + 1, 0);
  struct Step {
    int rin;
    std::size_t nextParent;
  };
  std::vector<Step> path;  // the persons open, each a parent of the one below it
  auto known = [&](int rin) { return rin >= 1 && rin <= persons; };
  for (int start = 1; start <= persons; ++start) {
    if (state[start] != kUnseen) continue;
    path.push_back({start, 0});
    state[start] = kOpen;
    while (!path.empty()) {
      // The reference is dead after the push_back below, which may move the vector; nextParent is
      // therefore advanced before it, and the loop continues at once.
      Step& step = path.back();
      const std::array<int, 2> parents = parentsOf(step.rin);
      if (step.nextParent < parents.size()) {
        const int parent = parents[step.nextParent++];
        if (known(parent) && state[parent] == kUnseen) {
          state[parent] = kOpen;
          path.push_back({parent, 0});
        }
        continue;
      }
      // Reached once both parents have been tried, so a parent that is not open has its depth by
      // now.
      int most = 0;
      for (int parent : parents) {
        // A parent still open is the person's own descendant: the loop ends here.
        if (known(parent) && state[parent] == kDone) most = std::max(most, depth[parent]);
      }
      depth[step.rin] = most + 1;
      state[step.rin] = kDone;
      path.pop_back();
    }
  }
  DeepestAncestry deepest;
  for (int rin = 1; rin <= persons; ++rin) {
    // The strict comparison gives a tie to the lowest RIN.
    if (depth[rin] > deepest.generations) deepest = {rin, depth[rin]};
  }
  return deepest;
}

}  // namespace kelbra::import
