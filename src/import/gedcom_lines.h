#pragma once

#include <cstddef>
#include <cstring>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kelbra::import {

// One line of a GEDCOM file: level, optional cross-reference id, tag and value,
// viewed in the file's text. `end` is the index of the first line after this
// line's structure (its substructures are the lines between).
struct GedcomLine {
  std::size_t level = 0;
  std::string_view xref;  // without the @ signs; empty when there is none
  std::string_view tag;
  std::string_view value;
  std::size_t lineNumber = 0;  // 1-based, in the file
  std::size_t end = 0;
  bool levelRead = false;  // false only while a line that is no GEDCOM line is parsed
};

// A line that could not be read, skipped.
struct MalformedLine {
  std::size_t lineNumber = 0;
  std::string reason;
};

struct GedcomLines {
  std::vector<GedcomLine> lines;
  std::vector<MalformedLine> malformed;
};

// Splits UTF-8 text into GEDCOM lines, one structure of the top at a time: a
// line and the lines after it with a greater level. Lines may end in LF, CR LF
// or CR alone, may begin with blanks, and may be of any length and level; empty
// lines are passed over. It holds only the structure it hands out, so a file of
// any size is read in the memory of its largest record.
class GedcomLineStream {
 public:
  explicit GedcomLineStream(std::string_view text);

  // The next structure's lines into `structure.lines` (their `end` counted within
  // it), and the lines that are not GEDCOM lines met on the way into
  // `structure.malformed`; false when the text has no more.
  bool next(GedcomLines& structure);

 private:
  // Reads the next GEDCOM line into `line`, noting malformed ones.
  bool readLine(GedcomLine& line, std::vector<MalformedLine>& malformed);

  std::string_view text_;
  std::size_t at_ = 0;
  std::size_t lineNumber_ = 0;
  std::optional<GedcomLine> pending_;
  std::vector<std::size_t> open_;  // the structures not yet ended, kept from one to the next
};

// The whole text's lines at once.
GedcomLines readGedcomLines(std::string_view text);

// Whether a tag is the one named: its size, then its few bytes, compared inline
// (every line of a file is asked several times).
template <std::size_t N>
[[gnu::always_inline]] inline bool isTag(std::string_view tag, const char (&name)[N]) {
  return tag.size() == N - 1 && std::memcmp(tag.data(), name, N - 1) == 0;
}

// The index of each direct substructure of lines[parent], in order.
template <typename Visit>
void forEachChild(const std::vector<GedcomLine>& lines, std::size_t parent, Visit visit) {
  for (std::size_t child = parent + 1; child < lines[parent].end; child = lines[child].end) {
    visit(child);
  }
}

// The value of lines[at] with its CONC and CONT lines joined on (CONT begins a new
// line, written here as a blank); a value of "@@" pairs reads as one "@".
std::string joinedValue(const std::vector<GedcomLine>& lines, std::size_t at);

// Joined values kept for the records that view them: a text kept never moves.
class JoinedValues {
 public:
  std::string_view keep(std::string text) { return texts_.emplace_back(std::move(text)); }

 private:
  std::deque<std::string> texts_;
};

// The same as a view: into the file where there is nothing to join or to read
// as one "@" (nearly every value), else of the joined text, kept in `kept`.
std::string_view joinedValue(const std::vector<GedcomLine>& lines, std::size_t at,
                             JoinedValues& kept);

}  // namespace kelbra::import
