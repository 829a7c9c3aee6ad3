#include "import/gedcom_records.h"

#include "import/gedcom_date.h"
#include "paf/packed_date.h"

namespace kelbra::import {

namespace {

using Lines = std::vector<GedcomLine>;

// Custom structures anywhere in a record; one inside another counts with it.
long customStructures(const Lines& record) {
  long count = 0;
  for (std::size_t at = 0; at < record.size();) {
    if (record[at].tag.starts_with('_')) {
      ++count;
      at = record[at].end;
    } else {
      ++at;
    }
  }
  return count;
}

// The notes and source citations within a structure that is kept (an event, a
// name, a link), each counted once with what it holds.
void countNotesAndSources(const Lines& lines, std::size_t at, Losses& losses) {
  forEachChild(lines, at, [&](std::size_t child) {
    const std::string_view tag = lines[child].tag;
    if (isTag(tag, "NOTE")) {
      losses.add(Loss::Notes);
    } else if (isTag(tag, "SOUR")) {
      losses.add(Loss::Sources);
    } else if (!tag.starts_with('_')) {
      countNotesAndSources(lines, child, losses);
    }
  });
}

// Record keeping of the program that wrote the file, no family history.
bool isBookkeeping(std::string_view tag) {
  return isTag(tag, "CHAN") || isTag(tag, "RIN") || isTag(tag, "REFN") || isTag(tag, "RFN") ||
         isTag(tag, "AFN") || isTag(tag, "UID") || isTag(tag, "EXID") || isTag(tag, "SUBM") ||
         isTag(tag, "CREA");
}

// A substructure of a person or family that the database has no place for.
void countLeftOut(std::string_view tag, Losses& losses) {
  if (tag.starts_with('_') || isBookkeeping(tag)) return;  // custom ones are counted apart
  if (isTag(tag, "NOTE")) {
    losses.add(Loss::Notes);
  } else if (isTag(tag, "SOUR")) {
    losses.add(Loss::Sources);
  } else if (isTag(tag, "BURI")) {
    losses.add(Loss::Burials);
  } else if (isTag(tag, "DIV")) {
    losses.add(Loss::Divorces);
  } else if (isTag(tag, "OCCU")) {
    losses.add(Loss::Occupations);
  } else if (isTag(tag, "RESI")) {
    losses.add(Loss::Residences);
  } else {
    losses.add(Loss::OtherFacts);
  }
}

// The pointer of a line, "@I1@"; GEDCOM 7's @VOID@ points to nothing.
Reference referenceOf(const GedcomLine& line, XrefIds& ids) {
  std::string_view value = line.value;
  while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.remove_suffix(1);
  while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
  if (value.size() >= 3 && value.front() == '@' && value.back() == '@') {
    value.remove_prefix(1);
    value.remove_suffix(1);
  }
  if (value == "VOID") value = {};
  return {value, ids.idOf(value), line.lineNumber};
}

GedcomEvent readEvent(const Lines& lines, std::size_t at, JoinedValues& joined) {
  GedcomEvent event;
  std::string_view date;
  forEachChild(lines, at, [&](std::size_t child) {
    const GedcomLine& line = lines[child];
    if (isTag(line.tag, "DATE") && date.empty()) {
      date = joinedValue(lines, child, joined);
    } else if (isTag(line.tag, "PLAC") && event.place.empty()) {
      event.place = joinedValue(lines, child, joined);
    }
  });
  const DateReading reading = readGedcomDate(date);
  if (reading.date) event.date = encodePackedDate(*reading.date);
  event.dateLosses = reading.losses;
  event.dateText = date;
  event.present = !event.place.empty() || reading.date.has_value();
  return event;
}

// The first event of its kind that has a date it can keep or a place; else the last.
// The notes and sources of each one read are counted; the events after it are
// passed over whole.
void takeEvent(const Lines& lines, std::size_t at, GedcomEvent& event, Losses& losses,
               JoinedValues& joined) {
  if (event.present) return;
  event = readEvent(lines, at, joined);
  countNotesAndSources(lines, at, losses);
}

void readName(const Lines& lines, std::size_t at, GedcomPerson& person, JoinedValues& joined) {
  person.name = joinedValue(lines, at, joined);
  forEachChild(lines, at, [&](std::size_t child) {
    if (isTag(lines[child].tag, "SURN")) {
      person.surn = joinedValue(lines, child, joined);
    } else if (isTag(lines[child].tag, "GIVN")) {
      person.givn = joinedValue(lines, child, joined);
    } else if (isTag(lines[child].tag, "NPFX")) {
      person.npfx = joinedValue(lines, child, joined);
    }
  });
}

char sexOf(std::string_view value) {
  while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
  if (value.empty()) return ' ';
  if (value[0] == 'M' || value[0] == 'm') return 'M';
  if (value[0] == 'F' || value[0] == 'f') return 'F';
  return ' ';
}

// A christening or baptism beyond the one kept; a CHR comes before any BAPM.
void takeChristening(const Lines& lines, std::size_t at, GedcomPerson& person, GedcomEvent& baptism,
                     Losses& losses, JoinedValues& joined) {
  GedcomEvent& event = isTag(lines[at].tag, "CHR") ? person.christening : baptism;
  if (event.present) {
    losses.add(Loss::FurtherBaptisms);
    return;
  }
  takeEvent(lines, at, event, losses, joined);
}

GedcomPerson readPerson(const Lines& lines, std::size_t at, Losses& losses, XrefIds& ids,
                        JoinedValues& joined) {
  GedcomPerson person;
  person.xref = lines[at].xref;
  person.id = ids.idOf(person.xref);
  person.lineNumber = lines[at].lineNumber;
  bool named = false;
  GedcomEvent baptism;
  forEachChild(lines, at, [&](std::size_t child) {
    const std::string_view tag = lines[child].tag;
    if (isTag(tag, "NAME")) {
      if (named) {
        losses.add(Loss::FurtherNames);
        return;
      }
      readName(lines, child, person, joined);
      countNotesAndSources(lines, child, losses);
      named = true;
    } else if (isTag(tag, "SEX")) {
      person.sex = sexOf(lines[child].value);
    } else if (isTag(tag, "BIRT")) {
      takeEvent(lines, child, person.birth, losses, joined);
    } else if (isTag(tag, "CHR") || isTag(tag, "BAPM")) {
      takeChristening(lines, child, person, baptism, losses, joined);
    } else if (isTag(tag, "DEAT")) {
      takeEvent(lines, child, person.death, losses, joined);
    } else if (isTag(tag, "FAMC")) {
      person.parentFamilies.push_back(referenceOf(lines[child], ids));
    } else if (isTag(tag, "FAMS")) {
      person.ownFamilies.push_back(referenceOf(lines[child], ids));
    } else {
      countLeftOut(tag, losses);
    }
  });
  if (!baptism.present) return person;
  if (person.christening.present) {
    losses.add(Loss::FurtherBaptisms);
  } else {
    person.christening = std::move(baptism);
  }
  return person;
}

GedcomFamily readFamily(const Lines& lines, std::size_t at, Losses& losses, XrefIds& ids,
                        JoinedValues& joined) {
  GedcomFamily family;
  family.xref = lines[at].xref;
  family.id = ids.idOf(family.xref);
  family.lineNumber = lines[at].lineNumber;
  forEachChild(lines, at, [&](std::size_t child) {
    const std::string_view tag = lines[child].tag;
    if (isTag(tag, "HUSB") || isTag(tag, "WIFE")) {
      Reference& partner = isTag(tag, "HUSB") ? family.husband : family.wife;
      const Reference named = referenceOf(lines[child], ids);
      if (partner.lineNumber == 0) {
        partner = named;
      } else if (!named.xref.empty()) {
        ++family.furtherPartners;
      }
    } else if (isTag(tag, "CHIL")) {
      family.children.push_back(referenceOf(lines[child], ids));
    } else if (isTag(tag, "MARR")) {
      takeEvent(lines, child, family.marriage, losses, joined);
    } else {
      countLeftOut(tag, losses);
    }
  });
  return family;
}

// Whose the losses of a record are: the person or family it is read into, else the file's.
LossSubject subjectOf(std::string_view tag, const GedcomRecords& records) {
  if (isTag(tag, "INDI")) return LossSubject::person(static_cast<int>(records.persons.size()) + 1);
  if (isTag(tag, "FAM")) return LossSubject::family(static_cast<int>(records.families.size()) + 1);
  return {};
}

}  // namespace

void addGedcomRecord(const Lines& structure, GedcomRecords& records, Losses& losses) {
  const std::string_view tag = structure.front().tag;
  const LossesOf of(losses, subjectOf(tag, records));
  losses.add(Loss::CustomStructures, customStructures(structure));
  if (isTag(tag, "INDI")) {
    records.persons.push_back(readPerson(structure, 0, losses, records.xrefs, records.joined));
  } else if (isTag(tag, "FAM")) {
    records.families.push_back(readFamily(structure, 0, losses, records.xrefs, records.joined));
  }
}

}  // namespace kelbra::import
