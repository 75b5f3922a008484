// How the stand-in compares text with text: as the ERP's database does with its usual settings, a
// Chinese collation that ignores case and width but not accents, with trailing blanks not counted.
// One collation does it, ICU's collator at secondary strength over the texts with their trailing
// blanks taken off; it is registered on every connection the library opens and named in every
// comparison, sort and LIKE the layer sends (text_compare.h, like_bounds.h).
//
// The account set's text columns stay declared NOCASE, so the file and its indexes read the same in
// any SQLite program, which does not know this collation. A lookup keeps its index by reading a NOCASE
// range first and letting the collation decide among what it found (text_compare.h): for a text of
// plain characters (printable ASCII and the CJK ideographs, which have no case or width forms), the
// collation and NOCASE agree once trailing blanks are off, so the range over the folded form of the
// value holds every plain text the collation finds equal; the texts that are not plain are found
// through a partial index of their own (unfolded_indexes.h).
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_context;
struct sqlite3_value;

namespace quillane::sql {

// The collation's name in SQLite text.
inline constexpr const char* kTextCollation = "quillane_text";
// A second collation with the same idea of which texts are equal, for the comparisons that ask only
// that (=, <>, IN): its order is not the collation's but is cheaper to find, byte by byte for plain
// texts, which is what a scan of a table without an index spends its time on.
inline constexpr const char* kTextEqualityCollation = "quillane_text_eq";

// The text comparison itself: negative, zero or positive as a sorts before, with or after b.
int CompareText(std::string_view a, std::string_view b);
bool SameTextAs(std::string_view a, std::string_view b);
// The equality collation's: zero exactly where CompareText gives zero; otherwise an order of its own.
int CompareTextForEquality(std::string_view a, std::string_view b);
// Two characters as LIKE compares them: the same, but a blank is a character like any other.
int CompareCharacters(std::string_view a, std::string_view b);
// Whether CompareCharacters finds them the same, without the collator where both are plain: two plain
// characters are the same exactly where NOCASE finds them so.
bool SameCharacters(std::string_view a, std::string_view b);

// Registers the two collations on the connection (functions.h registers the functions below and the LIKE
// of text_like.h); an SQLite error code when that fails.
int RegisterTextCollation(sqlite3* db);

// A function argument's text as UTF-8 bytes, without the copy sqlite3_value_text makes of a text that
// does not end in a NUL; nothing for NULL. A number is read as its text.
std::optional<std::string_view> TextBytes(sqlite3_value* value);

// Whether a character is plain in the sense above. A text holds a character that is not exactly when
// it matches both GLOB patterns below; the first, a character that is not printable ASCII, is the
// cheaper to test and rules out most texts, and the partial indexes and their lookups name both.
bool IsPlainCharacter(char32_t c);
// Whether a character is printable ASCII, the plain characters NOCASE folds itself.
inline bool IsPrintableAscii(char32_t c) { return c >= 0x20 && c <= 0x7E; }
inline constexpr std::array<const char*, 2> kNotPlainGlobs = {"*[^ -~]*", "*[^ -~\u3400-\u4DBF\u4E00-\u9FFF]*"};

// The plain text the collation finds equal to the text, in NOCASE's folded form (ASCII letters in
// lower case) and without trailing blanks; nothing when no plain text is equal to it. A text holding a
// NUL character, which NOCASE and GLOB read only up to the NUL, is its own form.
std::optional<std::string> PlainForm(std::string_view text);
// The same for one character, trailing blanks kept: LIKE matches character by character.
std::optional<std::string> PlainCharacter(std::string_view character);

// quillane_text_floor(value, least) and quillane_text_ceiling(value, greatest): the NOCASE range
// [floor, ceiling) that holds every plain text equal to the value under the collation, widened to hold
// least and greatest too (NULL: nothing to add); NULL when it holds nothing.
inline constexpr const char* kTextFloorFunction = "quillane_text_floor";
inline constexpr const char* kTextCeilingFunction = "quillane_text_ceiling";
void TextFloorFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv);
void TextCeilingFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv);

// The result of such a bound function: its own bound (nothing: none), widened to hold the text of
// extreme, a value of the column (NULL: nothing to add), in NOCASE's order; ceiling says which end. A
// ceiling of aboveAll (an empty byte string, which sorts above every text) holds everything already.
void ResultWidenedBound(sqlite3_context* ctx, std::optional<std::string> bound, sqlite3_value* extreme, bool ceiling,
                        bool aboveAll = false);

}  // namespace quillane::sql
