#include "import/gedcom_records.h"

#include "import/gedcom_date.h"
#include "paf/packed_date.h"

namespace kelbra::import {

namespace {

using Lines = std::vector<GedcomLine>;

// Custom structures anywhere in the file; one inside another counts with it.
long customStructures(const Lines& lines) {
  long count = 0;
  for (std::size_t at = 0; at < lines.size();) {
    if (lines[at].tag.starts_with('_')) {
      ++count;
      at = lines[at].end;
    } else {
      ++at;
    }
  }
  return count;
}

// The pointer of a line, "@I1@"; GEDCOM 7's @VOID@ points to nothing.
Reference referenceOf(const GedcomLine& line) {
  std::string_view value = line.value;
  while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.remove_suffix(1);
  while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
  if (value.size() >= 3 && value.front() == '@' && value.back() == '@') {
    value = value.substr(1, value.size() - 2);
  }
  if (value == "VOID") value = {};
  return {value, line.lineNumber};
}

GedcomEvent readEvent(const Lines& lines, std::size_t at) {
  GedcomEvent event;
  std::string date;
  forEachChild(lines, at, [&](std::size_t child) {
    const GedcomLine& line = lines[child];
    if (line.tag == "DATE" && date.empty()) {
      date = joinedValue(lines, child);
    } else if (line.tag == "PLAC" && event.place.empty()) {
      event.place = joinedValue(lines, child);
    }
  });
  const DateReading reading = readGedcomDate(date);
  if (reading.date) event.date = encodePackedDate(*reading.date);
  event.dateLosses = reading.losses;
  event.present = !event.place.empty() || reading.date.has_value();
  return event;
}

// The first event of its kind that has a date it can keep or a place; else the last.
void takeEvent(const Lines& lines, std::size_t at, GedcomEvent& event) {
  if (event.present) return;
  event = readEvent(lines, at);
}

void readName(const Lines& lines, std::size_t at, GedcomPerson& person) {
  person.name = joinedValue(lines, at);
  forEachChild(lines, at, [&](std::size_t child) {
    if (lines[child].tag == "SURN") {
      person.surn = joinedValue(lines, child);
    } else if (lines[child].tag == "GIVN") {
      person.givn = joinedValue(lines, child);
    } else if (lines[child].tag == "NPFX") {
      person.npfx = joinedValue(lines, child);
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

GedcomPerson readPerson(const Lines& lines, std::size_t at) {
  GedcomPerson person;
  person.xref = lines[at].xref;
  person.lineNumber = lines[at].lineNumber;
  bool named = false;
  forEachChild(lines, at, [&](std::size_t child) {
    const std::string_view tag = lines[child].tag;
    if (tag == "NAME" && !named) {
      readName(lines, child, person);
      named = true;
    } else if (tag == "SEX") {
      person.sex = sexOf(lines[child].value);
    } else if (tag == "BIRT") {
      takeEvent(lines, child, person.birth);
    } else if (tag == "CHR") {
      takeEvent(lines, child, person.christening);
    } else if (tag == "DEAT") {
      takeEvent(lines, child, person.death);
    } else if (tag == "FAMC") {
      person.parentFamilies.push_back(referenceOf(lines[child]));
    } else if (tag == "FAMS") {
      person.ownFamilies.push_back(referenceOf(lines[child]));
    }
  });
  return person;
}

GedcomFamily readFamily(const Lines& lines, std::size_t at) {
  GedcomFamily family;
  family.xref = lines[at].xref;
  family.lineNumber = lines[at].lineNumber;
  forEachChild(lines, at, [&](std::size_t child) {
    const std::string_view tag = lines[child].tag;
    if (tag == "HUSB" || tag == "WIFE") {
      Reference& partner = tag == "HUSB" ? family.husband : family.wife;
      const Reference named = referenceOf(lines[child]);
      if (partner.lineNumber == 0) {
        partner = named;
      } else if (!named.xref.empty()) {
        ++family.furtherPartners;
      }
    } else if (tag == "CHIL") {
      family.children.push_back(referenceOf(lines[child]));
    } else if (tag == "MARR") {
      takeEvent(lines, child, family.marriage);
    }
  });
  return family;
}

}  // namespace

GedcomRecords readGedcomRecords(const Lines& lines, Losses& losses) {
  GedcomRecords records;
  losses.add(Loss::CustomStructures, customStructures(lines));
  // Counted first, so that each list is allocated once.
  std::size_t persons = 0, families = 0;
  for (std::size_t at = 0; at < lines.size(); at = lines[at].end) {
    persons += lines[at].tag == "INDI";
    families += lines[at].tag == "FAM";
  }
  records.persons.reserve(persons);
  records.families.reserve(families);
  for (std::size_t at = 0; at < lines.size(); at = lines[at].end) {
    const std::string_view tag = lines[at].tag;
    if (tag == "INDI") {
      records.persons.push_back(readPerson(lines, at));
    } else if (tag == "FAM") {
      records.families.push_back(readFamily(lines, at));
    }
  }
  return records;
}

}  // namespace kelbra::import
