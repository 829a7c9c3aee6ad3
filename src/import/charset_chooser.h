#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kelbra::import {

// The 8-bit character sets that GEDCOM files are written in, whatever their
// headers say.
enum class EightBitSet { Ansel, Windows1252, Latin1, Macintosh, Cp437, Cp850 };

// The set of a header's CHAR value or a --charset name, in their usual spellings
// ("ANSI", "MACINTOSH", "IBMPC", "CP850", "ISO-8859-1" ...); none for UTF-8 and
// the names of other sets.
std::optional<EightBitSet> eightBitSetNamed(std::string_view name);
// A CHAR value or a set's name as the names are looked up: upper case, with the
// blanks, hyphens, dots and underscores taken out ("iso-8859-1" is "ISO88591").
std::string charsetNameKey(std::string_view name);
// The name the summary gives the set ("Windows-1252").
std::string_view nameOf(EightBitSet set);

// How well bytes read as the letters of a European language in a set: each
// character beyond ASCII that stands next to a letter is a fit when it is a
// letter whose case suits its neighbours (or a mark on the letter before it),
// else a misfit. Characters away from letters count for neither, nor does a
// mark on a blank. A byte the set leaves unassigned is a misfit wherever it is.
struct LetterScore {
  long fits = 0;
  long misfits = 0;
  long value() const { return fits - misfits; }
};
LetterScore scoreAs(EightBitSet set, std::string_view bytes);

// The text as UTF-8, with the name of the set or sets it was read in and the
// bytes the set leaves unassigned (read as "?").
struct ChosenText {
  std::string utf8;
  std::string charset;
  long invalidBytes = 0;
};

ChosenText decodeAs(EightBitSet set, std::string_view bytes);

// The bytes of a file whose header names an 8-bit set. The header's set is kept
// while it reads every character beyond ASCII next to a letter as a letter;
// otherwise the set under which the text reads best (the header's, Windows-1252,
// ISO-8859-1, Macintosh, code page 437, code page 850, the first of them on a
// tie). Where even that one leaves misfits, as in files glued together from
// several sources, each level-0 record that it misreads is read in the set that
// reads that record best. The name says when the header is overruled.
ChosenText decodeChoosingSet(std::string_view bytes, EightBitSet header,
                             std::string_view headerName);

}  // namespace kelbra::import
