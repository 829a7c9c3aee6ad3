/*
 * Writes the listed losses as text, grouped under one heading for each subject. A copy of the
 * entries is sorted by subject and cut into runs of equal subjects, and each run goes through
 * headingOf and writeSubject. The grouping relies on comesBefore and same agreeing on when two
 * subjects are equal. Names come from the finished database, so a person appears as stored there.
 */
#include "import/import_report.h"

#include <algorithm>
#include <vector>

#include "import/import_summary.h"
#include "import/thousands.h"

namespace kelbra::import {

namespace {

// Kinds compare in the order the enum declares them: the file first, then persons, then families.
bool comesBefore(const LossSubject& a, const LossSubject& b) {
  if (a.kind != b.kind) return a.kind < b.kind;
  return a.number < b.number;
}

bool same(const LossSubject& a, const LossSubject& b) {
  return a.kind == b.kind && a.number == b.number;
}

std::string xrefText(const std::vector<std::string_view>& xrefs, int number) {
  // Numbers start at 1, so number 3 reads index 2. A 0 wraps round to the largest std::size_t and
  // fails the bounds test below.
  const auto index = static_cast<std::size_t>(number - 1);
  if (index >= xrefs.size() || xrefs[index].empty()) return "";
  return ", @" + std::string(xrefs[index]) + "@";
}

std::string nameOrNone(const PafDatabase& database, int rin) {
  // An absent partner gives an empty text, which headingOf leaves out. The range is tested here
  // because personName indexes the individuals without a test.
  if (rin < 1 || static_cast<std::size_t>(rin) > database.individuals.size()) return "";
  const std::string name = personName(database, rin);
  return name.empty() ? "RIN " + std::to_string(rin) + ", without a name"
                      : name + " (RIN " + std::to_string(rin) + ")";
}

std::string headingOf(const LossSubject& subject, const ImportResult& result) {
  const PafDatabase& database = result.database;
  switch (subject.kind) {
    case LossSubject::Kind::File:
      return "The file as a whole:";
    case LossSubject::Kind::Person: {
      const std::string name = personName(database, subject.number);
      return "RIN " + std::to_string(subject.number) +
             xrefText(result.personXrefs, subject.number) + ", " +
             (name.empty() ? "without a name" : name) + ":";
    }
    case LossSubject::Kind::Family: {
      const MarriageRecord& marriage =
          database.marriages[static_cast<std::size_t>(subject.number - 1)];
      // Both partners give "A (RIN 1) and B (RIN 2)". With only a wife, couple is still empty when
      // her name is added, so no " and " comes before it.
      std::string couple = nameOrNone(database, marriage.husbandRin());
      const std::string wife = nameOrNone(database, marriage.wifeRin());
      if (!wife.empty()) couple += (couple.empty() ? "" : " and ") + wife;
      return "MRIN " + std::to_string(subject.number) +
             xrefText(result.familyXrefs, subject.number) + ", the family of " +
             (couple.empty() ? "no one known" : couple) + ":";
    }
  }
  return "";
}

// The entries of one subject, the same kinds without details counted together.
void writeSubject(std::ostream& out, std::vector<LossEntry>::const_iterator from,
                  std::vector<LossEntry>::const_iterator to) {
  std::array<long, kLossKinds> counts{};
  for (auto entry = from; entry != to; ++entry) {
    if (entry->detail.empty()) counts[static_cast<std::size_t>(entry->loss)] += entry->count;
  }
  // Kinds come in enum order, each with its summed line first, then one line per detail. Two
  // entries of notes without a detail, counting 1 and 2, give one line ending in 3.
  for (std::size_t kind = 0; kind < kLossKinds; ++kind) {
    const Loss loss = static_cast<Loss>(kind);
    if (counts[kind] != 0)
      out << "  " << lossText(loss) << ": " << withThousands(counts[kind]) << "\n";
    for (auto entry = from; entry != to; ++entry) {
      if (entry->loss == loss && !entry->detail.empty()) {
        out << "  " << lossText(loss) << ": " << entry->detail << "\n";
      }
    }
  }
}

}  // namespace

void writeReport(std::ostream& out, const std::string& file, const ImportResult& result) {
  out << "What the database could not keep of " << file << " as written\n";
  out << "Read as " << result.charset << ".\n";
  std::vector<LossEntry> entries = result.losses.entries();
  // Stable, so that details of the same subject and kind keep the order in which they were
  // recorded.
  std::stable_sort(entries.begin(), entries.end(), [](const LossEntry& a, const LossEntry& b) {
    return comesBefore(a.subject, b.subject);
  });
  if (entries.empty()) out << "Nothing was lost.\n";
  for (auto from = entries.begin(); from != entries.end();) {
    // Finds the first entry of the next subject, or the end. Sorting has put equal subjects side
    // by side, so no subject gets a second heading.
    auto to = std::find_if(from, entries.end(), [&](const LossEntry& entry) {
      return !same(entry.subject, from->subject);
    });
    out << "\n" << headingOf(from->subject, result) << "\n";
    writeSubject(out, from, to);
    from = to;
  }
}

}  // namespace kelbra::import
