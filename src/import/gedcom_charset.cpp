#include "import/gedcom_charset.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

#include "import/ansel.h"
#include "import/charset_chooser.h"
#include "platform/byte_scan.h"
#include "platform/cp437.h"

namespace kelbra::import {

namespace {

enum class Charset { Utf8, Utf16Le, Utf16Be, Ansel, Windows1252, Ascii };

// Windows-1252 at 0x80 to 0x9F; the rest of its upper half is Latin-1.
// clang-format off
constexpr std::array<char32_t, 32> kWindows1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};
// clang-format on

char32_t windows1252Character(unsigned char byte) {
  if (byte >= 0x80 && byte < 0xA0) return kWindows1252High[byte - 0x80];
  return byte;
}

// Most of a file is plain ASCII, passed over many bytes at a time.
using byte_scan::nextHighByte;

bool isValidUtf8(std::string_view bytes) {
  char32_t ignored = 0;
  for (std::size_t i = nextHighByte(bytes, 0); i < bytes.size(); i = nextHighByte(bytes, i)) {
    // A letter of two bytes (the accented letters of the Latin scripts) is checked
    // here: from C2 up its lead can be neither overlong nor a surrogate.
    const auto lead = static_cast<unsigned char>(bytes[i]);
    if (lead >= 0xC2 && lead <= 0xDF && i + 1 < bytes.size() &&
        (static_cast<unsigned char>(bytes[i + 1]) & 0xC0) == 0x80) {
      i += 2;
      continue;
    }
    const std::size_t length =
        utf8SequenceLength(std::string_view(bytes.data() + i, bytes.size() - i), ignored);
    if (length == 0) return false;
    i += length;
  }
  return true;
}

// Valid UTF-8 with at least one character beyond ASCII.
bool hasMultibyteUtf8(std::string_view bytes) {
  return nextHighByte(bytes, 0) < bytes.size() && isValidUtf8(bytes);
}

// UTF-8 with a byte that begins no valid sequence: that byte is read as
// Windows-1252, the usual reason for such a byte in a file that says it is UTF-8.
// Runs of ASCII are copied whole.
std::string fromInvalidUtf8(std::string_view bytes, long& invalidBytes) {
  std::string text;
  // Room for the bytes that grow: the text outgrowing the file's size would take
  // twice that again while it moves.
  text.reserve(bytes.size() + bytes.size() / 8);
  char32_t character = 0;
  for (std::size_t i = 0; i < bytes.size();) {
    const std::size_t high = nextHighByte(bytes, i);
    text.append(bytes.data() + i, high - i);
    if (high == bytes.size()) break;
    const std::size_t length = utf8SequenceLength(bytes.substr(high), character);
    if (length == 0) {
      ++invalidBytes;
      appendUtf8(text, windows1252Character(static_cast<unsigned char>(bytes[high])));
      i = high + 1;
      continue;
    }
    text.append(bytes.data() + high, length);
    i = high + length;
  }
  return text;
}

std::string fromWindows1252(std::string_view bytes) {
  std::string text;
  text.reserve(bytes.size());
  for (char c : bytes) appendUtf8(text, windows1252Character(static_cast<unsigned char>(c)));
  return text;
}

// What a character set does not allow becomes "?", counted.
void countAndMarkInvalid(const void* context, UConverterToUnicodeArgs* args, const char*,
                         int32_t length, UConverterCallbackReason reason, UErrorCode* status) {
  if (reason > UCNV_IRREGULAR) return;
  *static_cast<long*>(const_cast<void*>(context)) += length;
  *status = U_ZERO_ERROR;
  const UChar mark = u'?';
  ucnv_cbToUWriteUChars(args, &mark, 1, 0, status);
}

struct Converter {
  explicit Converter(const char* name) : handle(ucnv_open(name, &status)) {}
  ~Converter() {
    if (handle != nullptr) ucnv_close(handle);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  UErrorCode status = U_ZERO_ERROR;
  UConverter* handle;
};

// The bytes in a character set ICU knows by name (UTF-16 among them) as UTF-8;
// nothing when ICU does not know the name.
std::optional<std::string> fromIcuCharset(std::string_view bytes, const std::string& name,
                                          long& invalidBytes) {
  Converter source(name.c_str());
  Converter utf8("UTF-8");
  if (U_FAILURE(source.status) || U_FAILURE(utf8.status)) return std::nullopt;
  UErrorCode status = U_ZERO_ERROR;
  ucnv_setToUCallBack(source.handle, countAndMarkInvalid, &invalidBytes, nullptr, nullptr, &status);
  std::string text(bytes.size() + bytes.size() / 2 + 16, '\0');
  std::array<UChar, 4096> pivot{};
  UChar* pivotSource = pivot.data();
  UChar* pivotTarget = pivot.data();
  const char* from = bytes.data();
  std::size_t written = 0;
  for (bool first = true;; first = false) {
    char* target = text.data() + written;
    status = U_ZERO_ERROR;
    ucnv_convertEx(utf8.handle, source.handle, &target, text.data() + text.size(), &from,
                   bytes.data() + bytes.size(), pivot.data(), &pivotSource, &pivotTarget,
                   pivot.data() + pivot.size(), first, true, &status);
    written = static_cast<std::size_t>(target - text.data());
    if (status != U_BUFFER_OVERFLOW_ERROR) break;
    text.resize(text.size() * 2);
  }
  if (U_FAILURE(status)) return std::nullopt;
  text.resize(written);
  return text;
}

// The sets beyond the 8-bit ones, which eightBitSetNamed names and is asked first.
std::optional<Charset> knownCharset(std::string_view name) {
  const std::string key = charsetNameKey(name);
  if (key == "UTF8" || key == "UNICODE" || key == "UTF16" || key == "UCS2") return Charset::Utf8;
  if (key == "ASCII" || key == "USASCII" || key == "ANSIX341968") return Charset::Ascii;
  return std::nullopt;
}

bool startsWith(std::string_view bytes, std::string_view prefix) {
  return bytes.substr(0, prefix.size()) == prefix;
}

// UTF-16 without a byte order mark: a GEDCOM file begins with the digit 0.
std::optional<Charset> utf16WithoutMark(std::string_view bytes) {
  if (bytes.size() < 2) return std::nullopt;
  if (bytes[0] != 0 && bytes[1] == 0) return Charset::Utf16Le;
  if (bytes[0] == 0 && bytes[1] != 0) return Charset::Utf16Be;
  return std::nullopt;
}

DecodedText decodeAs(Charset charset, std::string_view bytes) {
  DecodedText decoded;
  switch (charset) {
    case Charset::Utf8:
      // Valid UTF-8, nearly every such file, is its own text.
      if (isValidUtf8(bytes)) {
        decoded.viewed = bytes;
      } else {
        decoded.utf8 = fromInvalidUtf8(bytes, decoded.invalidBytes);
      }
      decoded.charset = "UTF-8";
      break;
    case Charset::Utf16Le:
    case Charset::Utf16Be:
      decoded.charset = charset == Charset::Utf16Le ? "UTF-16LE" : "UTF-16BE";
      decoded.utf8 =
          fromIcuCharset(bytes, decoded.charset, decoded.invalidBytes).value_or(std::string());
      break;
    case Charset::Ansel:
      decoded.utf8 = anselToUtf8(bytes, decoded.invalidBytes);
      decoded.charset = "ANSEL";
      break;
    case Charset::Windows1252:
      decoded.utf8 = fromWindows1252(bytes);
      decoded.charset = "Windows-1252";
      break;
    case Charset::Ascii:
      // Bytes above 127 in a file that says ASCII: UTF-8 when they are, else the
      // Windows code page most such files were written in.
      decoded = decodeAs(isValidUtf8(bytes) ? Charset::Utf8 : Charset::Windows1252, bytes);
      decoded.charset = "ASCII";
      break;
  }
  return decoded;
}

DecodedText decodeByContent(std::string_view bytes) {
  return decodeAs(isValidUtf8(bytes) ? Charset::Utf8 : Charset::Ansel, bytes);
}

}  // namespace

namespace {

struct HeaderLine {
  std::string_view level, tag, value;
};

// Calls visit with each line of the header (the file's first record), read from
// the raw bytes, until visit returns true.
template <typename Visit>
void forEachHeaderLine(std::string_view bytes, Visit visit) {
  constexpr std::string_view kBlanks = " \t";
  bool first = true;
  for (std::size_t start = 0; start < bytes.size();) {
    std::size_t end = start;
    while (end < bytes.size() && bytes[end] != '\r' && bytes[end] != '\n') ++end;
    std::string_view line = bytes.substr(start, end - start);
    start = end + 1;
    const std::size_t from = line.find_first_not_of(kBlanks);
    if (from == std::string_view::npos) continue;
    line.remove_prefix(from);
    HeaderLine header;
    header.level = line.substr(0, line.find_first_not_of("0123456789"));
    if (!first && header.level == "0") return;  // the header has ended
    first = false;
    line.remove_prefix(header.level.size());
    line.remove_prefix(std::min(line.size(), line.find_first_not_of(kBlanks)));
    header.tag = line.substr(0, line.find_first_of(kBlanks));
    line.remove_prefix(header.tag.size());
    line.remove_prefix(std::min(line.size(), line.find_first_not_of(kBlanks)));
    header.value = line.substr(0, line.find_last_not_of(kBlanks) + 1);
    if (visit(header)) return;
  }
}

// GEDCOM 7 is UTF-8 always: its header says so with GEDC.VERS 7.x.
bool isGedcom7(std::string_view bytes) {
  bool underGedc = false, seven = false;
  forEachHeaderLine(bytes, [&](const HeaderLine& line) {
    if (line.level == "1") underGedc = line.tag == "GEDC";
    seven = underGedc && line.level == "2" && line.tag == "VERS" && line.value.starts_with('7');
    return seven;
  });
  return seven;
}

}  // namespace

std::string headerCharset(std::string_view bytes) {
  std::string charset;
  forEachHeaderLine(bytes, [&](const HeaderLine& line) {
    if (line.tag != "CHAR") return false;
    charset = line.value;
    return true;
  });
  return charset;
}

namespace {

// The bytes read in another set than the header names, and the summary told why.
DecodedText decodedDespiteHeader(Charset charset, std::string_view bytes,
                                 const std::string& declared, std::string_view why) {
  DecodedText decoded = decodeAs(charset, bytes);
  decoded.charset += " (the header's CHAR " + declared + std::string(why) + ")";
  return decoded;
}

DecodedText decodeAsDeclared(Charset declaredSet, std::string_view bytes,
                             const std::string& declared) {
  // A file that says ASCII yet holds UTF-8 beyond it was written in UTF-8 by a
  // program that left the old CHAR in place.
  if (declaredSet != Charset::Utf8 && hasMultibyteUtf8(bytes)) {
    return decodedDespiteHeader(Charset::Utf8, bytes, declared, " does not fit the bytes");
  }
  return decodeAs(declaredSet, bytes);
}

DecodedText fromChosen(ChosenText chosen) {
  return DecodedText{std::move(chosen.utf8), std::move(chosen.charset), chosen.invalidBytes, {}};
}

// An 8-bit set named by the header: kept while the text reads as letters in it,
// else the set it reads best in.
DecodedText decodeEightBit(EightBitSet declaredSet, std::string_view bytes,
                           const std::string& declared) {
  if (hasMultibyteUtf8(bytes)) {
    return decodedDespiteHeader(Charset::Utf8, bytes, declared, " does not fit the bytes");
  }
  // ANSEL read as Windows-1252 was told apart before any other set was tried.
  if (declaredSet == EightBitSet::Ansel && looksLikeWindows1252(bytes)) {
    return decodedDespiteHeader(Charset::Windows1252, bytes, declared, " does not fit the bytes");
  }
  return fromChosen(decodeChoosingSet(bytes, declaredSet, declared));
}

}  // namespace

namespace {

DecodedText decodedAsAsked(DecodedText decoded, AsWritten asWritten) {
  if (asWritten == AsWritten::Copied && decoded.viewed.data() != nullptr) {
    decoded.utf8 = decoded.viewed;
    decoded.viewed = {};
  }
  return decoded;
}

DecodedText decodeFound(std::string_view bytes) {
  if (startsWith(bytes, "\xEF\xBB\xBF")) return decodeAs(Charset::Utf8, bytes.substr(3));
  if (startsWith(bytes, "\xFF\xFE")) return decodeAs(Charset::Utf16Le, bytes.substr(2));
  if (startsWith(bytes, "\xFE\xFF")) return decodeAs(Charset::Utf16Be, bytes.substr(2));
  if (const auto utf16 = utf16WithoutMark(bytes)) return decodeAs(*utf16, bytes);
  const std::string declared = headerCharset(bytes);
  if (declared.empty()) {
    return isGedcom7(bytes) ? decodeAs(Charset::Utf8, bytes) : decodeByContent(bytes);
  }
  if (const auto eightBit = eightBitSetNamed(declared)) {
    return decodeEightBit(*eightBit, bytes, declared);
  }
  if (const auto known = knownCharset(declared)) return decodeAsDeclared(*known, bytes, declared);
  long invalidBytes = 0;
  if (auto text = fromIcuCharset(bytes, declared, invalidBytes)) {
    return DecodedText{std::move(*text), declared, invalidBytes, {}};
  }
  return decodedDespiteHeader(isValidUtf8(bytes) ? Charset::Utf8 : Charset::Ansel, bytes, declared,
                              " is not known");
}

std::optional<DecodedText> decodeNamed(std::string_view bytes, std::string_view charset) {
  const std::string name(charset);
  const std::string given = " (as --charset " + name + " said)";
  std::optional<DecodedText> decoded;
  if (const auto eightBit = eightBitSetNamed(name)) {
    decoded = fromChosen(decodeAs(*eightBit, bytes));
  } else if (knownCharset(name) == Charset::Utf8) {
    decoded = decodeAs(Charset::Utf8, startsWith(bytes, "\xEF\xBB\xBF") ? bytes.substr(3) : bytes);
  } else if (knownCharset(name) == Charset::Ascii) {
    decoded = decodeAs(Charset::Ascii, bytes);
  } else {
    long invalidBytes = 0;
    if (auto text = fromIcuCharset(bytes, name, invalidBytes)) {
      decoded = DecodedText{std::move(*text), name, invalidBytes, {}};
    }
  }
  if (decoded) decoded->charset += given;
  return decoded;
}

}  // namespace

DecodedText decodeGedcom(std::string_view bytes, AsWritten asWritten) {
  return decodedAsAsked(decodeFound(bytes), asWritten);
}

std::optional<DecodedText> decodeGedcomAs(std::string_view bytes, std::string_view charset,
                                          AsWritten asWritten) {
  std::optional<DecodedText> decoded = decodeNamed(bytes, charset);
  if (decoded) decoded = decodedAsAsked(std::move(*decoded), asWritten);
  return decoded;
}

}  // namespace kelbra::import
