#include "import/gedcom_lines.h"

#include <array>
#include <limits>
#include <optional>

#include "platform/byte_scan.h"

namespace kelbra::import {

namespace {

bool isBlank(char c) {
  return c == ' ' || c == '\t';
}

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// A table: every line's tag is read a byte at a time.
constexpr std::array<bool, 256> kTagCharacters = [] {
  std::array<bool, 256> table{};
  for (int c = 0; c < 256; ++c) {
    table[static_cast<std::size_t>(c)] =
        (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
  }
  return table;
}();

bool isTagCharacter(char c) {
  return kTagCharacters[static_cast<unsigned char>(c)];
}

// Views are cut with remove_prefix and a pointer and size, never substr: the
// bounds are known, and substr's check is a call on every line.
std::string_view skipBlanks(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && isBlank(text[i])) ++i;
  text.remove_prefix(i);
  return text;
}

// Reads the level; a level too large to count is held at the largest, which
// nests it under every line before it.
std::optional<std::size_t> readLevel(std::string_view& text) {
  std::size_t i = 0, level = 0;
  constexpr std::size_t kMost = std::numeric_limits<std::size_t>::max() / 16;
  for (; i < text.size() && isDigit(text[i]); ++i) {
    level = level < kMost ? level * 10 + static_cast<std::size_t>(text[i] - '0') : kMost;
  }
  if (i == 0) return std::nullopt;
  text.remove_prefix(i);
  return level;
}

// Parses one line; returns the reason when it is not a GEDCOM line.
std::optional<std::string> parseLine(std::string_view text, GedcomLine& line) {
  text = skipBlanks(text);
  const auto level = readLevel(text);
  if (!level) return "it does not begin with a level number";
  line.level = *level;
  line.levelRead = true;
  if (text.empty() || !isBlank(text[0])) return "no blank after the level number";
  text = skipBlanks(text);
  if (text.starts_with('@')) {
    const std::size_t close = text.find('@', 1);
    if (close == std::string_view::npos || close == 1) return "an unclosed cross-reference id";
    line.xref = std::string_view(text.data() + 1, close - 1);
    text.remove_prefix(close + 1);
    if (text.empty() || !isBlank(text[0])) return "no blank after the cross-reference id";
    text = skipBlanks(text);
  }
  std::size_t tagLength = 0;
  while (tagLength < text.size() && isTagCharacter(text[tagLength])) ++tagLength;
  if (tagLength == 0) return "no tag";
  if (tagLength < text.size() && !isBlank(text[tagLength])) return "a tag with a strange character";
  line.tag = std::string_view(text.data(), tagLength);
  text.remove_prefix(tagLength);
  // One blank separates tag and value; further blanks belong to the value.
  if (!text.empty()) text.remove_prefix(1);
  line.value = text;
  return std::nullopt;
}

// Sets each line's `end`: the lines of a structure are those that follow it with
// a greater level.
void linkStructures(std::vector<GedcomLine>& lines, std::vector<std::size_t>& open) {
  open.clear();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    while (!open.empty() && lines[open.back()].level >= lines[i].level) {
      lines[open.back()].end = i;
      open.pop_back();
    }
    open.push_back(i);
  }
  for (std::size_t index : open) lines[index].end = lines.size();
}

void appendWithoutDoubledAt(std::string& out, std::string_view value) {
  if (value.find('@') == std::string_view::npos) {  // nearly every value
    out += value;
    return;
  }
  for (std::size_t i = 0; i < value.size(); ++i) {
    out += value[i];
    if (value[i] == '@' && i + 1 < value.size() && value[i + 1] == '@') ++i;
  }
}

}  // namespace

namespace {

// DOS programs ended a text file with Ctrl-Z (and some padded it with more).
std::string_view withoutDosEndOfFile(std::string_view text) {
  std::size_t end = text.size();
  while (end > 0 && (text[end - 1] == '\r' || text[end - 1] == '\n')) --end;
  if (end == 0 || text[end - 1] != '\x1A') return text;
  while (end > 0 && (text[end - 1] == '\x1A' || text[end - 1] == '\r' || text[end - 1] == '\n')) {
    --end;
  }
  return text.substr(0, end);
}

}  // namespace

GedcomLineStream::GedcomLineStream(std::string_view text) : text_(withoutDosEndOfFile(text)) {}

bool GedcomLineStream::readLine(GedcomLine& line, std::vector<MalformedLine>& malformed) {
  while (at_ < text_.size()) {
    const std::size_t end = byte_scan::nextLineEnd(text_, at_);
    const std::string_view raw(text_.data() + at_, end - at_);
    ++lineNumber_;
    at_ = end + 1;
    if (end < text_.size() && text_[end] == '\r' && at_ < text_.size() && text_[at_] == '\n') {
      ++at_;
    }
    if (skipBlanks(raw).empty()) continue;
    line = GedcomLine{};
    line.lineNumber = lineNumber_;
    if (auto reason = parseLine(raw, line)) {
      malformed.push_back({lineNumber_, std::move(*reason)});
      // A line with a level still ends the structures above it and takes the
      // lines below it away with it, unread.
      if (!line.levelRead) continue;
      line.xref = line.tag = line.value = {};
    }
    return true;
  }
  return false;
}

bool GedcomLineStream::next(GedcomLines& structure) {
  structure.lines.clear();
  structure.malformed.clear();
  // Each line is read where it is kept; the one that begins the next structure
  // waits for it.
  if (pending_) {
    structure.lines.push_back(*pending_);
    pending_.reset();
  } else if (!readLine(structure.lines.emplace_back(), structure.malformed)) {
    structure.lines.pop_back();
    return false;
  }
  const std::size_t top = structure.lines.front().level;
  for (;;) {
    GedcomLine& line = structure.lines.emplace_back();
    if (!readLine(line, structure.malformed)) {
      structure.lines.pop_back();
      break;
    }
    if (line.level <= top) {
      pending_ = line;
      structure.lines.pop_back();
      break;
    }
  }
  linkStructures(structure.lines, open_);
  return true;
}

GedcomLines readGedcomLines(std::string_view text) {
  GedcomLines all;
  GedcomLineStream stream(text);
  GedcomLines structure;
  while (stream.next(structure)) {
    const std::size_t offset = all.lines.size();
    for (GedcomLine& line : structure.lines) {
      line.end += offset;
      all.lines.push_back(line);
    }
    all.malformed.insert(all.malformed.end(), structure.malformed.begin(),
                         structure.malformed.end());
  }
  return all;
}

std::string joinedValue(const std::vector<GedcomLine>& lines, std::size_t at) {
  std::string value;
  appendWithoutDoubledAt(value, lines[at].value);
  forEachChild(lines, at, [&](std::size_t child) {
    if (isTag(lines[child].tag, "CONC")) {
      appendWithoutDoubledAt(value, lines[child].value);
    } else if (isTag(lines[child].tag, "CONT")) {
      value += ' ';
      appendWithoutDoubledAt(value, lines[child].value);
    }
  });
  return value;
}

std::string_view joinedValue(const std::vector<GedcomLine>& lines, std::size_t at,
                             JoinedValues& kept) {
  const std::string_view value = lines[at].value;
  bool joins = value.find('@') != std::string_view::npos;
  forEachChild(lines, at, [&](std::size_t child) {
    joins = joins || isTag(lines[child].tag, "CONC") || isTag(lines[child].tag, "CONT");
  });
  return joins ? kept.keep(joinedValue(lines, at)) : value;
}

}  // namespace kelbra::import
