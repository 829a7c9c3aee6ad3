#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/record_file.h"

namespace kelbra {

// The trim of the search keys: removes trailing blanks, control codes and codes
// above 127; a single remaining character is never removed, so a text of blanks
// becomes one blank. A view into text.
std::string_view trailingTrim(std::string_view text);
// The trim of a text that is shown: as trailingTrim, but the code page 437 letters
// (codes 128-154 and 160-165) stay at the end, so that "Dub\x82" keeps its accent.
std::string_view trimForShow(std::string_view text);

// The fold of the search keys: every character above "Z" (90) is lowered by 32,
// so letters fold to upper case, "_" becomes "?", "{" becomes "[" and codes above
// 127 move down as well. The name tree of a database is ordered by it.
std::string upperCased(std::string_view text);
// The fold of a surname that is shown: codes up to 127 fold as upperCased does; a
// code page 437 lower-case accented letter becomes its upper-case form where code
// page 437 has one, otherwise its unaccented capital; other codes stay.
std::string upperCasedForShow(std::string_view text);

// The search keys a typed name may have, made to compare with the keys of the
// stored pieces, which keep the letter case of each accented letter: the typed
// text trimmed and folded as the stored pieces are; then with its upper-case
// accented letters in their lower-case form (typed "M\x8ERTA" finds "M\x84rta");
// then so and with the first letter an accented capital (typed "\x82mile" finds
// "\x90mile"). Distinct keys only, the typed spelling first.
std::vector<std::string> typedNameKeys(std::string_view typed);

// A name piece from the 17 text bytes of a names record: a text that reads as a
// number above zero is empty, anything else is trimmed for show. A view into text.
std::string_view pieceFromText(std::string_view text);

// The piece of name number n (record n + 1 of the names file); name number 0 is
// no piece, the empty text. Viewed where it lies in the names file (21-byte
// records): valid as long as the file.
std::string_view fetchPiece(const PafFile& names, int nameNumber);

// The surname as the charts print it: upper case for show, or eight underscores
// when the piece is missing, a single blank, or begins with "UNKNOWN" or " UNKNOWN".
std::string chartSurname(std::string_view surnamePiece);
// The same into surname, whose buffer it keeps: every person of a chart is read.
void assignChartSurname(std::string& surname, std::string_view surnamePiece);

struct GivenNameFragments {
  std::string first;   // ", " and the first given name, or empty
  std::string second;  // the second given name after " " or ", ", or empty
};
GivenNameFragments givenNameFragments(std::string_view firstPiece, std::string_view secondPiece);
// The same into fragments, whose buffers it keeps.
void assignGivenNameFragments(GivenNameFragments& fragments, std::string_view firstPiece,
                              std::string_view secondPiece);

// "SMITH, John William": surname first, as the Ahnentafel chart prints it.
std::string invertedName(std::string_view surname, const GivenNameFragments& fragments);
// "John William SMITH": given names first; both separating blanks always stand.
std::string naturalName(std::string_view surname, const GivenNameFragments& fragments);

}  // namespace kelbra
