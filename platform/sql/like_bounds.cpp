#include "platform/sql/like_bounds.h"

#include <sqlite3.h>
#include <unicode/utf8.h>

#include <optional>
#include <string>
#include <string_view>

#include "platform/sql/collation.h"
#include "platform/sql/column_scopes.h"
#include "platform/sql/text_compare.h"
#include "platform/sql/text_like.h"

namespace quillane::sql {
namespace {

using Tokens = std::vector<Token>;

// ---- the bounds ----

// The plain start of a pattern that holds printable ASCII up to its first wildcard, with an escape of
// one such character or none, as most patterns do: read byte by byte, as the general reading below
// reads it. Nothing for any other pattern.
std::optional<std::string> printableAsciiStart(std::string_view pattern, std::optional<char32_t> escape) {
  if (escape && !IsPrintableAscii(*escape)) return std::nullopt;
  std::string start;
  for (std::size_t k = 0; k < pattern.size(); ++k) {
    char c = pattern[k];
    if (!IsPrintableAscii(static_cast<unsigned char>(c))) return std::nullopt;
    if (escape && static_cast<unsigned char>(c) == *escape && k + 1 < pattern.size()) {
      c = pattern[++k];
      if (!IsPrintableAscii(static_cast<unsigned char>(c))) return std::nullopt;
    } else if (c == '%' || c == '_' || c == '[') {
      break;
    }
    start += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  }
  return start;
}

// The pattern's literal start (text_like.h) in its plain form (collation.h), character by character:
// every plain text the LIKE matches begins with it, in NOCASE's order. Nothing when the LIKE holds for
// no plain text (a character of the start has no plain form) or for no text at all (a NULL pattern or
// escape). An escape of more than one character narrows nothing: the start is then empty.
std::optional<std::string> plainStart(int argc, sqlite3_value** argv) {
  const std::optional<std::string_view> pattern = TextBytes(argv[0]);
  if (!pattern) return std::nullopt;
  const std::string_view patternText = *pattern;
  std::optional<char32_t> escape;
  if (argc > 1) {
    const std::optional<std::string_view> e = TextBytes(argv[1]);
    if (!e) return std::nullopt;
    if (e->empty()) return std::string();
    const auto length = static_cast<int32_t>(e->size());
    int32_t k = 0;
    UChar32 c;
    U8_NEXT(reinterpret_cast<const uint8_t*>(e->data()), k, length, c);
    if (k != length || c < 0) return std::string();
    escape = static_cast<char32_t>(c);
  }
  if (std::optional<std::string> ascii = printableAsciiStart(patternText, escape)) return ascii;
  const std::string start = LiteralStart(patternText, escape);
  std::string plain;
  const auto* bytes = reinterpret_cast<const uint8_t*>(start.data());
  for (int32_t k = 0, length = static_cast<int32_t>(start.size()); k < length;) {
    const int32_t from = k;
    UChar32 c;
    U8_NEXT(bytes, k, length, c);
    std::optional<std::string> one = PlainCharacter(std::string_view(start).substr(from, k - from));
    if (!one) return std::nullopt;
    plain += *one;
  }
  return plain;
}

}  // namespace

// The last argument is the least or greatest text that is not plain and that the LIKE holds.
void LikeFloorFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  ResultWidenedBound(ctx, plainStart(argc - 1, argv), argv[argc - 1], false);
}

void LikeCeilingFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  std::optional<std::string> start = plainStart(argc - 1, argv);
  if (start) {
    // The start is folded already (ASCII letters in lower case, as NOCASE compares them): its last byte
    // raised is above every text that begins with it.
    while (!start->empty() && static_cast<unsigned char>(start->back()) == 0xFF) start->pop_back();
    if (start->empty()) return ResultWidenedBound(ctx, std::nullopt, argv[argc - 1], true, true);
    start->back() = static_cast<char>(static_cast<unsigned char>(start->back()) + 1);
  }
  ResultWidenedBound(ctx, std::move(start), argv[argc - 1], true);
}

void BoundLikes(Tokens& t, ColumnCatalog& catalog) {
  for (std::size_t k = 2; k + 1 < t.size(); ++k) {
    if (!t[k].is("LIKE") || !t[k - 1].isName()) continue;
    // The column, qualified or not.
    std::size_t columnStart = k - 1;
    if (columnStart >= 2 && t[columnStart - 1].isSymbol(".") && t[columnStart - 2].isName()) columnStart -= 2;
    if (!StartsTerm(t, columnStart)) continue;
    // The pattern and escape: one value each, and nothing after them that binds tighter.
    const Token& pattern = t[k + 1];
    if (pattern.kind != TokenKind::String && pattern.kind != TokenKind::Parameter) continue;
    std::size_t end = k + 2;
    Tokens args{pattern};
    if (end < t.size() && t[end].keyword == Keyword::Escape) {
      if (end + 1 >= t.size() || (t[end + 1].kind != TokenKind::String && t[end + 1].kind != TokenKind::Parameter)) continue;
      args.push_back(Token{TokenKind::Symbol, ",", false});
      args.push_back(t[end + 1]);
      end += 2;
    }
    if (!EndsTerm(t, end)) continue;
    std::optional<std::string> table = TableOfColumn(t, k - 1, catalog);
    if (!table) continue;
    std::optional<std::string> declared = catalog.declaredType(*table, t[k - 1].text);
    if (!declared || !HasTextAffinity(*declared) || !catalog.leadsAnIndex(*table, t[k - 1].text)) continue;

    const Tokens column(t.begin() + static_cast<std::ptrdiff_t>(columnStart), t.begin() + static_cast<std::ptrdiff_t>(k));
    Tokens bounded{Token{TokenKind::Symbol, "(", t[columnStart].spaceBefore}};
    bounded.insert(bounded.end(), t.begin() + static_cast<std::ptrdiff_t>(columnStart), t.begin() + static_cast<std::ptrdiff_t>(end));
    bounded[1].spaceBefore = false;
    bounded.push_back(Token{TokenKind::Word, "AND", true, KeywordOf("AND")});
    Tokens match(t.begin() + static_cast<std::ptrdiff_t>(k - 1), t.begin() + static_cast<std::ptrdiff_t>(end));
    match.front().spaceBefore = true;
    Tokens bounds = BoundsFromIndex(column, Token{TokenKind::QuotedName, *table, true}, t[k - 1], kLikeFloorFunction,
                                    kLikeCeilingFunction, args, match);
    bounded.insert(bounded.end(), bounds.begin(), bounds.end());
    bounded.push_back(Token{TokenKind::Symbol, ")", false});
    t.erase(t.begin() + static_cast<std::ptrdiff_t>(columnStart), t.begin() + static_cast<std::ptrdiff_t>(end));
    t.insert(t.begin() + static_cast<std::ptrdiff_t>(columnStart), bounded.begin(), bounded.end());
    k = columnStart + bounded.size() - 1;
  }
}

}  // namespace quillane::sql
