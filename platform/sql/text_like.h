// LIKE as the ERP's database reads it, with the text collation (collation.h) deciding whether two
// characters are the same: "%" stands for any run of characters, "_" for one, "[abc]" and "[a-c]" for
// one of a set or a range (in the collation's order), "[^...]" for one outside it; a character after
// the ESCAPE character stands for itself. Trailing blanks of the text do not count, those of the
// pattern do. A "[" that no "]" closes stands for itself.
//
// The connection's like() is this function, so every LIKE the layer runs reads patterns this way; the
// index range a LIKE needs is written out by like_bounds.h.
#pragma once

#include <optional>
#include <string>
#include <string_view>

struct sqlite3_context;
struct sqlite3_value;

namespace quillane::sql {

bool LikeMatches(std::string_view text, std::string_view pattern, std::optional<char32_t> escape = std::nullopt);

// The characters every text the pattern matches starts with, up to its first wildcard or set, escapes
// taken off.
std::string LiteralStart(std::string_view pattern, std::optional<char32_t> escape);

// like(pattern, text[, escape]): NULL when any argument is; SQLite's error when the escape is not one
// character.
void TextLikeFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv);

}  // namespace quillane::sql
