#include "import/gedcom_import.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "import/gedcom_charset.h"
#include "import/gedcom_lines.h"
#include "import/gedcom_records.h"
#include "import/name_resolution.h"
#include "import/paf_lowering.h"
#include "import/paf_record_writing.h"
#include "import/record_links.h"
#include "import/thousands.h"

namespace kelbra::import {

namespace {

void noteMalformedLines(const GedcomLines& lines, ImportResult& result) {
  result.losses.add(Loss::MalformedLines, static_cast<long>(lines.malformed.size()));
  for (const MalformedLine& line : lines.malformed) {
    result.warnings.push_back(
        {line.lineNumber, "not a GEDCOM line (" + line.reason + "); skipped"});
  }
}

bool hasRecord(const std::vector<GedcomLine>& lines, std::string_view tag) {
  for (std::size_t at = 0; at < lines.size(); at = lines[at].end) {
    if (lines[at].level == 0 && lines[at].tag == tag) return true;
  }
  return false;
}

void checkIsGedcom(const GedcomLines& lines) {
  if (hasRecord(lines.lines, "HEAD") || hasRecord(lines.lines, "INDI")) return;
  if (!lines.malformed.empty() && (lines.lines.empty() || lines.malformed.front().lineNumber <
                                                              lines.lines.front().lineNumber)) {
    throw ImportError("this is not a GEDCOM file: " + lines.malformed.front().reason,
                      lines.malformed.front().lineNumber);
  }
  throw ImportError("this is not a GEDCOM file: it has no HEAD and no INDI record");
}

void checkLimits(const GedcomRecords& records) {
  if (records.persons.empty()) throw ImportError("the file holds no person (no INDI record)");
  if (records.persons.size() > static_cast<std::size_t>(kMostPersons)) {
    throw ImportError("the file holds " + withThousands(static_cast<long>(records.persons.size())) +
                      " persons; a PAF database holds at most " + withThousands(kMostPersons));
  }
  if (records.families.size() > static_cast<std::size_t>(kMostMarriages)) {
    throw ImportError("the file holds " +
                      withThousands(static_cast<long>(records.families.size())) +
                      " families; a PAF database holds at most " + withThousands(kMostMarriages));
  }
}

void checkNameLimit(const NamePieceTable& names) {
  if (names.highestNumber() <= kMostNameNumber) return;
  throw ImportError("the names and places need " + withThousands(static_cast<long>(names.size())) +
                    " name pieces; a PAF database holds at most " +
                    withThousands(kMostNameNumber - NamePieceTable::kFirstNumber + 1));
}

void sortByLine(std::vector<ImportWarning>& warnings) {
  std::stable_sort(
      warnings.begin(), warnings.end(),
      [](const ImportWarning& a, const ImportWarning& b) { return a.lineNumber < b.lineNumber; });
}

template <typename Record>
std::vector<std::uint8_t> fileOf(const Record& header, const std::vector<Record>& records) {
  std::vector<std::uint8_t> bytes;
  bytes.reserve((records.size() + 1) * Record::kLength);
  appendRecord(bytes, header);
  for (const Record& record : records) appendRecord(bytes, record);
  return bytes;
}

}  // namespace

std::vector<std::uint8_t> PafDatabase::individualsFile() const {
  return fileOf(individualsHeader(static_cast<int>(individuals.size())), individuals);
}

std::vector<std::uint8_t> PafDatabase::marriagesFile() const {
  return fileOf(marriagesHeader(static_cast<int>(marriages.size())), marriages);
}

namespace {

DecodedText decodedText(std::string_view bytes, const ImportOptions& options) {
  if (options.charset.empty()) return decodeGedcom(bytes);
  std::optional<DecodedText> text = decodeGedcomAs(bytes, options.charset);
  if (!text) throw ImportError("the character set " + options.charset + " is not known");
  return std::move(*text);
}

// The cross-references of the persons and families, for the report.
void keepXrefs(const GedcomRecords& records, ImportResult& result) {
  for (const GedcomPerson& person : records.persons) result.personXrefs.push_back(person.xref);
  for (const GedcomFamily& family : records.families) result.familyXrefs.push_back(family.xref);
}

}  // namespace

ImportResult importGedcom(std::string_view bytes, const ImportOptions& options) {
  ImportResult result;
  if (options.listLosses) result.losses.listEntries();
  DecodedText text = decodedText(bytes, options);
  result.charset = text.charset;
  result.losses.add(Loss::InvalidBytes, text.invalidBytes);
  // The report names each person by the file's cross-reference, a view into it.
  if (options.listLosses) {
    result.text = std::move(text.utf8);
    // On the heap, however short: a move of the result then keeps the views valid.
    result.text.reserve(std::max<std::size_t>(result.text.size(), 64));
  }
  const GedcomLines lines = readGedcomLines(options.listLosses ? result.text : text.utf8);
  checkIsGedcom(lines);
  noteMalformedLines(lines, result);
  const GedcomRecords records = readGedcomRecords(lines.lines, result.losses);
  checkLimits(records);
  if (options.listLosses) keepXrefs(records, result);
  const RecordLinks links = linkRecords(records, result.losses, result.warnings);
  ResolvedNames names = resolveNames(records, result.losses);
  checkNameLimit(names.pieces);
  result.database = lowerToPaf(records, links, std::move(names), result.losses);
  sortByLine(result.warnings);
  return result;
}

}  // namespace kelbra::import
