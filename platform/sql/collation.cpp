#include "platform/sql/collation.h"

#include <sqlite3.h>
#include <unicode/ucol.h>
#include <unicode/unorm2.h>
#include <unicode/ustring.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/sql/errors.h"

namespace quillane::sql {
namespace {

// One collator for the process: it is set up once and only read after that, which ICU allows from
// any number of threads at once.
const UCollator& collator() {
  static const std::unique_ptr<UCollator, void (*)(UCollator*)> shared = [] {
    UErrorCode status = U_ZERO_ERROR;
    UCollator* opened = ucol_open("zh", &status);
    if (U_FAILURE(status)) throw ProviderError(OleDbError::Fail, std::string("The text collation cannot be set up: ") + u_errorName(status));
    // Secondary strength: letters and accents count, case and width (and the other tertiary
    // differences) do not. Normalisation makes a composed and a decomposed accent the same.
    ucol_setStrength(opened, UCOL_SECONDARY);
    ucol_setAttribute(opened, UCOL_NORMALIZATION_MODE, UCOL_ON, &status);
    if (U_FAILURE(status)) throw ProviderError(OleDbError::Fail, std::string("The text collation cannot be set up: ") + u_errorName(status));
    return std::unique_ptr<UCollator, void (*)(UCollator*)>(opened, ucol_close);
  }();
  return *shared;
}

char asciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string_view withoutTrailingBlanks(std::string_view text) {
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// Whether every character of the text is plain, as most of the account set's texts are.
bool allPlain(std::string_view text) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
  const auto length = static_cast<int32_t>(text.size());
  for (int32_t k = 0; k < length;) {
    if (IsPrintableAscii(bytes[k])) {
      ++k;
      continue;
    }
    // The ideographs are three bytes each, with a first byte of E3 to E9: decoded in place. (A three-byte
    // sequence that starts so is never overlong nor a surrogate.)
    if (bytes[k] >= 0xE3 && bytes[k] <= 0xE9 && k + 2 < length && (bytes[k + 1] & 0xC0) == 0x80 &&
        (bytes[k + 2] & 0xC0) == 0x80) {
      const char32_t c = static_cast<char32_t>(((bytes[k] & 0x0F) << 12) | ((bytes[k + 1] & 0x3F) << 6) | (bytes[k + 2] & 0x3F));
      if (!IsPlainCharacter(c)) return false;
      k += 3;
      continue;
    }
    UChar32 c;
    U8_NEXT(bytes, k, length, c);
    if (c < 0 || !IsPlainCharacter(static_cast<char32_t>(c))) return false;
  }
  return true;
}

std::string asciiLowered(std::string_view text) {
  std::string lowered(text);
  for (char& c : lowered) c = asciiLower(c);
  return lowered;
}

// ICU's comparison of the texts as they are, trailing blanks included.
int compareWhole(std::string_view a, std::string_view b) {
  UErrorCode status = U_ZERO_ERROR;
  UCollationResult r = ucol_strcollUTF8(&collator(), a.data(), static_cast<int32_t>(a.size()), b.data(),
                                        static_cast<int32_t>(b.size()), &status);
  return r == UCOL_LESS ? -1 : r == UCOL_GREATER ? 1 : 0;
}

// The text in UTF-16, as ICU's normaliser and sort keys take it; bytes that are not UTF-8 become U+FFFD.
std::u16string utf16Of(std::string_view text) {
  UErrorCode status = U_ZERO_ERROR;
  int32_t length = 0;
  u_strFromUTF8WithSub(nullptr, 0, &length, text.data(), static_cast<int32_t>(text.size()), 0xFFFD, nullptr, &status);
  std::u16string utf16(static_cast<std::size_t>(length), u'\0');
  status = U_ZERO_ERROR;
  u_strFromUTF8WithSub(utf16.data(), length, nullptr, text.data(), static_cast<int32_t>(text.size()), 0xFFFD, nullptr,
                       &status);
  return utf16;
}

// The text in Unicode's compatibility form with case folded, the form in which width and case forms
// of a character meet: "０１" becomes "01", "ДОМ" "дом". Bytes that are not UTF-8 become U+FFFD.
std::u32string compatibilityFolded(std::string_view text) {
  const std::u16string utf16 = utf16Of(text);
  const auto length = static_cast<int32_t>(utf16.size());
  UErrorCode status = U_ZERO_ERROR;
  const UNormalizer2* fold = unorm2_getNFKCCasefoldInstance(&status);
  if (U_FAILURE(status)) return {};
  std::u16string folded(utf16.size() * 3 + 16, u'\0');
  int32_t foldedLength = unorm2_normalize(fold, utf16.data(), length, folded.data(),
                                          static_cast<int32_t>(folded.size()), &status);
  if (status == U_BUFFER_OVERFLOW_ERROR) {
    folded.resize(static_cast<std::size_t>(foldedLength));
    status = U_ZERO_ERROR;
    foldedLength = unorm2_normalize(fold, utf16.data(), length, folded.data(), foldedLength, &status);
  }
  if (U_FAILURE(status)) return {};
  std::u32string points;
  for (int32_t k = 0; k < foldedLength;) {
    UChar32 c;
    U16_NEXT(folded.data(), k, foldedLength, c);
    points.push_back(static_cast<char32_t>(c));
  }
  return points;
}

void appendUtf8(std::string& out, char32_t c) {
  char bytes[4];
  int32_t length = 0;
  U8_APPEND_UNSAFE(bytes, length, static_cast<UChar32>(c));  // a code point ICU gave: valid
  out.append(bytes, static_cast<std::size_t>(length));
}

// A character the collation passes over, as it does control and format characters.
bool ignorable(char32_t c) {
  std::string text;
  appendUtf8(text, c);
  return compareWhole(text, "") == 0;
}

std::optional<std::string> plainFormOf(sqlite3_value* value) {
  std::optional<std::string_view> text = TextBytes(value);
  if (!text) return std::nullopt;
  return PlainForm(*text);
}

// The bound of a value of printable ASCII that no text that is not plain widens, as nearly every
// lookup's is: its plain form, and the "!" of a ceiling. False, with nothing done, for any other value.
bool resultPrintableAsciiBound(sqlite3_context* ctx, sqlite3_value* value, sqlite3_value* extreme, bool ceiling) {
  if (sqlite3_value_type(extreme) != SQLITE_NULL) return false;
  const bool isText = sqlite3_value_type(value) == SQLITE_TEXT;
  const std::optional<std::string_view> text = TextBytes(value);
  if (!text) return false;
  const std::string_view plain = withoutTrailingBlanks(*text);
  if (!std::all_of(plain.begin(), plain.end(), [](char c) { return IsPrintableAscii(static_cast<unsigned char>(c)); }))
    return false;
  // A floor that is the value itself, as a number's mostly is, is handed on as it stands.
  if (!ceiling && plain.size() == text->size() &&
      std::none_of(plain.begin(), plain.end(), [](char c) { return c >= 'A' && c <= 'Z'; }) && isText) {
    sqlite3_result_value(ctx, value);
    return true;
  }
  // Copied by SQLite into the result's own memory, which a statement run again mostly has room in.
  char room[256];
  std::string longer;
  char* bound = room;
  if (plain.size() + 1 > sizeof room) {
    longer.resize(plain.size() + 1);
    bound = longer.data();
  }
  std::transform(plain.begin(), plain.end(), bound, asciiLower);
  if (ceiling) bound[plain.size()] = '!';
  sqlite3_result_text64(ctx, bound, plain.size() + (ceiling ? 1 : 0), SQLITE_TRANSIENT, SQLITE_UTF8);
  return true;
}

}  // namespace

void TextFloorFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (resultPrintableAsciiBound(ctx, argv[0], argv[1], false)) return;
  ResultWidenedBound(ctx, plainFormOf(argv[0]), argv[1], false);
}

// The plain texts equal to the value are its plain form followed by blanks, and a blank sorts before
// "!": the range ends at the plain form followed by "!".
void TextCeilingFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (resultPrintableAsciiBound(ctx, argv[0], argv[1], true)) return;
  std::optional<std::string> plain = plainFormOf(argv[0]);
  if (plain) *plain += '!';
  ResultWidenedBound(ctx, std::move(plain), argv[1], true);
}

namespace {

// SQLite's NOCASE: ASCII letters compared in lower case, byte by byte up to the shorter length (and a
// NUL), then the longer text after the shorter.
int compareNocase(std::string_view a, std::string_view b) {
  const int common = sqlite3_strnicmp(a.data(), b.data(), static_cast<int>(std::min(a.size(), b.size())));
  if (common != 0) return common;
  return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

int collate(void*, int lengthA, const void* a, int lengthB, const void* b) {
  return CompareText({static_cast<const char*>(a), static_cast<std::size_t>(lengthA)},
                     {static_cast<const char*>(b), static_cast<std::size_t>(lengthB)});
}

int collateForEquality(void*, int lengthA, const void* a, int lengthB, const void* b) {
  return CompareTextForEquality({static_cast<const char*>(a), static_cast<std::size_t>(lengthA)},
                                {static_cast<const char*>(b), static_cast<std::size_t>(lengthB)});
}

// The bytes by which the equality collation orders a text: its plain form where it has one (two texts
// are equal exactly when their plain forms are); otherwise a byte no plain form begins with, then
// ICU's sort key, equal exactly where the collation finds the texts equal.
std::string equalityKey(std::string_view text) {
  if (std::optional<std::string> plain = PlainForm(text)) return *plain;
  const std::u16string utf16 = utf16Of(withoutTrailingBlanks(text));
  const auto length = static_cast<int32_t>(utf16.size());
  std::string key(1, '\xFF');
  const int32_t size = ucol_getSortKey(&collator(), utf16.data(), length, nullptr, 0);
  key.resize(1 + static_cast<std::size_t>(size));
  ucol_getSortKey(&collator(), utf16.data(), length, reinterpret_cast<uint8_t*>(key.data() + 1), size);
  return key;
}

}  // namespace

int CompareText(std::string_view a, std::string_view b) {
  a = withoutTrailingBlanks(a);
  b = withoutTrailingBlanks(b);
  // Most texts the library compares are equal byte for byte but for the case of ASCII letters, which
  // makes them equal whatever else they hold.
  if (a.size() == b.size()) {
    bool same = true;
    for (std::size_t k = 0; k < a.size() && same; ++k) same = asciiLower(a[k]) == asciiLower(b[k]);
    if (same) return 0;
  }
  return compareWhole(a, b);
}

bool SameTextAs(std::string_view a, std::string_view b) { return CompareText(a, b) == 0; }

int CompareTextForEquality(std::string_view a, std::string_view b) {
  a = withoutTrailingBlanks(a);
  b = withoutTrailingBlanks(b);
  if (allPlain(a) && allPlain(b)) {
    for (std::size_t k = 0; k < a.size() && k < b.size(); ++k) {
      const auto ca = static_cast<unsigned char>(asciiLower(a[k])), cb = static_cast<unsigned char>(asciiLower(b[k]));
      if (ca != cb) return ca < cb ? -1 : 1;
    }
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
  }
  return equalityKey(a).compare(equalityKey(b));
}

void ResultWidenedBound(sqlite3_context* ctx, std::optional<std::string> bound, sqlite3_value* extreme, bool ceiling,
                        bool aboveAll) {
  if (aboveAll) return sqlite3_result_zeroblob(ctx, 0);
  if (const unsigned char* text = sqlite3_value_text(extreme)) {
    std::string value(reinterpret_cast<const char*>(text), static_cast<std::size_t>(sqlite3_value_bytes(extreme)));
    // A ceiling is above what it holds: the greatest text followed by a byte above none.
    if (ceiling) value += '\x01';
    if (!bound || (compareNocase(value, *bound) < 0) != ceiling) bound = std::move(value);
  }
  if (!bound) return sqlite3_result_null(ctx);
  sqlite3_result_text(ctx, bound->data(), static_cast<int>(bound->size()), SQLITE_TRANSIENT);
}

int CompareCharacters(std::string_view a, std::string_view b) {
  if (a.size() == 1 && b.size() == 1 && IsPrintableAscii(a[0]) && IsPrintableAscii(b[0]) &&
      asciiLower(a[0]) == asciiLower(b[0]))
    return 0;
  return compareWhole(a, b);
}

bool SameCharacters(std::string_view a, std::string_view b) {
  if (a.size() == 1 && b.size() == 1 && IsPrintableAscii(a[0]) && IsPrintableAscii(b[0]))
    return asciiLower(a[0]) == asciiLower(b[0]);
  if (allPlain(a) && allPlain(b)) return a == b;
  return CompareCharacters(a, b) == 0;
}

std::optional<std::string_view> TextBytes(sqlite3_value* value) {
  switch (sqlite3_value_type(value)) {
    case SQLITE_NULL: return std::nullopt;
    case SQLITE_TEXT: {
      // The blob of a text is its bytes as they stand, where sqlite3_value_text would first copy a text
      // that does not end in a NUL (a bound one or a column's) to end it in one.
      const void* bytes = sqlite3_value_blob(value);
      return std::string_view(static_cast<const char*>(bytes), static_cast<std::size_t>(sqlite3_value_bytes(value)));
    }
    default: {
      const unsigned char* text = sqlite3_value_text(value);
      if (!text) return std::nullopt;
      return std::string_view(reinterpret_cast<const char*>(text), static_cast<std::size_t>(sqlite3_value_bytes(value)));
    }
  }
}

bool IsPlainCharacter(char32_t c) {
  return IsPrintableAscii(c) || (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF);
}

std::optional<std::string> PlainForm(std::string_view text) {
  text = withoutTrailingBlanks(text);
  if (allPlain(text)) return asciiLowered(text);
  // NOCASE and GLOB read a text only up to a NUL character: the range that finds a text holding one is
  // the text's own.
  if (text.find('\0') != std::string_view::npos) return asciiLowered(text);
  std::string plain;
  for (char32_t c : compatibilityFolded(text)) {
    if (IsPlainCharacter(c))
      appendUtf8(plain, c);
    else if (!ignorable(c))
      return std::nullopt;
  }
  plain = std::string(withoutTrailingBlanks(plain));
  // The fold is a guide; the collation has the last word.
  if (compareWhole(plain, text) != 0) return std::nullopt;
  return plain;
}

std::optional<std::string> PlainCharacter(std::string_view character) {
  if (character.size() == 1 && IsPrintableAscii(character[0])) return std::string(1, asciiLower(character[0]));
  std::u32string folded = compatibilityFolded(character);
  if (folded.size() != 1 || !IsPlainCharacter(folded[0])) return std::nullopt;
  std::string plain;
  appendUtf8(plain, folded[0]);
  if (compareWhole(plain, character) != 0) return std::nullopt;
  return plain;
}

int RegisterTextCollation(sqlite3* db) {
  collator();  // set up before the first statement needs it, so that a failure shows here
  int rc = sqlite3_create_collation_v2(db, kTextCollation, SQLITE_UTF8, nullptr, collate, nullptr);
  if (rc != SQLITE_OK) return rc;
  return sqlite3_create_collation_v2(db, kTextEqualityCollation, SQLITE_UTF8, nullptr, collateForEquality, nullptr);
}

}  // namespace quillane::sql
