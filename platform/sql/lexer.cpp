#include "platform/sql/lexer.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <iterator>

#include "platform/automation/vbtext.h"
#include "platform/sql/errors.h"

namespace quillane::sql {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isHexDigit(char c) { return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

// What a byte may be in a name, by table: the lexer asks it of every byte of the library's statements.
enum NameByte : std::uint8_t { kNot = 0, kStart = 1, kInside = 2, kHash = 4 };
constexpr std::array<std::uint8_t, 256> kNameBytes = [] {
  std::array<std::uint8_t, 256> t{};
  for (int c = 0; c < 256; ++c) {
    // Bytes of UTF-8 sequences count as letters, so that Chinese names lex as names.
    bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c >= 0x80;
    if (letter) t[c] = kStart | kInside;
    if ((c >= '0' && c <= '9') || c == '$' || c == '@') t[c] = kInside;
    if (c == '#') t[c] = kHash;
  }
  return t;
}();
bool isNameStart(char c, bool hashIsName) {
  std::uint8_t kind = kNameBytes[static_cast<unsigned char>(c)];
  return (kind & kStart) || (hashIsName && (kind & kHash));
}
bool isNameChar(char c, bool hashIsName) {
  std::uint8_t kind = kNameBytes[static_cast<unsigned char>(c)];
  return (kind & (kStart | kInside)) || (hashIsName && (kind & kHash));
}

// Whether a byte would run on into a literal that follows it: a name's, or a point.
bool runsOn(char c) { return isNameChar(c, true) || c == '.'; }

// Where a binary literal begins (0x, 0X) and a number does (a digit, or a point before one).
bool binaryAt(const char* p, const char* end) { return p[0] == '0' && p + 1 < end && (p[1] == 'x' || p[1] == 'X'); }
bool numberAt(const char* p, const char* end) { return isDigit(*p) || (*p == '.' && p + 1 < end && isDigit(p[1])); }

// Where the hexadecimal digits from p end.
const char* hexEnd(const char* p, const char* end) {
  while (p < end && isHexDigit(*p)) ++p;
  return p;
}

// Where a number from p ends: digits, one decimal point, and an exponent only when digits follow the
// "E" ("0ELSE" is 0 and ELSE); exponent is set when it has one.
inline const char* numberEnd(const char* p, const char* end, bool& exponent) {
  while (p < end && isDigit(*p)) ++p;
  if (p < end && *p == '.') {
    ++p;
    while (p < end && isDigit(*p)) ++p;
  }
  if (p < end && (*p == 'e' || *p == 'E')) {
    const char* k = p + 1;
    if (k < end && (*k == '+' || *k == '-')) ++k;
    if (k < end && isDigit(*k)) {
      p = k;
      while (p < end && isDigit(*p)) ++p;
      exponent = true;
    }
  }
  return p;
}

// The keywords by length, so that a word is compared with the few of its own length only.
Keyword keywordOf(std::string_view word) {
  struct Entry {
    std::string_view text;
    Keyword keyword;
  };
  static constexpr Entry kKeywords[] = {
      {"IF", Keyword::If},         {"AS", Keyword::As},           {"BY", Keyword::By},
      {"END", Keyword::End},       {"ALL", Keyword::All},         {"EXEC", Keyword::Exec},
      {"DROP", Keyword::Drop},     {"ELSE", Keyword::Else},       {"CASE", Keyword::Case},
      {"FROM", Keyword::From},     {"INTO", Keyword::Into},       {"TRAN", Keyword::Tran},
      {"BEGIN", Keyword::Begin},   {"ALTER", Keyword::Alter},     {"UNION", Keyword::Union},
      {"WHERE", Keyword::Where},   {"ORDER", Keyword::Order},     {"GROUP", Keyword::Group},
      {"SELECT", Keyword::Select}, {"INSERT", Keyword::Insert},   {"UPDATE", Keyword::Update},
      {"DELETE", Keyword::Delete}, {"CREATE", Keyword::Create},   {"EXCEPT", Keyword::Except},
      {"VALUES", Keyword::Values}, {"HAVING", Keyword::Having},   {"ESCAPE", Keyword::Escape},
      {"EXECUTE", Keyword::Execute}, {"DECLARE", Keyword::Declare}, {"TRUNCATE", Keyword::Truncate},
      {"INTERSECT", Keyword::Intersect}, {"OBJECT_ID", Keyword::ObjectId}, {"TRANSACTION", Keyword::Transaction},
  };
  constexpr std::size_t kLongest = 11;
  // Where the keywords of each length begin in the table, and where they end (the next length's begin).
  static const std::array<std::size_t, kLongest + 2> kFirstOfLength = [] {
    std::array<std::size_t, kLongest + 2> first{};
    for (std::size_t length = 0, k = 0; length <= kLongest + 1; ++length) {
      while (k < std::size(kKeywords) && kKeywords[k].text.size() < length) ++k;
      first[length] = k;
    }
    return first;
  }();
  if (word.size() > kLongest) return Keyword::None;
  // The first letter, in upper case, sorts out nearly every candidate before the whole word is compared.
  const char first = static_cast<char>(word[0] & ~0x20);
  for (std::size_t k = kFirstOfLength[word.size()]; k < kFirstOfLength[word.size() + 1]; ++k)
    if (kKeywords[k].text[0] == first && SameText(kKeywords[k].text, word)) return kKeywords[k].keyword;
  return Keyword::None;
}

// The marks of a skeleton must not stand in a text given one.
bool hasMarks(std::string_view text) {
  return std::memchr(text.data(), '\x01', text.size()) || std::memchr(text.data(), '\x02', text.size());
}

[[noreturn]] void unclosed(std::string_view what, std::string_view rest) {
  throw ProviderError(OleDbError::ErrorsInCommand,
                      "Unclosed " + std::string(what) + " after the character string '" + std::string(rest) + "'.");
}

class Lexer {
 public:
  Lexer(std::string_view text, LexOptions options) : s_(text), options_(options) {}

  std::vector<Token> run() {
    std::vector<Token> tokens;
    tokens.reserve(s_.size() / 4);
    while (true) {
      bool space = skipBlanksAndComments();
      if (i_ >= s_.size()) break;
      Token t = next();
      t.spaceBefore = space;
      tokens.push_back(std::move(t));
    }
    return tokens;
  }

  bool sawComment() const { return sawComment_; }

  // The text with each literal cut out (its kind left in its place) and every other token closed by a
  // separator, blanks and comments as written; the literals as run() gives them. A token adds at most
  // three marks to the bytes it spans, so the key is written through a cursor into room made once.
  void skeleton(std::string& key, std::vector<Token>& literals) {
    const std::size_t base = key.size();
    key.resize(base + 4 * s_.size());
    char* out = key.data() + base;
    std::size_t last = 0;
    auto copyTo = [&](std::size_t end) {
      std::memcpy(out, s_.data() + last, end - last);
      out += end - last;
    };
    while (true) {
      skipBlanksAndComments();
      if (i_ >= s_.size()) break;
      const std::size_t start = i_;
      const TokenKind kind = advance();
      if (kind == TokenKind::Number || kind == TokenKind::String || kind == TokenKind::Binary) {  // IsLiteral
        copyTo(start);
        *out++ = '\x01';
        *out++ = static_cast<char>('A' + static_cast<int>(kind));
        literals.push_back(tokenOf(kind, start));
        if (kind == TokenKind::Number && HasExponent(literals.back().text)) *out++ = 'e';  // as ShapeOf tells them apart
      } else {
        copyTo(i_);
        *out++ = '\x02';
      }
      last = i_;
    }
    copyTo(s_.size());
    key.resize(static_cast<std::size_t>(out - key.data()));
  }

  // The text against a skeleton of another text: the bytes before each literal compared whole, each
  // literal scanned as the lexer scans one. The lexer starts every token afresh, so equal bytes lex
  // alike; what could differ is only where a literal meets the token before it (a digit or an N after a
  // name would run on into it): that is left to the lexer. The skeleton's marks can stand only inside a
  // string: every other byte of a text that matches is one of the skeleton's, which came from a text
  // without them. Walked by pointer: every literal of every statement the library sends again passes here.
  bool matches(const SkeletonPattern& pattern, std::vector<LiteralView>& literals, std::string& unescaped) {
    const char* const text = s_.data();
    const char* const limit = text + s_.size();
    // The bytes after the last literal first: they tell most other statements apart at once. The
    // literals and the bytes between them must then end exactly where those bytes begin.
    const std::string& tail = pattern.tail;
    if (s_.size() < tail.size() || std::memcmp(limit - tail.size(), tail.data(), tail.size()) != 0) return false;
    const char* const end = limit - tail.size();
    const char* p = text;
    for (const SkeletonPattern::Piece& piece : pattern.pieces) {
      const std::size_t before = piece.before.size();
      if (static_cast<std::size_t>(end - p) < before || std::memcmp(p, piece.before.data(), before) != 0) return false;
      p += before;
      if (p >= end || (p > text && runsOn(p[-1]) && runsOn(*p))) return false;
      LiteralView literal{piece.kind, {}};
      const char* start = p;
      switch (piece.kind) {
        case TokenKind::String:
          if (!stringAt(p, literal.text, unescaped)) return false;
          break;
        case TokenKind::Binary:
          if (!binaryAt(p, limit)) return false;
          p = hexEnd(p + 2, limit);
          literal.text = std::string_view(start + 2, static_cast<std::size_t>(p - start - 2));
          break;
        case TokenKind::Number: {
          bool exponent = false;
          if (binaryAt(p, limit) || !numberAt(p, limit)) return false;
          p = numberEnd(p, limit, exponent);
          if (exponent != piece.exponent) return false;
          literal.text = std::string_view(start, static_cast<std::size_t>(p - start));
          break;
        }
        default: return false;
      }
      if (p > end) return false;
      literals.push_back(literal);
    }
    return p == end;
  }

 private:
  // A string literal at p ('...' or N'...'), moved over: its text viewed between the quotes, or, where
  // it holds a doubled quote, undone into unescaped. False where no string stands here; raises where it
  // is not closed, as the lexer does.
  bool stringAt(const char*& p, std::string_view& text, std::string& unescaped) {
    const char* const limit = s_.data() + s_.size();
    if ((*p == 'N' || *p == 'n') && p + 1 < limit && p[1] == '\'') ++p;
    if (*p != '\'') return false;
    const auto* close = static_cast<const char*>(std::memchr(p + 1, '\'', static_cast<std::size_t>(limit - p - 1)));
    if (close && (close + 1 == limit || close[1] != '\'')) {
      text = std::string_view(p + 1, static_cast<std::size_t>(close - p - 1));
      p = close + 1;
      return !hasMarks(text);
    }
    i_ = static_cast<std::size_t>(p - s_.data());
    quoted(TokenKind::String, '\'', "quotation mark");
    p = s_.data() + i_;
    // Views of unescaped stay valid only while it does not grow beyond its room: the first undone
    // string makes room for every string of the text, any later one that finds none is left to the lexer.
    if (unescaped.empty()) unescaped.reserve(s_.size());
    if (unescaped.capacity() - unescaped.size() < quoted_.size()) return false;
    if (hasMarks(quoted_)) return false;
    const std::size_t at = unescaped.size();
    unescaped += quoted_;
    text = std::string_view(unescaped).substr(at);
    return true;
  }

  bool skipBlanksAndComments() {
    bool skipped = false;
    while (i_ < s_.size()) {
      if (isBlank(s_[i_])) {
        ++i_;
      } else if (startsHere("--")) {
        while (i_ < s_.size() && s_[i_] != '\n') ++i_;
        sawComment_ = true;
      } else if (startsHere("/*")) {
        skipBlockComment();
        sawComment_ = true;
      } else {
        break;
      }
      skipped = true;
    }
    return skipped;
  }

  bool startsHere(const char (&two)[3]) const {
    return i_ + 1 < s_.size() && s_[i_] == two[0] && s_[i_ + 1] == two[1];
  }

  // SQL Server's block comments nest.
  void skipBlockComment() {
    std::size_t start = i_;
    int depth = 0;
    while (i_ < s_.size()) {
      if (startsHere("/*")) {
        ++depth;
        i_ += 2;
      } else if (startsHere("*/")) {
        i_ += 2;
        if (--depth == 0) return;
      } else {
        ++i_;
      }
    }
    unclosed("comment", s_.substr(start));
  }

  Token next() {
    const std::size_t start = i_;
    return tokenOf(advance(), start);
  }

  // The token of the kind that advance() moved over from start.
  Token tokenOf(TokenKind kind, std::size_t start) {
    switch (kind) {
      case TokenKind::String:
      case TokenKind::QuotedName:
      case TokenKind::Date: return Token{kind, std::move(quoted_)};
      case TokenKind::Binary: return Token{kind, std::string(s_.substr(start + 2, i_ - start - 2))};
      case TokenKind::Word: {
        Token word{kind, std::string(s_.substr(start, i_ - start))};
        word.keyword = keywordOf(word.text);
        return word;
      }
      default: return Token{kind, std::string(s_.substr(start, i_ - start))};
    }
  }

  // Moves over the next token and tells its kind; a quoted one leaves its text, quotes undone, in quoted_.
  TokenKind advance() {
    char c = s_[i_];
    if ((c == 'N' || c == 'n') && i_ + 1 < s_.size() && s_[i_ + 1] == '\'') {
      ++i_;
      return quoted(TokenKind::String, '\'', "quotation mark");
    }
    if (c == '\'') return quoted(TokenKind::String, '\'', "quotation mark");
    if (c == '[') return quoted(TokenKind::QuotedName, ']', "bracket");
    if (c == '"') return quoted(TokenKind::QuotedName, '"', "quotation mark");
    if (options_.dateLiterals && c == '#') return quoted(TokenKind::Date, '#', "date");
    const char* const here = s_.data() + i_;
    const char* const end = s_.data() + s_.size();
    if (binaryAt(here, end)) {
      i_ = static_cast<std::size_t>(hexEnd(here + 2, end) - s_.data());
      return TokenKind::Binary;
    }
    if (numberAt(here, end)) {
      bool exponent = false;
      i_ = static_cast<std::size_t>(numberEnd(here, end, exponent) - s_.data());
      return TokenKind::Number;
    }
    if (c == '@') {
      while (i_ < s_.size() && s_[i_] == '@') ++i_;
      while (i_ < s_.size() && isNameChar(s_[i_], true)) ++i_;
      return TokenKind::Variable;
    }
    if (isNameStart(c, !options_.dateLiterals)) {
      while (i_ < s_.size() && isNameChar(s_[i_], !options_.dateLiterals)) ++i_;
      return TokenKind::Word;
    }
    return symbol();
  }

  // A quoted string or name; the closing character written twice stands for itself.
  TokenKind quoted(TokenKind kind, char close, std::string_view what) {
    std::size_t start = i_;
    ++i_;
    quoted_.clear();
    while (true) {
      std::size_t end = s_.find(close, i_);
      if (end == std::string_view::npos) unclosed(what, s_.substr(start + 1));
      quoted_.append(s_.substr(i_, end - i_));
      i_ = end + 1;
      if (i_ < s_.size() && s_[i_] == close) {
        quoted_ += close;
        ++i_;
        continue;
      }
      return kind;
    }
  }

  TokenKind symbol() {
    static constexpr std::string_view kTwoCharacter[] = {"<>", "<=", ">=", "!=", "!<", "!>", "||"};
    const char c = s_[i_];
    if (c == '<' || c == '>' || c == '!' || c == '|') {
      for (std::string_view op : kTwoCharacter)
        if (s_.substr(i_, 2) == op) {
          i_ += 2;
          return TokenKind::Symbol;
        }
    }
    ++i_;
    return TokenKind::Symbol;
  }

  std::string_view s_;
  LexOptions options_;
  std::size_t i_ = 0;
  std::string quoted_;
  bool sawComment_ = false;
};

bool runsTogether(TokenKind k) { return k != TokenKind::Symbol; }

std::string renderToken(const Token& t) {
  switch (t.kind) {
    case TokenKind::QuotedName:
      return t.text.find(']') == std::string::npos ? "[" + t.text + "]" : "\"" + Replace(t.text, "\"", "\"\"") + "\"";
    case TokenKind::String:
    case TokenKind::Date: return QuoteText(t.text);
    case TokenKind::Binary: return "X'" + std::string(t.text.size() % 2 ? "0" : "") + t.text + "'";
    case TokenKind::Word:
    case TokenKind::Number:
    case TokenKind::Variable:
    case TokenKind::Parameter:
    case TokenKind::Symbol: break;
  }
  return t.text;
}

}  // namespace

// By hand: find_first_of looks each byte up in the set with a call of its own, and every number the
// statement runner binds passes here.
bool HasExponent(std::string_view number) {
  for (char c : number)
    if (c == 'e' || c == 'E') return true;
  return false;
}

bool IntegerOfDigits(std::string_view text, std::int64_t& value) {
  const bool negative = !text.empty() && text[0] == '-';
  const std::size_t digits = text.size() - (negative ? 1 : 0);
  // Eighteen digits cannot overflow: they are read in one plain loop, as every number the statement
  // runner binds is; longer texts take from_chars's checks.
  if (digits == 0 || digits > 18) {
    const char* end = text.data() + text.size();
    auto [stop, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && stop == end;
  }
  std::int64_t read = 0;
  for (std::size_t k = negative ? 1 : 0; k < text.size(); ++k) {
    const unsigned digit = static_cast<unsigned char>(text[k]) - unsigned{'0'};
    if (digit > 9) return false;
    read = read * 10 + digit;
  }
  value = negative ? -read : read;
  return true;
}

bool ExactBeyondDouble(std::string_view number) {
  if (HasExponent(number)) return false;
  int digits = 0;
  for (char c : number)
    if (c >= '0' && c <= '9' && (digits > 0 || c != '0')) ++digits;
  return digits > 15;
}

std::vector<Token> Lex(std::string_view text, LexOptions options) { return Lexer(text, options).run(); }

std::vector<Token> Lex(std::string_view text, bool& commented) {
  Lexer lexer(text, {});
  std::vector<Token> tokens = lexer.run();
  commented = lexer.sawComment();
  return tokens;
}

bool LexSkeleton(std::string_view text, std::string& skeleton, std::vector<Token>& literals) {
  if (hasMarks(text)) return false;
  try {
    Lexer(text, {}).skeleton(skeleton, literals);
    return true;
  } catch (const AutomationError&) {
    return false;
  }
}

SkeletonPattern PatternOf(std::string skeleton) {
  SkeletonPattern pattern;
  std::string* bytes = &pattern.tail;
  for (std::size_t k = 0; k < skeleton.size(); ++k) {
    if (skeleton[k] == '\x02') continue;
    if (skeleton[k] != '\x01' || k + 1 >= skeleton.size()) {
      *bytes += skeleton[k];
      continue;
    }
    const auto kind = static_cast<TokenKind>(skeleton[k + 1] - 'A');
    k += 1;
    // An e right after a number's mark is taken for its exponent: where it is the first letter of the
    // word after the number ("0else"), a text matches only with a number that has one, as it lexes.
    const bool exponent = kind == TokenKind::Number && k + 1 < skeleton.size() && skeleton[k + 1] == 'e';
    if (exponent) k += 1;
    pattern.pieces.push_back({std::move(pattern.tail), kind, exponent});
    pattern.tail.clear();
  }
  pattern.skeleton = std::move(skeleton);
  return pattern;
}

std::size_t MatchSkeleton(std::string_view text, std::span<const SkeletonPattern* const> patterns,
                          std::vector<LiteralView>& literals, std::string& unescaped) {
  const std::size_t before = literals.size(), undone = unescaped.size();
  for (std::size_t k = 0; k < patterns.size(); ++k) {
    bool same = false;
    try {
      same = Lexer(text, {}).matches(*patterns[k], literals, unescaped);
    } catch (const AutomationError&) {
      // an unclosed literal: the lexer says so
    }
    if (same) return k;
    literals.resize(before);
    unescaped.resize(undone);
  }
  return patterns.size();
}

void SyntaxErrorNear(const Token* near) {
  throw ProviderError(OleDbError::ErrorsInCommand,
                      "Incorrect syntax near " + (near ? "'" + near->text + "'" : std::string("the end of the batch")) + ".");
}

std::size_t OpeningParen(std::span<const Token> t, std::size_t k) {
  int depth = 0;
  for (std::size_t j = k; j-- > 0;) {
    if (t[j].isSymbol(")")) {
      ++depth;
    } else if (t[j].isSymbol("(")) {
      if (depth == 0) return j;
      --depth;
    }
  }
  return std::string::npos;
}

std::size_t MatchingParen(std::span<const Token> tokens, std::size_t open) {
  int depth = 0;
  for (std::size_t k = open; k < tokens.size(); ++k) {
    if (tokens[k].isSymbol("(")) ++depth;
    else if (tokens[k].isSymbol(")") && --depth == 0) return k;
  }
  return tokens.size();
}

std::vector<std::vector<Token>> SplitAtCommas(std::span<const Token> tokens, std::size_t b, std::size_t e) {
  std::vector<std::vector<Token>> parts(1);
  int depth = 0;
  for (std::size_t k = b; k < e; ++k) {
    if (tokens[k].isSymbol("(")) ++depth;
    else if (tokens[k].isSymbol(")")) --depth;
    if (depth == 0 && tokens[k].isSymbol(",")) parts.emplace_back();
    else parts.back().push_back(tokens[k]);
  }
  return parts;
}

std::vector<std::uint8_t> BinaryLiteralBytes(std::string_view hexDigits) {
  auto digit = [](char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; };
  std::vector<std::uint8_t> bytes;
  std::size_t k = 0;
  if (hexDigits.size() % 2) bytes.push_back(static_cast<std::uint8_t>(digit(hexDigits[k++])));
  for (; k + 1 < hexDigits.size(); k += 2)
    bytes.push_back(static_cast<std::uint8_t>(digit(hexDigits[k]) * 16 + digit(hexDigits[k + 1])));
  return bytes;
}

// SQLite reads statement text only up to a NUL, so a literal holding one is written as a join of its
// pieces and char(0): without that the statement fails with "unrecognized token".
std::string QuoteText(std::string_view text) {
  if (text.find('\0') == std::string_view::npos) return "'" + Replace(text, "'", "''") + "'";
  std::string joined = "(";
  for (std::size_t start = 0;;) {
    std::size_t nul = text.find('\0', start);
    joined += QuoteText(text.substr(start, nul - start));
    if (nul == std::string_view::npos) return joined + ")";
    joined += " || char(0) || ";
    start = nul + 1;
  }
}

std::string Render(std::span<const Token> tokens) {
  std::string out;
  for (std::size_t k = 0; k < tokens.size(); ++k) {
    if (k > 0 && (tokens[k].spaceBefore || (runsTogether(tokens[k - 1].kind) && runsTogether(tokens[k].kind))))
      out += ' ';
    out += renderToken(tokens[k]);
  }
  return out;
}

Keyword KeywordOf(std::string_view word) { return keywordOf(word); }

}  // namespace quillane::sql
