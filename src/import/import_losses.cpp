/*
 * Supplies the texts for the kinds of loss and feeds groups of losses into a ledger. A loss
 * reaches the counters through addNoted, whether it comes from the set of one date or from the
 * entries of another ledger, so counts and listing stay in step. The summary and the report walk
 * the kinds by number, so the order of the enum, not that of the cases here, decides the order of
 * their lines.
 */
#include "import/import_losses.h"

#include <algorithm>

namespace kelbra::import {

// The summary puts a number before the text ("12 notes, left out") and the report puts a colon
// after it, so a text has to read well both ways. The views point at string literals and stay
// valid for the whole run.
std::string_view lossText(Loss loss) {
  switch (loss) {
    case Loss::InvalidBytes:
      return "bytes not valid in the file's character set, read as Windows-1252 or \"?\"";
    case Loss::UnaccentedCharacters:
      return "characters written without their accent (code page 437 lacks them)";
    case Loss::UnknownCharacters:
      return "characters written as \"?\" (code page 437 lacks them)";
    case Loss::MalformedLines:
      return "lines that are not GEDCOM lines, skipped";
    case Loss::CustomStructures:
      return "custom (_TAG) structures, skipped";
    case Loss::BrokenReferences:
      return "references to a record that does not exist, left out";
    case Loss::MismatchedLinks:
      return "FAMS or FAMC links to a family that does not have the person as husband, wife or "
             "child, left out";
    case Loss::FurtherMarriages:
      return "further own families of a person (the database keeps the first)";
    case Loss::FurtherParents:
      return "further parent families of a person (the database keeps the first)";
    case Loss::FurtherPartners:
      return "further husbands or wives of a family (the database keeps the first of each)";
    case Loss::OtherCalendars:
      return "dates in a calendar other than Gregorian or Julian, left out";
    case Loss::UnreadableDates:
      return "dates that could not be read, left out";
    case Loss::YearsOutOfRange:
      return "dates with a year outside 1 to 4095, left out";
    case Loss::RangesShortened:
      return "date ranges and periods kept as \"after\" their first date";
    case Loss::DatePhrases:
      return "date phrases left out (the date is kept)";
    case Loss::DualYearsDropped:
      return "dual years that cannot be stored, kept as the first year";
    case Loss::GivenNamesBeyondSecond:
      return "given names beyond the second, left out";
    case Loss::NameSuffixes:
      return "name texts after the surname (suffixes), left out";
    case Loss::NamePrefixes:
      return "name prefixes (NPFX, such as titles) before the given names, left out";
    case Loss::RespelledNames:
      return "surnames and first given names stored in the spelling of an earlier one with the "
             "same search key, so that the name search finds them all";
    case Loss::PiecesCut:
      return "names and places cut to 17 characters";
    case Loss::PlacesShortened:
      return "places shortened to their first and last two levels, or without a house number";
    case Loss::NumericPieces:
      return "name pieces that begin with a number, which the charts show empty";
    case Loss::ChristeningPlaces:
      return "christening places beside a birth place, left out (the database keeps the "
             "christening date)";
    case Loss::Notes:
      return "notes, left out";
    case Loss::Sources:
      return "source citations, left out";
    case Loss::Burials:
      return "burials, left out";
    case Loss::FurtherBaptisms:
      return "baptisms and christenings beyond the one kept, left out";
    case Loss::Divorces:
      return "divorces, left out";
    case Loss::Occupations:
      return "occupations, left out";
    case Loss::Residences:
      return "residences, left out";
    case Loss::OtherFacts:
      return "other events and facts (the database keeps birth, christening, death and "
             "marriage), left out";
    case Loss::FurtherNames:
      return "further names of a person (the database keeps the first), left out";
  }
  // Reached only by a value that is no enumerator. With no default case, a compiler can warn of a
  // kind that has no text.
  return "";
}

// Reads the counters, not the entries, which stay empty unless listing is on.
bool Losses::any() const {
  return std::any_of(counts_.begin(), counts_.end(), [](long n) { return n != 0; });
}

// Nearly every date loses nothing: only the kinds it holds are visited.
void Losses::merge(const LossSet& kinds) {
  // A date that lost its phrase and its dual year adds 1 to each of the two kinds, without a
  // detail.
  kinds.forEach([&](Loss loss) { add(loss); });
}

// The subject inside each entry is ignored: the losses go to the subject set on this ledger. A
// ledger that did not list has no entries to hand over, whatever its counts.
void Losses::addAll(const std::vector<LossEntry>& entries) {
  for (const LossEntry& entry : entries) {
    addNoted(
        entry.loss, [&] { return entry.detail; }, entry.count);
  }
}

}  // namespace kelbra::import
