#include "import/gedcom_date.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace kelbra::import {

namespace {

// A larger year would lose its upper bits in encodePackedDate (4096 & 0xFFF is 0), so
// readSimpleDate refuses it.
constexpr int kLastYear = 4095;  // the 12 bits of the packed year

using Tokens = std::vector<std::string>;

// Commas separate like blanks, so "March 12, 1850" gives MARCH, 12, 1850. The later comparisons
// are all against capitals and rely on this step.
Tokens upperCaseTokens(std::string_view text) {
  Tokens tokens;
  std::string token;
  for (char c : text) {
    if (c == ' ' || c == '\t' || c == ',') {
      if (!token.empty()) tokens.push_back(std::move(token));
      // A moved-from string has no guaranteed content, so it is emptied before the next token is
      // gathered.
      token.clear();
    } else {
      // The cast matters for UTF-8 bytes above 127: toupper is undefined for a negative char.
      token += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
  }
  if (!token.empty()) tokens.push_back(std::move(token));
  return tokens;
}

// At most nine digits, so that numberOf cannot overflow an int: 999999999 still fits.
bool isNumber(std::string_view token) {
  if (token.empty() || token.size() > 9) return false;
  for (char c : token) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// Expects digits only, as isNumber has checked them; it does not test them itself.
int numberOf(std::string_view token) {
  int value = 0;
  for (char c : token) value = value * 10 + (c - '0');
  return value;
}

// The English month names; their first three letters are the GEDCOM abbreviations.
constexpr std::array<std::string_view, 12> kMonthNames = {
    "JANUARY", "FEBRUARY", "MARCH",     "APRIL",   "MAY",      "JUNE",
    "JULY",    "AUGUST",   "SEPTEMBER", "OCTOBER", "NOVEMBER", "DECEMBER"};

// 1 to 12 for a month name (the GEDCOM abbreviation or the English name), else 0.
int monthOf(std::string token) {
  if (!token.empty() && token.back() == '.') token.pop_back();
  for (std::size_t m = 0; m < kMonthNames.size(); ++m) {
    const std::string_view name = kMonthNames[m];
    // September is also accepted with four letters, which is neither its abbreviation nor its full
    // name. The token must be in capitals already.
    if (token == name.substr(0, 3) || token == name || (m == 8 && token == "SEPT")) {
      return static_cast<int>(m) + 1;
    }
  }
  return 0;
}

// What readSimpleDate found. Each value but Date stands for one kind of loss, which noteReading
// counts.
enum class Reading { Date, NoDate, OtherCalendar, YearOutOfRange };

// Filled by readSimpleDate, and meaningful only when that returns Reading::Date.
struct SimpleDate {
  PackedDate date;
  bool dualYearDropped = false;
};

// The second year of "1710/11" or "1710/1711" as an offset from the first; 0
// when it cannot be stored.
int dualYearOffset(int year, std::string_view digits) {
  if (!isNumber(digits) || digits.size() > 4) return 0;
  int second = numberOf(digits);
  // A short second year borrows the leading digits of the first. "1710/11": scale 100, 1700 + 11 =
  // 1711, offset 1. "1799/00": 1700 is not after 1799, so a century is added, giving 1800 and
  // again offset 1.
  if (digits.size() < 4) {
    int scale = 1;
    for (std::size_t i = 0; i < digits.size(); ++i) scale *= 10;
    second += year - year % scale;
    if (second <= year) second += scale;
  }
  // The offset has one byte in the packed date, and 0 means no second year. An equal, earlier or
  // too distant year, as in "1710/1710", therefore gives 0.
  const int offset = second - year;
  return offset >= 1 && offset <= 255 ? offset : 0;
}

// True for a calendar name; `known` is set on every call and tells whether its dates can be read
// as written (Gregorian and Julian).
bool isCalendar(std::string_view token, bool& known) {
  known = token == "@#DGREGORIAN@" || token == "@#DJULIAN@" || token == "GREGORIAN" ||
          token == "JULIAN";
  const bool other = token.starts_with("@#D") || token == "HEBREW" || token == "FRENCH_R" ||
                     token == "@#DFRENCH" || token == "R@";
  return known || other;
}

// The packed year has no sign, so a date with one of these words is refused as out of range.
bool isEra(std::string_view token) {
  return token == "B.C." || token == "BC" || token == "BCE" || token == "B.C.E." ||
         token == "(B.C.)";
}

// A date written as one word, as some programs write it, in the GEDCOM order:
// "1850-03-12" (year, month, day), "12-MAR-1850" or "12.MAR.1850" (a month name
// between), "12.03.1850" (day, month, year, with points).
std::optional<Tokens> fromOneWordDate(std::string_view token) {
  const std::size_t first = token.find_first_of("-.");
  if (first == std::string_view::npos) return std::nullopt;
  const char separator = token[first];
  const std::size_t second = token.find(separator, first + 1);
  // Exactly two separators of the same kind are required; "12-03.1850" or a third hyphen leaves
  // the token unsplit.
  if (second == std::string_view::npos || token.find(separator, second + 1) != token.npos) {
    return std::nullopt;
  }
  std::string_view a = token.substr(0, first), b = token.substr(first + 1, second - first - 1),
                   c = token.substr(second + 1);
  if (a.empty() || b.empty() || c.empty()) return std::nullopt;
  // "1850-03-12" becomes a = 12, b = 03, c = 1850, so that the checks below handle a single order.
  if (separator == '-' && a.size() == 4 && isNumber(a)) std::swap(a, c);  // year first
  // The year needs three digits or more. "12-03-50" stays one token, which readSimpleDate then
  // finds unreadable.
  if (!isNumber(a) || a.size() > 2 || !isNumber(c) || c.size() < 3) return std::nullopt;
  int month = monthOf(std::string(b));
  if (month == 0 && isNumber(b) && b.size() <= 2) month = numberOf(b);
  // This also guards the index into kMonthNames below.
  if (month < 1 || month > 12) return std::nullopt;
  // A numeric month goes back as its abbreviation, because readSimpleDate takes months by name:
  // "12.03.1850" becomes 12, MAR, 1850.
  return Tokens{std::string(a), std::string(kMonthNames[month - 1].substr(0, 3)), std::string(c)};
}

// One date: [calendar] [[day] month] year[/dual] [era]; also "month day year" and
// the one-word forms, which real files hold.
Reading readSimpleDate(Tokens tokens, SimpleDate& out) {
  bool known = false;
  if (!tokens.empty() && isCalendar(tokens.front(), known)) {
    if (!known) return Reading::OtherCalendar;
    tokens.erase(tokens.begin());
  }
  if (tokens.size() == 1) {
    if (auto split = fromOneWordDate(tokens.front())) tokens = std::move(*split);
  }
  if (tokens.size() == 3 && monthOf(tokens[0]) != 0 && isNumber(tokens[1])) {
    std::swap(tokens[0], tokens[1]);
  }
  if (!tokens.empty() && isEra(tokens.back())) return Reading::YearOutOfRange;
  if (tokens.empty() || tokens.size() > 3) return Reading::NoDate;
  std::string yearToken = tokens.back();
  std::string dual;
  if (const auto slash = yearToken.find('/'); slash != std::string::npos) {
    dual = yearToken.substr(slash + 1);
    yearToken.resize(slash);
    // "1710/11": a year of three or four digits and the digits of the next; a
    // date written with slashes ("03/12/1850") is no dual year.
    if (yearToken.size() < 3 || !isNumber(dual)) return Reading::NoDate;
  }
  if (!isNumber(yearToken)) return Reading::NoDate;
  PackedDate date;
  date.qualifier = DateQualifier::Exact;
  date.year = numberOf(yearToken);
  if (tokens.size() >= 2) {
    date.month = monthOf(tokens[tokens.size() - 2]);
    if (date.month == 0) return Reading::NoDate;
  }
  if (tokens.size() == 3) {
    if (!isNumber(tokens[0])) return Reading::NoDate;
    date.day = numberOf(tokens[0]);
    if (date.day < 1 || date.day > 31) return Reading::NoDate;
  }
  if (date.year < 1 || date.year > kLastYear) return Reading::YearOutOfRange;
  if (!dual.empty()) {
    date.offset = dualYearOffset(date.year, dual);
    out.dualYearDropped = date.offset == 0;
  }
  out.date = date;
  return Reading::Date;
}

// "@#DFRENCH R@" holds a blank; made one token so that it is seen whole.
std::string withCalendarsJoined(std::string_view text) {
  std::string joined(text);
  // The tokenizer would split at the blank. "@#DFRENCH R@" becomes "@#DFRENCH_R@", which
  // isCalendar still recognises by its first three characters. An escape without a closing @ ends
  // the search.
  for (std::size_t at = joined.find("@#D"); at != std::string::npos;
       at = joined.find("@#D", at + 3)) {
    const std::size_t close = joined.find('@', at + 3);
    if (close == std::string::npos) break;
    for (std::size_t i = at; i < close; ++i) {
      if (joined[i] == ' ') joined[i] = '_';
    }
  }
  return joined;
}

// The tokens from `from` up to but not including `to`; the caller must keep from <= to <=
// tokens.size().
Tokens slice(const Tokens& tokens, std::size_t from, std::size_t to) {
  return Tokens(tokens.begin() + static_cast<std::ptrdiff_t>(from),
                tokens.begin() + static_cast<std::ptrdiff_t>(to));
}

// Returns tokens.size() when the word is missing, so the result can serve directly as the end of a
// slice.
std::size_t indexOf(const Tokens& tokens, std::string_view word) {
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    if (tokens[i] == word) return i;
  }
  return tokens.size();
}

struct Qualified {
  DateQualifier qualifier = DateQualifier::Exact;
  Tokens date;
  bool range = false;  // a second date was dropped
};

bool isAboutWord(std::string_view word) {
  return word == "ABT" || word == "ABT." || word == "ABOUT" || word == "EST" || word == "EST." ||
         word == "CAL" || word == "CAL." || word == "CA" || word == "CA." || word == "C." ||
         word == "CIRCA";
}

Qualified qualifiedDate(const Tokens& tokens) {
  if (tokens.empty()) return {};
  const std::string& first = tokens.front();
  const Tokens rest = slice(tokens, 1, tokens.size());
  if (isAboutWord(first)) return {DateQualifier::About, rest};
  if (first == "BEF" || first == "BEF." || first == "BEFORE") return {DateQualifier::Before, rest};
  if (first == "AFT" || first == "AFT." || first == "AFTER") return {DateQualifier::After, rest};
  if (first == "INT") return {DateQualifier::Exact, rest};
  if (first == "TO") return {DateQualifier::Before, rest};
  const bool between = first == "BET" || first == "BET." || first == "BETWEEN";
  if (between || first == "FROM") {
    const std::size_t second = indexOf(rest, between ? "AND" : "TO");
    return {DateQualifier::After, slice(rest, 0, second), second < rest.size()};
  }
  return {DateQualifier::Exact, tokens};
}

// "@#DJULIAN@ ABT 1700", as some programs write it: the calendar before the
// qualifier, where it would otherwise hide the qualifier.
Tokens withoutCalendarBeforeQualifier(const Tokens& tokens) {
  bool known = false;
  if (tokens.size() < 2 || !isCalendar(tokens.front(), known) || !known) return tokens;
  Tokens rest = slice(tokens, 1, tokens.size());
  const Qualified qualified = qualifiedDate(rest);
  // [@#DJULIAN@, ABT, 1700] loses its calendar because ABT is then found. In "@#DJULIAN@ 12 MAR
  // 1700" no qualifier follows, so the tokens stay and readSimpleDate drops the calendar itself.
  // An unsupported calendar is also left in place, to be reported there.
  return qualified.date.size() < rest.size() ? rest : tokens;
}

void noteReading(Reading reading, LossSet& losses) {
  if (reading == Reading::OtherCalendar) losses.add(Loss::OtherCalendars);
  if (reading == Reading::YearOutOfRange) losses.add(Loss::YearsOutOfRange);
  if (reading == Reading::NoDate) losses.add(Loss::UnreadableDates);
}

// Capitals, digits, blanks and the signs of a calendar escape and a dual year:
// what no word-by-word rule (phrases, commas, tabs, points, small letters) needs.
bool isPlainDateText(std::string_view text) {
  for (char c : text) {
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' || c == '/' ||
                       c == '@' || c == '#';
    if (!plain) return false;
  }
  return true;
}

// The value of one to `most` digits, else -1.
int digitsValue(std::string_view word, std::size_t most) {
  if (word.empty() || word.size() > most) return -1;
  int value = 0;
  for (char c : word) {
    if (c < '0' || c > '9') return -1;
    value = value * 10 + (c - '0');
  }
  return value;
}

// 1 to 12 for a month's GEDCOM abbreviation in capitals, else 0.
int abbreviatedMonth(std::string_view word) {
  if (word.size() != 3) return 0;
  for (std::size_t m = 0; m < kMonthNames.size(); ++m) {
    if (std::memcmp(word.data(), kMonthNames[m].data(), 3) == 0) return static_cast<int>(m) + 1;
  }
  return 0;
}

// "[calendar] [[day] MON] year[/dual]" with a Gregorian or Julian calendar, a
// day of 1 to 31, a year of 1 to 4095 and a dual year that can be stored.
std::optional<PackedDate> commonSimpleDate(std::span<const std::string_view> words) {
  if (!words.empty() && (words[0] == "@#DJULIAN@" || words[0] == "@#DGREGORIAN@")) {
    words = words.subspan(1);
  }
  if (words.empty() || words.size() > 3) return std::nullopt;
  std::string_view year = words.back(), dual;
  if (const std::size_t slash = year.find('/'); slash != std::string_view::npos) {
    dual = year.substr(slash + 1);
    year = year.substr(0, slash);
    if (year.size() < 3 || digitsValue(dual, 9) < 0) return std::nullopt;
  }
  PackedDate date;
  date.year = digitsValue(year, 4);
  if (date.year < 1 || date.year > kLastYear) return std::nullopt;
  if (!dual.empty()) {
    date.offset = dualYearOffset(date.year, dual);
    if (date.offset == 0) return std::nullopt;
  }
  if (words.size() >= 2) {
    date.month = abbreviatedMonth(words[words.size() - 2]);
    if (date.month == 0) return std::nullopt;
  }
  if (words.size() == 3) {
    date.day = digitsValue(words[0], 2);
    if (date.day < 1 || date.day > 31) return std::nullopt;
  }
  return date;
}

// The forms most files hold throughout: a simple date (above), perhaps after ABT,
// BEF or AFT, or as "BET date AND ...", in capitals and single blanks; none for
// any other text.
std::optional<DateReading> commonDate(std::string_view text) {
  if (text.empty() || text.front() == ' ' || text.back() == ' ' || !isPlainDateText(text)) {
    return std::nullopt;
  }
  std::array<std::string_view, 8> words;
  std::size_t count = 0;
  for (std::size_t from = 0; from <= text.size(); ++count) {
    if (count == words.size()) return std::nullopt;
    const std::size_t blank = std::min(text.find(' ', from), text.size());
    words[count] = std::string_view(text.data() + from, blank - from);
    if (words[count].empty()) return std::nullopt;
    from = blank + 1;
  }
  const std::span<const std::string_view> all(words.data(), count);
  DateReading reading;
  DateQualifier qualifier = DateQualifier::Exact;
  std::span<const std::string_view> simple = all;
  if (all[0] == "ABT" || all[0] == "BEF" || all[0] == "AFT") {
    qualifier = all[0] == "ABT"   ? DateQualifier::About
                : all[0] == "BEF" ? DateQualifier::Before
                                  : DateQualifier::After;
    simple = all.subspan(1);
  } else if (all[0] == "BET") {
    // The second date goes, as the database holds one.
    qualifier = DateQualifier::After;
    simple = all.subspan(1);
    const auto second = std::find(simple.begin(), simple.end(), "AND");
    if (second != simple.end()) reading.losses.add(Loss::RangesShortened);
    simple = simple.first(static_cast<std::size_t>(second - simple.begin()));
  }
  reading.date = commonSimpleDate(simple);
  if (!reading.date) return std::nullopt;
  reading.date->qualifier = qualifier;
  return reading;
}

}  // namespace

DateReading readGedcomDate(std::string_view text) {
  if (std::optional<DateReading> reading = commonDate(text)) return *reading;
  return readGedcomDateByWords(text);
}

DateReading readGedcomDateByWords(std::string_view text) {
  DateReading result;
  std::string_view dateText = text;
  const std::size_t phrase = text.find('(');
  if (phrase != std::string_view::npos) dateText = text.substr(0, phrase);
  const Tokens tokens = upperCaseTokens(withCalendarsJoined(dateText));
  if (tokens.empty()) {
    // A phrase alone, or nothing at all.
    if (phrase != std::string_view::npos) result.losses.add(Loss::UnreadableDates);
    return result;
  }
  const Qualified qualified = qualifiedDate(withoutCalendarBeforeQualifier(tokens));
  SimpleDate simple;
  const Reading reading = readSimpleDate(qualified.date, simple);
  if (reading != Reading::Date) {
    noteReading(reading, result.losses);
    return result;
  }
  simple.date.qualifier = qualified.qualifier;
  result.date = simple.date;
  if (qualified.range) result.losses.add(Loss::RangesShortened);
  if (phrase != std::string_view::npos) result.losses.add(Loss::DatePhrases);
  if (simple.dualYearDropped) result.losses.add(Loss::DualYearsDropped);
  return result;
}

}  // namespace kelbra::import
