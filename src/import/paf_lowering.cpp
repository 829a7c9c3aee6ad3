/*
 * Combines the records, their links and their resolved name numbers into the individuals and
 * marriages of a PAF database. lowerToPaf goes through persons and then families by index, fills a
 * plain field structure for each, and leaves the byte layout to the record writing functions. Date
 * losses found earlier are reported on the way, and the piece table is handed over at the end.
 */
#include "import/paf_lowering.h"

#include <string>
#include <string_view>
#include <utility>

#include "import/paf_record_writing.h"

namespace kelbra::import {

namespace {

// The report names the event and the date as written: 'birth date "sometime"'.
DateBytes dateOf(const GedcomEvent& event, std::string_view eventName, Losses& losses) {
  // The date is already packed; its losses waited in the event and reach the report only when the
  // event is lowered.
  losses.mergeNoted(event.dateLosses, [&] {
    return std::string(eventName) + " date \"" + std::string(event.dateText) + "\"";
  });
  return event.date;
}

IndividualRecord individualOf(const GedcomPerson& person, const PersonLinks& links,
                              const PersonNames& names, Losses& losses) {
  PersonFields fields;
  fields.surname = names.surname;
  fields.given1 = names.given1;
  fields.given2 = names.given2;
  fields.sex = links.sex;
  fields.birth = dateOf(person.birth, "birth", losses);
  // Already holds the christening's place if no birth place was given; the christening itself
  // passes on only its date.
  fields.birthPlace = names.birthPlace;
  fields.christening = dateOf(person.christening, "christening", losses);
  fields.death = dateOf(person.death, "death", losses);
  fields.deathPlace = names.deathPlace;
  fields.ownMarriage = links.ownMarriage;
  fields.parentsMarriage = links.parentsMarriage;
  return individualRecordOf(fields);
}

MarriageRecord marriageOf(const GedcomFamily& family, const CoupleLinks& couple,
                          const PlaceNumbers& place, Losses& losses) {
  MarriageFields fields;
  fields.husband = couple.husband;
  fields.wife = couple.wife;
  fields.date = dateOf(family.marriage, "marriage", losses);
  fields.place = place;
  return marriageRecordOf(fields);
}

}  // namespace

// The persons and families of links and names must match those of records in number and order, as
// the indexes are not checked.
PafDatabase lowerToPaf(const GedcomRecords& records, const RecordLinks& links, ResolvedNames names,
                       Losses& losses) {
  PafDatabase database;
  database.individuals.reserve(records.persons.size());
  for (std::size_t i = 0; i < records.persons.size(); ++i) {
    const LossesOf of(losses, LossSubject::person(static_cast<int>(i) + 1));
    // Records are appended in file order without gaps, so index 0 becomes RIN 1.
    database.individuals.push_back(
        individualOf(records.persons[i], links.persons[i], names.persons[i], losses));
  }
  database.marriages.reserve(records.families.size());
  for (std::size_t i = 0; i < records.families.size(); ++i) {
    const LossesOf of(losses, LossSubject::family(static_cast<int>(i) + 1));
    database.marriages.push_back(
        marriageOf(records.families[i], links.families[i], names.familyPlaces[i], losses));
  }
  // names was taken by value, so its table can be moved out rather than copied.
  database.names = std::move(names.pieces);
  return database;
}

}  // namespace kelbra::import
