#include "import/record_links.h"

#include <algorithm>
#include <compare>
#include <string_view>

namespace kelbra::import {

namespace {

using Numbers = std::vector<int>;  // by the xref's number; 0: no record of the kind

// Record numbers by cross-reference id, from 1 in file order; a second record
// with the same id is warned about and cannot be referred to.
template <typename Record>
Numbers numbersByXref(const std::vector<Record>& records, int highestId, std::string_view kind,
                      WarningList& warnings) {
  Numbers numbers(static_cast<std::size_t>(highestId) + 1, 0);
  for (std::size_t i = 0; i < records.size(); ++i) {
    if (records[i].id == 0) continue;
    int& number = numbers[static_cast<std::size_t>(records[i].id)];
    if (number == 0) {
      number = static_cast<int>(i) + 1;
    } else {
      warnings.add({records[i].lineNumber, "a second " + std::string(kind) + " @" +
                                               std::string(records[i].xref) +
                                               "@; references reach the first"});
    }
  }
  return numbers;
}

class Linker {
 public:
  Linker(const GedcomRecords& records, Losses& losses, WarningList& warnings)
      : records_(records),
        losses_(losses),
        warnings_(warnings),
        personNumbers_(
            numbersByXref(records.persons, records.xrefs.highestId(), "person", warnings)),
        familyNumbers_(
            numbersByXref(records.families, records.xrefs.highestId(), "family", warnings)) {
    const std::size_t persons = records.persons.size();
    childOf_.assign(persons + 1, 0);
    spouseIn_.assign(persons + 1, 0);
    sexByRole_.assign(persons + 1, ' ');
  }

  RecordLinks run() {
    RecordLinks links;
    links.families.reserve(records_.families.size());
    listsChildren_.reserve(records_.families.size());
    for (std::size_t i = 0; i < records_.families.size(); ++i) {
      const int mrin = static_cast<int>(i) + 1;
      const LossesOf of(losses_, LossSubject::family(mrin));
      links.families.push_back(linkFamily(records_.families[i], mrin));
    }
    std::sort(children_.begin(), children_.end());
    fillPartnersFromOwnFamilies(links.families);
    families_ = &links.families;
    links.persons.reserve(records_.persons.size());
    for (std::size_t i = 0; i < records_.persons.size(); ++i) {
      const int rin = static_cast<int>(i) + 1;
      const LossesOf of(losses_, LossSubject::person(rin));
      links.persons.push_back(linkPerson(records_.persons[i], rin));
    }
    return links;
  }

 private:
  void warnBroken(const Reference& reference, std::string_view tag, std::string_view kind) {
    losses_.add(Loss::BrokenReferences);
    warnings_.add({reference.lineNumber, std::string(tag) + " @" + std::string(reference.xref) +
                                             "@ names no " + std::string(kind) + "; left out"});
  }

  // The number of the record a reference names, 0 when it names none.
  int numberOf(const Numbers& numbers, const Reference& reference, std::string_view tag,
               std::string_view kind) {
    if (reference.id == 0) return 0;
    if (const int number = numbers[static_cast<std::size_t>(reference.id)]) return number;
    warnBroken(reference, tag, kind);
    return 0;
  }

  int personOf(const Reference& reference, std::string_view tag) {
    return numberOf(personNumbers_, reference, tag, "person");
  }

  int familyOf(const Reference& reference, std::string_view tag) {
    return numberOf(familyNumbers_, reference, tag, "family");
  }

  CoupleLinks linkFamily(const GedcomFamily& family, int mrin) {
    CoupleLinks couple;
    couple.husband = personOf(family.husband, "HUSB");
    couple.wife = personOf(family.wife, "WIFE");
    losses_.add(Loss::FurtherPartners, family.furtherPartners);
    noteSpouse(couple.husband, mrin, 'M');
    noteSpouse(couple.wife, mrin, 'F');
    bool listsChildren = false;
    for (const Reference& child : family.children) {
      const int rin = personOf(child, "CHIL");
      if (rin == 0) continue;
      if (childOf_[rin] == 0) childOf_[rin] = mrin;
      children_.push_back({rin, mrin});
      listsChildren = true;
    }
    listsChildren_.push_back(listsChildren);
    return couple;
  }

  bool isChildOf(int rin, int mrin) const {
    return std::binary_search(children_.begin(), children_.end(), ChildLink{rin, mrin});
  }

  // A family that names no husband (or no wife) takes the man (or woman) who names
  // it in his or her FAMS, the first such one: files edited by hand or by tools that
  // keep only one side of the link still give the charts both parents.
  void fillPartnersFromOwnFamilies(std::vector<CoupleLinks>& families) {
    for (std::size_t i = 0; i < records_.persons.size(); ++i) {
      const GedcomPerson& person = records_.persons[i];
      if (person.sex != 'M' && person.sex != 'F') continue;
      const int rin = static_cast<int>(i) + 1;
      for (const Reference& reference : person.ownFamilies) {
        const int mrin = familyNumbers_[static_cast<std::size_t>(reference.id)];
        if (mrin == 0) continue;
        CoupleLinks& couple = families[static_cast<std::size_t>(mrin) - 1];
        int& partner = person.sex == 'M' ? couple.husband : couple.wife;
        if (partner != 0 || couple.husband == rin || couple.wife == rin) continue;
        partner = rin;
        noteSpouse(rin, mrin, person.sex);
      }
    }
  }

  void noteSpouse(int rin, int mrin, char sex) {
    if (rin == 0) return;
    if (spouseIn_[rin] == 0) spouseIn_[rin] = mrin;
    if (sexByRole_[rin] == ' ') sexByRole_[rin] = sex;
  }

  enum class Role { Partner, Child };

  bool isPartnerIn(int rin, int mrin) const {
    const CoupleLinks& couple = (*families_)[static_cast<std::size_t>(mrin) - 1];
    return couple.husband == rin || couple.wife == rin;
  }

  // A FAMS names a family that has the person as husband or wife (a free place
  // in it was filled from the FAMS already). A FAMC names one that lists the
  // person as a child, or lists no child at all, as files that keep only the
  // person's side of the link write it.
  bool linkHolds(int rin, int mrin, Role role) const {
    if (role == Role::Partner) return isPartnerIn(rin, mrin);
    return isChildOf(rin, mrin) || !listsChildren_[static_cast<std::size_t>(mrin) - 1];
  }

  void warnMismatched(const Reference& reference, std::string_view tag, Role role) {
    losses_.add(Loss::MismatchedLinks);
    warnings_.add({reference.lineNumber,
                   std::string(tag) + " @" + std::string(reference.xref) +
                       "@ names a family that does not have the person as " +
                       (role == Role::Partner ? "husband or wife" : "a child") + "; left out"});
  }

  // The first reference that names an existing family with the person in that
  // role (one before it that names a family without the person is warned about);
  // the others after it are counted as further families the database cannot link.
  int firstFamily(int rin, const std::vector<Reference>& references, std::string_view tag,
                  Role role, Loss further) {
    int first = 0;
    for (const Reference& reference : references) {
      const int mrin = familyOf(reference, tag);
      if (mrin == 0) continue;
      if (first == 0) {
        if (linkHolds(rin, mrin, role)) {
          first = mrin;
        } else {
          warnMismatched(reference, tag, role);
        }
      } else if (mrin != first) {
        losses_.add(further);
      }
    }
    return first;
  }

  PersonLinks linkPerson(const GedcomPerson& person, int rin) {
    PersonLinks links;
    links.sex = person.sex != ' ' ? person.sex : sexByRole_[rin];
    links.ownMarriage =
        firstFamily(rin, person.ownFamilies, "FAMS", Role::Partner, Loss::FurtherMarriages);
    if (links.ownMarriage == 0) links.ownMarriage = spouseIn_[rin];
    links.parentsMarriage =
        firstFamily(rin, person.parentFamilies, "FAMC", Role::Child, Loss::FurtherParents);
    if (links.parentsMarriage == 0) links.parentsMarriage = childOf_[rin];
    return links;
  }

  struct ChildLink {
    int rin = 0, mrin = 0;
    auto operator<=>(const ChildLink&) const = default;
  };

  const GedcomRecords& records_;
  Losses& losses_;
  WarningList& warnings_;
  Numbers personNumbers_, familyNumbers_;
  std::vector<int> childOf_;         // by RIN: the first family that lists the person as a child
  std::vector<int> spouseIn_;        // by RIN: the first family with the person as husband or wife
  std::vector<char> sexByRole_;      // by RIN: M as a husband, F as a wife
  std::vector<ChildLink> children_;  // every CHIL that names a person, sorted
  std::vector<bool> listsChildren_;  // by MRIN - 1: a CHIL of the family names a person
  const std::vector<CoupleLinks>* families_ = nullptr;
};

}  // namespace

RecordLinks linkRecords(const GedcomRecords& records, Losses& losses, WarningList& warnings) {
  return Linker(records, losses, warnings).run();
}

}  // namespace kelbra::import
