// make_fuzz_seeds: the first inputs of the fuzz targets, from the test fixtures'
// databases and answers.
//
//   make_fuzz_seeds DEMO-FOLDER OUTPUT-FOLDER
//
// Writes OUTPUT-FOLDER/<target>/<seed> for the targets flow, paf_records,
// name_tree, name_pieces, packed_date and import (the GEDCOM files beside
// DEMO-FOLDER in samples/gedcom, and a small file in each character set).
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz_input.h"
#include "support/paf_builder.h"

namespace {

namespace fs = std::filesystem;
using kelbra::fuzz::Bytes;
using kelbra::fuzz::joinInput;
using kelbra::testing::PafBuilder;

// The three files of one database as raw bytes. The name starts the file name of each seed made
// from them, so two databases must not share one.
struct Database {
  std::string name;
  Bytes individuals, marriages, names;
};

// A file that cannot be opened gives no bytes rather than an error, so it ends up as an empty part
// in the seeds.
Bytes readBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

Bytes bytesOf(std::string_view text) {
  return {text.begin(), text.end()};
}

// Creates the target's folder when needed and replaces a seed of the same name, so a second run
// into the same output folder refreshes the seeds.
void writeSeed(const fs::path& folder, const std::string& name, const Bytes& bytes) {
  fs::create_directories(folder);
  std::ofstream(folder / name, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

Database databaseIn(const std::string& name, const fs::path& folder) {
  return {name, readBytes(folder / "INDIV2.DAT"), readBytes(folder / "MARR2.DAT"),
          readBytes(folder / "NAME2.DAT")};
}

// Goes by way of the disk, so that a built database is read back just as the demo is. The files
// stay under scratch until main removes them.
Database built(const std::string& name, const PafBuilder& paf, const fs::path& scratch) {
  paf.writeTo(scratch / name);
  return databaseIn(name, scratch / name);
}

// Numbers the persons as an Ahnentafel does: the parents of n are 2n and 2n + 1. Four generations
// give (1 << 4) - 1 = 15 persons. The links below use n as the RIN, so the persons must be added
// in this order to a new builder.
PafBuilder completeTree(int generations) {
  PafBuilder paf;
  const int persons = (1 << generations) - 1;
  for (int n = 1; n <= persons; ++n) {
    // Even numbers are fathers and odd ones mothers; person 1, the root, is odd but made a man.
    paf.person(
        kelbra::testing::personOf("Tree", "P" + std::to_string(n), "", n > 1 && n % 2 ? 'F' : 'M'));
  }
  // Stops where the parents would lie beyond the last person: of 15 persons, 1 to 7 get parents (7
  // has 14 and 15) and 8 to 15 have none.
  for (int n = 1; 2 * n + 1 <= persons; ++n) paf.parents(n, paf.marriage(2 * n, 2 * n + 1));
  return paf;
}

PafBuilder pedigreeCollapse(int generations) {
  PafBuilder paf;
  kelbra::testing::addPedigreeCollapse(paf, generations);
  return paf;
}

// A person who is his own father and mother.
PafBuilder pedigreeLoop() {
  PafBuilder paf;
  const int rin = paf.person(kelbra::testing::personOf("Loop", "Self"));
  paf.parents(rin, paf.marriage(rin, rin));
  return paf;
}

// What a user types after the data path, one answer a line.
const std::vector<std::pair<std::string, std::string>> kAnswers = {
    {"ahnentafel_both", "\n5\nA\nB\n\nQ\nK\n"},
    {"ahnentafel_disk", "\n3\na\nd\nx\nA\nE\nA\nN\nq\ne\n"},
    {"descendant_both", "\n4\nD\n\nTree\nP1\nY\n1\nY\nB\nThe title\nx\nQ\nK\n"},
    {"descendant_rin", "\n6\nD\n3\nY\n1\nY\nP\n\n \nR\nQ\nK\n"},
    {"descendant_names", "\n\nd\n\nHartmann\nEmma\nY\n\nKeller\nAnna\nN\nY\nD\nX\nx\nq\nk\n"},
    {"bad_answers", "-5\n60\nA\nR\nA\n"},
    {"reuse_index", "E\nA\nB\n\nQ\nK\n"},
    {"quit", "\n1\nQ\nE\n"},
};

// Each entry takes 12 bytes, the number n as an 8-byte double and again as a 4-byte float, so 7
// records make 84 bytes. The two are appended separately, which keeps out the padding a struct
// could have, and in the byte order of the machine that runs this.
Bytes indexOf(int records) {
  Bytes index;
  for (int n = 1; n <= records; ++n) {
    const double number = n;
    const float rin = static_cast<float>(n);
    const auto* a = reinterpret_cast<const std::uint8_t*>(&number);
    const auto* r = reinterpret_cast<const std::uint8_t*>(&rin);
    index.insert(index.end(), a, a + 8);
    index.insert(index.end(), r, r + 4);
  }
  return index;
}

// A small family; `u` stands where the character set's u with umlaut goes.
std::string familyWith(std::string_view charset, std::string_view u, std::string_view version) {
  const std::string uml(u);
  std::string text = "0 HEAD\n1 GEDC\n2 VERS " + std::string(version) + "\n";
  // Without a CHAR line the importer has just the version and the bytes themselves to tell the
  // character set by.
  if (!charset.empty()) text += "1 CHAR " + std::string(charset) + "\n";
  // The records hold odd cases on purpose of coverage: approximate and ranged dates, a double
  // year, a note continued by CONC and CONT, a tag starting with an underscore, and a link to
  // family F9, which the file does not define.
  return text + "0 @I1@ INDI\n1 NAME J" + uml + "rgen /M" + uml +
         "ller/\n1 SEX M\n1 BIRT\n2 DATE ABT 12 MAR 1850\n2 PLAC Kelbra, Th" + uml +
         "ringen, Germany\n1 FAMS @F1@\n"
         "0 @I2@ INDI\n1 NAME Anna Maria /Schmidt/\n1 SEX F\n1 DEAT\n2 DATE BET 1900 AND 1901\n"
         "1 FAMS @F1@\n1 NOTE a note\n2 CONC  that goes on\n2 CONT and on\n"
         "0 @I3@ INDI\n1 NAME Karl /M" +
         uml +
         "ller/\n1 FAMC @F1@\n1 FAMC @F9@\n1 _UID 77\n"
         "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 CHIL @I3@\n1 MARR\n2 DATE 10 FEB 1710/11\n"
         "0 TRLR\n";
}

// Widens each character to two bytes by adding a zero byte, which is right for ASCII alone. The
// letter A becomes 00 41 in big-endian order and 41 00 in little-endian order; mark puts the byte
// order mark in front.
Bytes utf16(std::string_view ascii, bool bigEndian, bool mark) {
  Bytes bytes;
  if (mark) bytes = bigEndian ? Bytes{0xFE, 0xFF} : Bytes{0xFF, 0xFE};
  for (const char c : ascii) {
    const auto unit = static_cast<std::uint8_t>(c);
    bytes.push_back(bigEndian ? 0 : unit);
    bytes.push_back(bigEndian ? unit : 0);
  }
  return bytes;
}

// The sample GEDCOM files and a small file in each character set the importer reads.
void writeImportSeeds(const fs::path& samples, const fs::path& out) {
  // With the error code, a samples folder that is missing or cannot be read ends the loop instead
  // of throwing, and the seeds below are still written.
  std::error_code error;
  for (fs::directory_iterator it(samples, error), end; !error && it != end; it.increment(error)) {
    if (it->path().extension() == ".ged") {
      writeSeed(out / "import", it->path().filename().string(), readBytes(it->path()));
    }
  }
  // The second argument is the umlaut as that character set encodes it. ANSEL puts the accent
  // before its letter, hence E8 and then a plain u; the hex escape ends there because u is no hex
  // digit.
  const std::vector<std::pair<std::string, std::string>> eightBit = {
      {"utf8", familyWith("UTF-8", "\xC3\xBC", "5.5.1")},
      {"utf8_mark", "\xEF\xBB\xBF" + familyWith("UTF-8", "\xC3\xBC", "5.5.1")},
      {"utf8_guessed", familyWith("", "\xC3\xBC", "5.5")},
      {"gedcom7", familyWith("", "\xC3\xBC", "7.0")},
      {"ansel", familyWith("ANSEL", "\xE8u", "5.5")},
      {"ansel_guessed", familyWith("", "\xE8u", "5.5")},
      {"windows1252", familyWith("ANSI", "\xFC", "5.5")},
      {"cp437", familyWith("IBMPC", "\x81", "5.5")},
      {"ascii", familyWith("ASCII", "u", "5.5")},
      {"latin2_by_icu", familyWith("ISO-8859-2", "\xFC", "5.5")},
      {"unknown_charset", familyWith("KLINGON", "\xFC", "5.5")},
  };
  for (const auto& [name, text] : eightBit) writeSeed(out / "import", name, bytesOf(text));
  // Uses a plain u for the umlaut, since utf16 takes ASCII only.
  const std::string plain = familyWith("UNICODE", "u", "5.5.1");
  writeSeed(out / "import", "utf16le_mark", utf16(plain, false, true));
  writeSeed(out / "import", "utf16be_mark", utf16(plain, true, true));
  writeSeed(out / "import", "utf16le", utf16(plain, false, false));
  writeSeed(out / "import", "utf16be", utf16(plain, true, false));
}

void writeSeeds(const std::vector<Database>& databases, const fs::path& out) {
  for (const Database& db : databases) {
    // The order of the parts is the layout the target splits by. All but the last carry a 16-bit
    // length, so each of those must stay below 65,536 bytes.
    writeSeed(out / "paf_records", db.name, joinInput({db.individuals, db.marriages, db.names}));
    for (const char* key : {"HARTMANN", "TREE", "P1", "NOBODY", "NAME"}) {
      // The key goes first, with a length, and the names file last, where it takes the rest of the
      // input and may be of any size.
      writeSeed(out / "name_tree", db.name + "_" + key, joinInput({bytesOf(key), db.names}));
    }
    // One seed for each of the first 12 records of 92 bytes at most, the header at offset 0
    // included; a cut-off record at the end is left out.
    for (std::size_t at = 0; at + 92 <= db.individuals.size() && at < 92 * 12; at += 92) {
      // Four date bytes, at offsets 11 to 14 of the record, and the year byte after them make a
      // seed of five bytes.
      Bytes birth(db.individuals.begin() + static_cast<long>(at) + 11,
                  db.individuals.begin() + static_cast<long>(at) + 15);
      birth.push_back(126);  // the last year shown: 2026
      writeSeed(out / "packed_date", db.name + "_" + std::to_string(at / 92), birth);
    }
    // Starts at 21 to pass over the header record, so the seeds are numbered from 1 to at most 11.
    // Of each 21-byte record just the 17 bytes of text from offset 2 are kept.
    for (std::size_t at = 21; at + 21 <= db.names.size() && at < 21 * 12; at += 21) {
      const Bytes text(db.names.begin() + static_cast<long>(at) + 2,
                       db.names.begin() + static_cast<long>(at) + 19);
      writeSeed(out / "name_pieces", db.name + "_" + std::to_string(at / 21), text);
    }
    for (const auto& [name, answers] : kAnswers) {
      // An empty index part makes the flow target write no kelbra.idx, so the program starts
      // without one; the reuse_index answers need one to be there.
      const Bytes index = name == "reuse_index" ? indexOf(7) : Bytes{};
      // The answers come last because that part has no length. The data path is not among them:
      // the flow target puts it in front itself.
      writeSeed(out / "flow", db.name + "_" + name,
                joinInput({db.individuals, db.marriages, db.names, index, bytesOf(answers)}));
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: make_fuzz_seeds DEMO-FOLDER OUTPUT-FOLDER\n";
    return 2;
  }
  const fs::path out = argv[2];
  const fs::path scratch = out / "databases";
  // The bytes of all four databases are in memory once this is done, so nothing after it needs the
  // files in scratch.
  const std::vector<Database> databases = {
      databaseIn("demo", argv[1]),
      built("complete_tree", completeTree(4), scratch),
      built("pedigree_collapse", pedigreeCollapse(6), scratch),
      built("pedigree_loop", pedigreeLoop(), scratch),
  };
  writeSeeds(databases, out);
  // The parent of samples/demo is samples, which leads to samples/gedcom. DEMO-FOLDER must come
  // without a slash at its end, as the parent of samples/demo/ is samples/demo.
  writeImportSeeds(fs::path(argv[1]).parent_path() / "gedcom", out);
  // Scratch lies inside the output folder, so it is removed to leave just the seed folders of the
  // targets there.
  fs::remove_all(scratch);
  return 0;
}
