#include "import/charset_chooser.h"

#include <unicode/uchar.h>
#include <unicode/ucnv.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <vector>

#include "import/ansel.h"
#include "import/thousands.h"
#include "platform/byte_scan.h"
#include "platform/cp437.h"

namespace kelbra::import {

namespace {

// What a character is to the letters around it.
enum class Kind : std::uint8_t { Other, Lower, Upper, Caseless, Neutral, Mark };

bool isLetter(Kind kind) {
  return kind == Kind::Lower || kind == Kind::Upper || kind == Kind::Caseless || kind == Kind::Mark;
}

Kind kindOf(char32_t c) {
  if (c < 0x80) {
    if (c >= 'a' && c <= 'z') return Kind::Lower;
    if (c >= 'A' && c <= 'Z') return Kind::Upper;
    return Kind::Other;
  }
  if (c == 0x2019) return Kind::Neutral;  // the apostrophe of O’Brien
  if (c >= 0x300 && c <= 0x36F) return Kind::Mark;
  // The Latin letters only: Greek letters in a European name are a misreading
  // (code page 437 puts some where Windows-1252 has accented letters).
  if (c >= 0x250) return Kind::Other;
  switch (u_charType(static_cast<UChar32>(c))) {
    case U_LOWERCASE_LETTER:
      return Kind::Lower;
    case U_UPPERCASE_LETTER:
    case U_TITLECASE_LETTER:
      return Kind::Upper;
    case U_OTHER_LETTER:  // ª and º
      return Kind::Caseless;
    default:
      return Kind::Other;
  }
}

// +1 a fit, -1 a misfit, 0 neither, for a character beyond ASCII between two
// others. A capital suits a word's start or a word in capitals, not its middle.
int judge(Kind before, Kind character, Kind after) {
  if (character == Kind::Neutral) return 0;
  if (!isLetter(before) && !isLetter(after)) return 0;
  switch (character) {
    case Kind::Mark:
      // ANSEL shows an accent alone on a blank: no misreading.
      return isLetter(before) ? 1 : 0;
    case Kind::Lower:
    case Kind::Caseless:
      return 1;
    case Kind::Upper:
      return before != Kind::Lower && !(isLetter(before) && after == Kind::Lower) ? 1 : -1;
    default:
      return -1;
  }
}

void add(LetterScore& score, int judgement) {
  if (judgement > 0) ++score.fits;
  if (judgement < 0) ++score.misfits;
}

constexpr char32_t kUnassigned = 0xFFFD;

// A set of one byte a character: each byte's character, its kind and its UTF-8.
struct SingleByteSet {
  std::array<char32_t, 256> character{};
  std::array<Kind, 256> kind{};
  std::array<Utf8Glyph, 256> utf8{};
};

Utf8Glyph glyphOf(char32_t c) {
  std::string bytes;
  appendUtf8(bytes, c);
  Utf8Glyph glyph{};
  glyph.length = static_cast<std::uint8_t>(bytes.size());
  std::memcpy(glyph.bytes, bytes.data(), bytes.size());
  return glyph;
}

// The upper half as ICU maps it (every set here has ASCII below it); a byte it
// does not map, or maps to a control code, is unassigned.
SingleByteSet singleByteSet(const char* icuName) {
  SingleByteSet set;
  UErrorCode status = U_ZERO_ERROR;
  UConverter* converter = ucnv_open(icuName, &status);
  for (int byte = 0; byte < 256; ++byte) {
    char32_t c = static_cast<char32_t>(byte);
    if (byte >= 0x80) {
      c = kUnassigned;
      if (U_SUCCESS(status)) {
        const char from = static_cast<char>(byte);
        UChar to[4];
        UErrorCode one = U_ZERO_ERROR;
        ucnv_reset(converter);
        const int32_t length = ucnv_toUChars(converter, to, 4, &from, 1, &one);
        // A control code of the upper half is no text in any of these sets.
        const bool control = to[0] == 0x1A || (to[0] >= 0x80 && to[0] < 0xA0);
        if (U_SUCCESS(one) && length == 1 && !control) c = to[0];
      }
    }
    set.character[byte] = c;
    set.kind[byte] = kindOf(c);
    set.utf8[byte] = glyphOf(c == kUnassigned ? U'?' : c);
  }
  if (converter != nullptr) ucnv_close(converter);
  return set;
}

const SingleByteSet& tableOf(EightBitSet set) {
  static const std::array<SingleByteSet, 5> kTables = {
      singleByteSet("windows-1252"), singleByteSet("ISO-8859-1"), singleByteSet("macintosh"),
      singleByteSet("ibm-437"),      singleByteSet("ibm-850"),
  };
  return kTables[static_cast<std::size_t>(set) -
                 static_cast<std::size_t>(EightBitSet::Windows1252)];
}

// Most of a file is plain ASCII, passed over many bytes at a time.
using byte_scan::nextHighByte;

LetterScore scoreSingleByte(const SingleByteSet& set, std::string_view bytes) {
  LetterScore score;
  const auto kindAt = [&](std::size_t i) {
    return i < bytes.size() ? set.kind[static_cast<unsigned char>(bytes[i])] : Kind::Other;
  };
  for (std::size_t i = nextHighByte(bytes, 0); i < bytes.size(); i = nextHighByte(bytes, i + 1)) {
    if (set.character[static_cast<unsigned char>(bytes[i])] == kUnassigned) {
      ++score.misfits;
      continue;
    }
    const Kind before = i > 0 ? kindAt(i - 1) : Kind::Other;
    add(score, judge(before, kindAt(i), kindAt(i + 1)));
  }
  return score;
}

// The characters of UTF-8 text one after another; a broken sequence is a byte.
char32_t nextCharacter(std::string_view text, std::size_t& at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  if (lead < 0x80) {
    ++at;
    return lead;
  }
  char32_t c = 0;
  const std::size_t length = utf8SequenceLength(text.substr(at), c);
  at += length == 0 ? 1 : length;
  return length == 0 ? kUnassigned : c;
}

LetterScore scoreUtf8(std::string_view text) {
  LetterScore score;
  Kind before = Kind::Other;
  char32_t current = 0;
  Kind kind = Kind::Other;
  std::size_t at = 0;
  bool have = false;
  while (true) {
    const bool more = at < text.size();
    const char32_t next = more ? nextCharacter(text, at) : 0;
    const Kind nextKind = more ? kindOf(next) : Kind::Other;
    if (have && current >= 0x80) add(score, judge(before, kind, nextKind));
    if (!more) break;
    before = have ? kind : Kind::Other;
    current = next;
    kind = nextKind;
    have = true;
  }
  return score;
}

std::string decodeSingleByte(const SingleByteSet& set, std::string_view bytes, long& invalid) {
  std::string text;
  text.reserve(bytes.size() + bytes.size() / 8);
  std::size_t from = 0;
  while (from < bytes.size()) {
    const std::size_t high = nextHighByte(bytes, from);
    text.append(bytes.substr(from, high - from));
    if (high == bytes.size()) break;
    const auto byte = static_cast<unsigned char>(bytes[high]);
    if (set.character[byte] == kUnassigned) ++invalid;
    text.append(set.utf8[byte].bytes, set.utf8[byte].length);
    from = high + 1;
  }
  return text;
}

std::string decodeInto(EightBitSet set, std::string_view bytes, long& invalid) {
  if (set == EightBitSet::Ansel) return anselToUtf8(bytes, invalid);
  return decodeSingleByte(tableOf(set), bytes, invalid);
}

bool isOneOf(const std::string& key, std::initializer_list<std::string_view> names) {
  for (std::string_view name : names) {
    if (key == name) return true;
  }
  return false;
}

// The header's set first, then the others in the order a tie prefers them.
std::vector<EightBitSet> candidatesAfter(EightBitSet header) {
  std::vector<EightBitSet> sets{header};
  for (EightBitSet set : {EightBitSet::Windows1252, EightBitSet::Latin1, EightBitSet::Macintosh,
                          EightBitSet::Cp437, EightBitSet::Cp850}) {
    if (set != header) sets.push_back(set);
  }
  return sets;
}

// The set that reads the bytes best; the first of them on a tie.
EightBitSet bestOf(const std::vector<EightBitSet>& sets, std::string_view bytes) {
  EightBitSet best = sets.front();
  long bestValue = scoreAs(best, bytes).value();
  for (std::size_t i = 1; i < sets.size(); ++i) {
    const long value = scoreAs(sets[i], bytes).value();
    if (value > bestValue) {
      best = sets[i];
      bestValue = value;
    }
  }
  return best;
}

// The bytes cut before each line of level 0: the first piece is the header.
std::vector<std::string_view> levelZeroRecords(std::string_view bytes) {
  std::vector<std::string_view> records;
  std::size_t start = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] != '\n' && bytes[i] != '\r') continue;
    std::size_t line = i + 1;
    while (line < bytes.size() && (bytes[line] == ' ' || bytes[line] == '\t')) ++line;
    if (line + 1 < bytes.size() && bytes[line] == '0' && (bytes[line + 1] == ' ')) {
      records.push_back(bytes.substr(start, i + 1 - start));
      start = i + 1;
    }
  }
  records.push_back(bytes.substr(start));
  return records;
}

std::string overruled(std::string_view headerName) {
  return " (the header's CHAR " + std::string(headerName) + " does not fit the bytes)";
}

// "Windows-1252 in 1,210 records, Macintosh in 15 records": the most used first.
std::string setsUsed(const std::vector<EightBitSet>& order, const std::array<long, 6>& recordsIn) {
  std::vector<EightBitSet> used;
  for (EightBitSet set : order) {
    if (recordsIn[static_cast<std::size_t>(set)] > 0) used.push_back(set);
  }
  std::stable_sort(used.begin(), used.end(), [&](EightBitSet a, EightBitSet b) {
    return recordsIn[static_cast<std::size_t>(a)] > recordsIn[static_cast<std::size_t>(b)];
  });
  std::string text;
  for (EightBitSet set : used) {
    const long records = recordsIn[static_cast<std::size_t>(set)];
    if (!text.empty()) text += ", ";
    text += std::string(nameOf(set)) + " in " + withThousands(records) +
            (records == 1 ? " record" : " records");
  }
  return text;
}

// Record by record: the file's best set where it reads the record, else the set
// that reads that record best.
ChosenText decodeRecordByRecord(std::string_view bytes, EightBitSet header,
                                std::string_view headerName, EightBitSet fileBest) {
  std::vector<EightBitSet> order{fileBest};
  for (EightBitSet set : candidatesAfter(header)) {
    if (set != fileBest) order.push_back(set);
  }
  std::array<long, 6> recordsIn{};
  ChosenText chosen;
  chosen.utf8.reserve(bytes.size() + bytes.size() / 8);
  for (std::string_view record : levelZeroRecords(bytes)) {
    const bool plainAscii = nextHighByte(record, 0) == record.size();
    const EightBitSet set =
        plainAscii || scoreAs(fileBest, record).misfits == 0 ? fileBest : bestOf(order, record);
    // A record in plain ASCII reads alike in every set: it counts for none.
    if (!plainAscii) ++recordsIn[static_cast<std::size_t>(set)];
    chosen.utf8 += decodeInto(set, record, chosen.invalidBytes);
  }
  chosen.charset = setsUsed(order, recordsIn);
  const bool headerUsed = recordsIn[static_cast<std::size_t>(header)] > 0;
  chosen.charset += " (the header's CHAR " + std::string(headerName) +
                    (headerUsed ? " does not fit every record)" : " does not fit the bytes)");
  return chosen;
}

}  // namespace

std::optional<EightBitSet> eightBitSetNamed(std::string_view name) {
  const std::string key = charsetNameKey(name);
  if (isOneOf(key, {"ANSEL", "ANSIZ3947", "Z3947", "MARC8"})) return EightBitSet::Ansel;
  if (isOneOf(key, {"ANSI", "WINDOWS", "WINDOWS1252", "CP1252", "WIN1252", "MSANSI", "IBMANSI"})) {
    return EightBitSet::Windows1252;
  }
  if (isOneOf(key, {"ISO88591", "ISO8859", "LATIN1", "L1", "ISOLATIN1"}))
    return EightBitSet::Latin1;
  if (isOneOf(key, {"MACINTOSH", "MAC", "MACROMAN", "MACOSROMAN", "APPLEROMAN", "XMACROMAN"})) {
    return EightBitSet::Macintosh;
  }
  if (isOneOf(key, {"IBMPC", "IBM", "CP437", "IBM437", "PC8", "DOS", "MSDOS", "OEM", "IBMDOS",
                    "CODEPAGE437"})) {
    return EightBitSet::Cp437;
  }
  if (isOneOf(key, {"CP850", "IBM850", "CODEPAGE850", "DOSLATIN1", "PC850"})) {
    return EightBitSet::Cp850;
  }
  return std::nullopt;
}

std::string charsetNameKey(std::string_view name) {
  std::string key;
  for (char c : name) {
    if (c == ' ' || c == '-' || c == '_' || c == '.') continue;
    key += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  return key;
}

std::string_view nameOf(EightBitSet set) {
  switch (set) {
    case EightBitSet::Ansel:
      return "ANSEL";
    case EightBitSet::Windows1252:
      return "Windows-1252";
    case EightBitSet::Latin1:
      return "ISO-8859-1";
    case EightBitSet::Macintosh:
      return "Macintosh";
    case EightBitSet::Cp437:
      return "code page 437";
    case EightBitSet::Cp850:
      return "code page 850";
  }
  return "";
}

LetterScore scoreAs(EightBitSet set, std::string_view bytes) {
  if (set != EightBitSet::Ansel) return scoreSingleByte(tableOf(set), bytes);
  // A byte ANSEL leaves unassigned is a misreading wherever it stands.
  long unassigned = 0;
  LetterScore score = scoreUtf8(anselToUtf8(bytes, unassigned));
  score.misfits += unassigned;
  return score;
}

ChosenText decodeAs(EightBitSet set, std::string_view bytes) {
  ChosenText chosen;
  chosen.utf8 = decodeInto(set, bytes, chosen.invalidBytes);
  chosen.charset = nameOf(set);
  return chosen;
}

ChosenText decodeChoosingSet(std::string_view bytes, EightBitSet header,
                             std::string_view headerName) {
  if (scoreAs(header, bytes).misfits == 0) return decodeAs(header, bytes);
  const EightBitSet best = bestOf(candidatesAfter(header), bytes);
  if (scoreAs(best, bytes).misfits > 0) {
    return decodeRecordByRecord(bytes, header, headerName, best);
  }
  ChosenText chosen = decodeAs(best, bytes);
  if (best != header) chosen.charset += overruled(headerName);
  return chosen;
}

}  // namespace kelbra::import
