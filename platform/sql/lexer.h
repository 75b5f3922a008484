// The lexer of the compatibility layer: SQL Server text as tokens, and tokens back as SQLite text.
// A number ends where its digits end, so "0ORDER" and "16AND" are a number and a word, as SQL Server
// reads them.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/automation/vbtext.h"

namespace quillane::sql {

enum class TokenKind {
  Word,        // a name or keyword, as written
  QuotedName,  // [name] or "name": the name itself
  Number,      // digits, a decimal point, an exponent
  String,      // '...' or N'...': the text itself, doubled quotes undone
  Binary,      // 0x...: the hexadecimal digits (possibly none)
  Variable,    // @name, @@name
  Symbol,      // an operator or punctuation
  Date,        // #...# of ADO criteria: the text between the signs
  Parameter,   // ?1, ?2...: a value bound to the statement (never lexed; see statement_shape.h)
};

// The words that cut a batch into statements and shape a statement (batch.h, statement_shape.h),
// recognised once by the lexer: those two look at every token of every statement the library sends.
// The statement starts come first, in one run.
enum class Keyword : std::uint8_t {
  None,
  Select, Insert, Update, Delete, If, Begin, Exec, Execute, Alter, Create, Drop, Truncate, Declare,
  End, Else, Case, Union, All, Except, Intersect, As, Values, From, Where, Having, Into, Order, Group, By,
  Escape, ObjectId, Tran, Transaction,
};

struct Token {
  TokenKind kind = TokenKind::Symbol;
  std::string text;
  bool spaceBefore = false;  // blanks, a line break or a comment stood before it
  Keyword keyword = Keyword::None;  // set by the lexer; a token made elsewhere has None
  bool forNumber = false;  // a Parameter that stands for a number literal (statement_shape.h)
  TokenKind literal = TokenKind::Parameter;  // a Parameter: the kind of the literal it stands for

  bool isStatementStart() const { return keyword >= Keyword::Select && keyword <= Keyword::Declare; }

  // A Word with that text, letter case ignored. Asked of every token by the batch parser and the
  // rewriter, so the length is compared first, where nearly every other word differs.
  bool is(std::string_view word) const {
    return kind == TokenKind::Word && text.size() == word.size() && SameText(text, word);
  }
  bool isSymbol(std::string_view symbol) const { return kind == TokenKind::Symbol && text == symbol; }
  // A name as a statement gives it: a word, or an identifier in quotes or brackets.
  bool isName() const { return kind == TokenKind::Word || kind == TokenKind::QuotedName; }
};

// Whether a number literal is exact (no exponent) with more significant digits than a double keeps:
// the digits of such a literal travel to the store function as text (column_writes.h).
bool ExactBeyondDouble(std::string_view number);
// Whether a number literal is written with an exponent ("1e2"), which makes SQL Server read it as a float
// where the same number written plainly ("100.0") is numeric.
bool HasExponent(std::string_view number);
// The value of a text of digits after an optional minus, read whole as std::from_chars reads an integer;
// false for any other text and for one beyond 64 bits.
bool IntegerOfDigits(std::string_view text, std::int64_t& value);

inline bool OneOf(const Token& t, std::initializer_list<Keyword> keywords) {
  for (Keyword k : keywords)
    if (t.keyword == k) return true;
  return false;
}

struct LexOptions {
  bool dateLiterals = false;  // '#' encloses a date (ADO criteria) instead of being part of a name
};

// The keyword a word is, as the lexer marks it; None for any other word.
Keyword KeywordOf(std::string_view word);

// Raises the provider's syntax error for an unclosed string, name or comment.
std::vector<Token> Lex(std::string_view text, LexOptions options = {});
// As Lex, and commented tells whether a comment ("--" or "/*" outside literals and names) stood in the
// text: the tokens alone do not show one.
std::vector<Token> Lex(std::string_view text, bool& commented);

// The skeleton of a text: the text with its literals (numbers, strings, binaries) cut out and its
// tokens marked apart, so that two texts of one skeleton lex alike but for the values of their literals;
// and those literals as Lex gives them. False where Lex would raise, or the text holds the bytes
// 1 or 2 that mark literals and tokens in the skeleton.
bool LexSkeleton(std::string_view text, std::string& skeleton, std::vector<Token>& literals);

// A skeleton of LexSkeleton made ready to be matched: the bytes before each literal with the marks
// between tokens taken out, the literal's kind and whether it is a number written with an exponent, and
// the bytes after the last one.
struct SkeletonPattern {
  struct Piece {
    std::string before;
    TokenKind kind;
    bool exponent;
  };
  std::string skeleton;
  std::vector<Piece> pieces;
  std::string tail;
};
SkeletonPattern PatternOf(std::string skeleton);

// A literal of a text as the statement runner binds it: its kind and its text as Lex gives it (a string's
// without its quotes and with doubled quotes undone, a binary's hexadecimal digits), viewed where it
// stands rather than copied: the library's statements carry dozens of values each.
struct LiteralView {
  TokenKind kind;
  std::string_view text;
};
inline LiteralView ViewOf(const Token& t) { return {t.kind, t.text}; }

// Which of the skeletons other texts gave LexSkeleton the text has, found without lexing it again: the
// first, in their order, whose bytes between the literals are the text's, where each literal stands
// where the skeleton has one, is of its kind and ends where the lexer would end it; patterns.size()
// for none. A skeleton is found only where LexSkeleton would give the text that skeleton; the literals
// are then appended as it gives them, viewed in the text, or in unescaped for a string whose quotes are
// doubled (so unescaped must not change while they are used). None is found (literals and unescaped
// left as they are) where it cannot tell: the text is then lexed.
std::size_t MatchSkeleton(std::string_view text, std::span<const SkeletonPattern* const> patterns,
                          std::vector<LiteralView>& literals, std::string& unescaped);
// The same for one skeleton: whether the text has it.
inline bool MatchSkeleton(std::string_view text, const SkeletonPattern& pattern, std::vector<LiteralView>& literals,
                          std::string& unescaped) {
  const SkeletonPattern* one = &pattern;
  return MatchSkeleton(text, std::span<const SkeletonPattern* const>(&one, 1), literals, unescaped) == 0;
}

// SQLite text of the tokens, with a blank wherever the source had one or two tokens would run together.
std::string Render(std::span<const Token> tokens);

// SQL Server's syntax error, near a token or (null) near the end of the batch.
[[noreturn]] void SyntaxErrorNear(const Token* near);

// The index of the ")" that closes the "(" at open; tokens.size() when none does.
std::size_t MatchingParen(std::span<const Token> tokens, std::size_t open);
// The "(" that opens the parenthesis level of position k; npos at the statement's own level.
std::size_t OpeningParen(std::span<const Token> tokens, std::size_t k);

// The tokens [b, e) cut at the commas outside parentheses.
std::vector<std::vector<Token>> SplitAtCommas(std::span<const Token> tokens, std::size_t b, std::size_t e);

// The bytes of a Binary token's hexadecimal digits; an odd count has a leading 0.
std::vector<std::uint8_t> BinaryLiteralBytes(std::string_view hexDigits);

// A text literal as SQLite reads it: between single quotes, quotes doubled; a text holding NUL
// characters becomes an expression in parentheses that gives the same text.
std::string QuoteText(std::string_view text);

}  // namespace quillane::sql
