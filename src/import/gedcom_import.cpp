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

// What tells a GEDCOM file from another text, seen as its structures pass.
class GedcomFileCheck {
 public:
  void see(const GedcomLines& structure) {
    seeMalformed(structure.malformed);
    const GedcomLine& top = structure.lines.front();
    if (firstLine_ == 0) firstLine_ = top.lineNumber;
    hasRecord_ = hasRecord_ || (top.level == 0 && (top.tag == "HEAD" || top.tag == "INDI"));
  }

  void verify() const {
    if (hasRecord_) return;
    if (firstMalformed_ && (firstLine_ == 0 || firstMalformed_->lineNumber < firstLine_)) {
      throw ImportError("this is not a GEDCOM file: " + firstMalformed_->reason,
                        firstMalformed_->lineNumber);
    }
    throw ImportError("this is not a GEDCOM file: it has no HEAD and no INDI record");
  }

  // The malformed lines before a structure, or after the last one.
  void seeMalformed(const std::vector<MalformedLine>& malformed) {
    if (!malformed.empty() && !firstMalformed_) firstMalformed_ = malformed.front();
  }

 private:
  bool hasRecord_ = false;
  std::size_t firstLine_ = 0;
  std::optional<MalformedLine> firstMalformed_;
};

void noteMalformedLines(const std::vector<MalformedLine>& malformed, Losses& losses,
                        WarningList& warnings) {
  losses.add(Loss::MalformedLines, static_cast<long>(malformed.size()));
  for (const MalformedLine& line : malformed) {
    warnings.add({line.lineNumber, "not a GEDCOM line (" + line.reason + "); skipped"});
  }
}

// Refused at the record that passes a limit, before the rest is read.
void checkLimits(const GedcomRecords& records, const GedcomLine& top) {
  if (records.persons.size() > static_cast<std::size_t>(kMostPersons)) {
    throw ImportError("the file holds more than " + withThousands(kMostPersons) +
                          " persons; a PAF database holds at most " + withThousands(kMostPersons),
                      top.lineNumber);
  }
  if (records.families.size() > static_cast<std::size_t>(kMostMarriages)) {
    throw ImportError("the file holds more than " + withThousands(kMostMarriages) +
                          " families; a PAF database holds at most " +
                          withThousands(kMostMarriages),
                      top.lineNumber);
  }
}

// One pass over the text: each structure of the top is read into the records
// as it comes, and its lines are let go.
GedcomRecords readRecords(std::string_view text, Losses& losses, WarningList& warnings) {
  GedcomRecords records;
  GedcomFileCheck check;
  GedcomLineStream stream(text);
  GedcomLines structure;
  while (stream.next(structure)) {
    check.see(structure);
    noteMalformedLines(structure.malformed, losses, warnings);
    addGedcomRecord(structure.lines, records, losses);
    checkLimits(records, structure.lines.front());
  }
  check.seeMalformed(structure.malformed);
  noteMalformedLines(structure.malformed, losses, warnings);
  check.verify();
  if (records.persons.empty()) throw ImportError("the file holds no person (no INDI record)");
  return records;
}

void checkNameLimit(const NamePieceTable& names) {
  if (names.highestNumber() <= kMostNameNumber) return;
  throw ImportError("the names and places need " + withThousands(static_cast<long>(names.size())) +
                    " name pieces; a PAF database holds at most " +
                    withThousands(kMostNameNumber - NamePieceTable::kFirstNumber + 1));
}

// The header takes the room of one record at the front, so record n begins at n * kLength, and RIN
// or MRIN 1 follows directly after it.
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
  // The bytes outlive the import: a file that is its own text is not copied.
  if (options.charset.empty()) return decodeGedcom(bytes, AsWritten::Viewed);
  std::optional<DecodedText> text = decodeGedcomAs(bytes, options.charset, AsWritten::Viewed);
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
    result.text = text.viewed.data() != nullptr ? std::string(text.viewed) : std::move(text.utf8);
    // On the heap, however short: a move of the result then keeps the views valid.
    result.text.reserve(std::max<std::size_t>(result.text.size(), 64));
  }
  WarningList warnings;
  const GedcomRecords records =
      readRecords(options.listLosses ? result.text : text.text(), result.losses, warnings);
  if (options.listLosses) keepXrefs(records, result);
  const RecordLinks links = linkRecords(records, result.losses, warnings);
  ResolvedNames names = resolveNames(records, result.losses, options.resolving);
  checkNameLimit(names.pieces);
  result.database = lowerToPaf(records, links, std::move(names), result.losses);
  result.warningsLeftOut = warnings.leftOut();
  result.warnings = warnings.takeKept();
  return result;
}

}  // namespace kelbra::import
