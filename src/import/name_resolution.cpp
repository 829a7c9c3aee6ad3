/*
 * Turns the names and places of GEDCOM persons and families into numbers of one shared piece
 * table, counting what is lost on the way. resolveNames walks the persons and then the families
 * with a single NameResolver, so a text met again in another record can find its earlier piece.
 * Each text is converted to code page 437, cut and trimmed before the table numbers it; a place is
 * first reduced to the levels that are kept.
 */
#include "import/name_resolution.h"

#include <string>

#include "import/cp437_text.h"
#include "import/gedcom_name.h"
#include "import/place_levels.h"
#include "import/resolved_texts.h"
#include "paf/name_pieces.h"

namespace kelbra::import {

namespace {

// Keeps references to the table and the losses, so both must outlive it.
class NameResolver {
 public:
  NameResolver(NamePieceTable& pieces, Losses& losses, Resolving resolving)
      : pieces_(pieces), losses_(losses), places_(resolving), pieceTexts_(resolving) {}

  PersonNames personNames(const GedcomPerson& person) {
    PersonNames names;
    // The order of these calls numbers new pieces: surname, given names, birth place, death place.
    setName(person, names);
    // The christening's place stands for a birth place not known.
    const std::string_view christened = person.christening.place;
    const bool birthPlaced = !person.birth.place.empty();
    names.birthPlace = placeOf(birthPlaced ? person.birth.place : christened);
    // With a birth in London and a christening in Leeds, London is kept and one loss is counted;
    // equal places lose nothing.
    if (birthPlaced && !christened.empty() && christened != person.birth.place) {
      losses_.add(Loss::ChristeningPlaces);
    }
    names.deathPlace = placeOf(person.death.place);
    return names;
  }

  // A place's pieces are shown, never searched, and a shown piece keeps its
  // number and spelling once it has them: the same text, the same numbers.
  PlaceNumbers placeOf(std::string_view value) {
    if (value.empty()) return {};
    return places_.get(value, losses_, [&](Losses& losses) { return levelsOf(value, losses); });
  }

 private:
  PlaceNumbers levelsOf(std::string_view value, Losses& losses) {
    const KeptPlace kept = keepPlaceLevels(value);
    if (kept.shortened) {
      // Of four levels "A, B, C, D" the note says: kept as "A, C, D".
      losses.addNoted(Loss::PlacesShortened, [&] {
        std::string detail = "\"" + std::string(value) + "\" kept as \"";
        for (int i = 0; i < kept.levels; ++i) {
          detail += (i > 0 ? ", " : "") + std::string(kept.level[static_cast<std::size_t>(i)]);
        }
        return detail + "\"";
      });
    }
    // Levels not filled stay 0, for none. The index is not checked, so kPlaceLevels must be no
    // less than the three levels a KeptPlace can hold.
    PlaceNumbers numbers{};
    for (int i = 0; i < kept.levels; ++i) {
      const auto level = static_cast<std::size_t>(i);
      numbers[level] = pieceNumber(kept.level[level], PieceUse::Shown, losses);
    }
    return numbers;
  }

  void setName(const GedcomPerson& person, PersonNames& names) {
    const NameParts parts = splitGedcomName(person.name, person.surn, person.givn, person.npfx);
    const auto name = [&] { return "NAME \"" + std::string(person.name) + "\""; };
    losses_.addNoted(Loss::GivenNamesBeyondSecond, name, parts.givenNamesLeftOut);
    if (parts.suffixLeftOut) losses_.addNoted(Loss::NameSuffixes, name);
    if (parts.prefixLeftOut) losses_.addNoted(Loss::NamePrefixes, name);
    // Needed because the table may hold another spelling: Martin that finds MARTIN is respelled,
    // yet both show as MARTIN, so no loss is counted.
    std::string wanted;
    bool respelled = false;
    names.surname = pieceNumber(parts.surname, PieceUse::Surname, losses_, &respelled, &wanted);
    // The charts show surnames in capitals: only a change they show counts.
    if (respelled && chartSurname(pieceFromText(wanted)) !=
                         chartSurname(pieceFromText(pieces_.piece(names.surname)))) {
      losses_.add(Loss::RespelledNames);
    }
    // pieceNumber resets the flag first, so the surname's result cannot be counted again here.
    // Given names are shown as spelt, so no comparison in capitals is made.
    names.given1 = pieceNumber(parts.given1, PieceUse::GivenName, losses_, &respelled);
    if (respelled) losses_.add(Loss::RespelledNames);
    names.given2 = pieceNumber(parts.given2, PieceUse::Shown, losses_);
  }

  // The piece in code page 437, cut to the bytes a names record holds; `wanted`
  // receives that text, which an earlier spelling may have replaced.
  int pieceNumber(std::string_view utf8, PieceUse use, Losses& losses, bool* respelled = nullptr,
                  std::string* wanted = nullptr) {
    if (respelled != nullptr) *respelled = false;
    if (utf8.empty()) return 0;
    const std::string& text =
        pieceTexts_.get(utf8, losses, [&](Losses& lost) { return pieceText(utf8, lost); });
    if (text.empty()) return 0;
    bool changed = false;
    // Asked even when the text was converted before, since the number depends on the use as well.
    const int number = pieces_.numberOf(text, use, changed);
    if (respelled != nullptr) *respelled = changed;
    if (wanted != nullptr) *wanted = text;
    return number;
  }

  // The text a piece is stored as, whatever its use.
  static std::string pieceText(std::string_view utf8, Losses& losses) {
    // The width is checked after the conversion because a record holds code page 437 bytes: an é
    // takes two bytes in UTF-8 but one there. Trimming follows the cut, which may leave a blank at
    // the end.
    std::string text = toCp437(utf8, losses);
    if (text.size() > layout::name::kTextWidth) {
      text.resize(layout::name::kTextWidth);
      losses.addNoted(Loss::PiecesCut, [&] { return "\"" + std::string(utf8) + "\""; });
    }
    const std::string_view kept = trimmedBlanks(text);
    // The offset is taken before text changes, and the tail goes first so that it stays valid: "
    // Ann " gives offset 2 and size 3, is cut to 5 bytes, then loses the first 2.
    const auto from = static_cast<std::size_t>(kept.data() - text.data());
    text.erase(from + kept.size());
    text.erase(0, from);
    // Such a piece is counted but still stored.
    if (!text.empty() && pieceFromText(text).empty()) losses.add(Loss::NumericPieces);
    return text;
  }

  NamePieceTable& pieces_;
  Losses& losses_;
  ResolvedTexts<PlaceNumbers> places_;
  ResolvedTexts<std::string> pieceTexts_;
};

}  // namespace

ResolvedNames resolveNames(const GedcomRecords& records, Losses& losses, Resolving resolving) {
  ResolvedNames resolved;
  NameResolver resolver(resolved.pieces, losses, resolving);
  resolved.persons.reserve(records.persons.size());
  for (const GedcomPerson& person : records.persons) {
    // The size before push_back, plus one, is the RIN of the person about to be added.
    const LossesOf of(losses, LossSubject::person(static_cast<int>(resolved.persons.size()) + 1));
    resolved.persons.push_back(resolver.personNames(person));
  }
  resolved.familyPlaces.reserve(records.families.size());
  for (const GedcomFamily& family : records.families) {
    const LossesOf of(losses,
                      LossSubject::family(static_cast<int>(resolved.familyPlaces.size()) + 1));
    resolved.familyPlaces.push_back(resolver.placeOf(family.marriage.place));
  }
  return resolved;
}

}  // namespace kelbra::import
