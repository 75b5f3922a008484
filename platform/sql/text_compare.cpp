#include "platform/sql/text_compare.h"

#include <map>
#include <optional>
#include <string>

#include "platform/sql/collation.h"
#include "platform/sql/column_scopes.h"

namespace quillane::sql {
namespace {

using Tokens = std::vector<Token>;

Token symbol(const char* text, bool spaceBefore = true) { return Token{TokenKind::Symbol, text, spaceBefore}; }
// A word as the lexer gives it, so that the passes after this one know its keyword.
Token word(const char* text) { return Token{TokenKind::Word, text, true, KeywordOf(text)}; }

bool isComparison(const Token& t) {
  if (t.kind != TokenKind::Symbol) return false;
  for (std::string_view op : {"=", "<>", "!=", "<", ">", "<=", ">=", "!<", "!>"})
    if (t.text == op) return true;
  return false;
}

// The collation a comparison needs: the cheaper one where it asks only whether texts are equal.
const char* collationFor(const Token& op) {
  return op.isSymbol("=") || op.isSymbol("<>") || op.isSymbol("!=") || op.is("IN") ? kTextEqualityCollation
                                                                                   : kTextCollation;
}

// Words that end or join expressions rather than name a column.
bool isColumnName(const Token& t) {
  if (t.kind == TokenKind::QuotedName) return true;
  if (t.kind != TokenKind::Word || t.keyword != Keyword::None) return false;
  for (std::string_view w : {"NULL", "AND", "OR", "NOT", "IN", "IS", "LIKE", "BETWEEN", "EXISTS", "WHEN", "THEN",
                             "ON"})
    if (t.is(w)) return false;
  return true;
}

bool isOperator(const Token& t) {
  if (t.kind != TokenKind::Symbol) return false;
  for (std::string_view op : {"+", "-", "*", "/", "%", "||", "&", "|", "^", "~", "."})
    if (t.text == op) return true;
  return false;
}

// The start of the column that ends at position last when the tokens there are a column alone, not
// part of a larger operand: "name" or "qualifier . name".
std::optional<std::size_t> bareColumnEndingAt(const Tokens& t, std::size_t last) {
  if (!isColumnName(t[last])) return std::nullopt;
  std::size_t start = last;
  if (last >= 2 && t[last - 1].isSymbol(".") && t[last - 2].isName()) start = last - 2;
  if (start > 0 && (isOperator(t[start - 1]) || t[start - 1].is("COLLATE"))) return std::nullopt;
  if (start + 1 < t.size() && t[start + 1].isSymbol("(")) return std::nullopt;  // a function
  return start;
}

std::optional<std::size_t> bareColumnStartingAt(const Tokens& t, std::size_t first) {
  if (first >= t.size() || !t[first].isName()) return std::nullopt;
  std::size_t last = first;
  if (first + 2 < t.size() && t[first + 1].isSymbol(".") && t[first + 2].isName()) last = first + 2;
  if (last + 1 < t.size() && (isOperator(t[last + 1]) || t[last + 1].isSymbol("(") || t[last + 1].is("COLLATE")))
    return std::nullopt;
  if (!bareColumnEndingAt(t, last)) return std::nullopt;
  return last;
}

class Collator {
 public:
  Collator(Tokens& t, ColumnCatalog& catalog) : t_(t), catalog_(catalog) {}

  void run() {
    int depth = 0;
    std::optional<int> setList;  // the depth of an UPDATE's SET list while in it
    for (std::size_t k = 0; k < t_.size(); ++k) {
      const Token& tok = t_[k];
      if (tok.isSymbol("(")) ++depth;
      if (tok.isSymbol(")")) --depth;
      if (tok.is("SET") && !t_.empty() && t_[0].keyword == Keyword::Update && depth == 0) setList = depth;
      if (setList && depth == *setList && OneOf(tok, {Keyword::Where, Keyword::From})) setList.reset();
      if (isComparison(tok)) {
        if (setList && depth == *setList && tok.isSymbol("=")) continue;
        k = comparison(k, k);
      } else if (tok.is("IN") || tok.is("BETWEEN")) {
        k = comparison(k, k > 0 && t_[k - 1].is("NOT") ? k - 1 : k);
      } else if (tok.keyword == Keyword::Case && k + 1 < t_.size() && !t_[k + 1].is("WHEN")) {
        caseBase(k);
      }
    }
  }

 private:
  // Whether the column ending at last is known not to hold text.
  bool knownNotText(std::size_t last) {
    std::optional<std::string> table = TableOfColumn(t_, last, catalog_);
    if (!table) return false;
    std::optional<std::string> declared = catalog_.declaredType(*table, t_[last].text);
    return declared && !HasTextAffinity(*declared);
  }

  std::optional<std::string> textColumnTable(std::size_t last) {
    std::optional<std::string> table = TableOfColumn(t_, last, catalog_);
    if (!table) return std::nullopt;
    std::optional<std::string> declared = catalog_.declaredType(*table, t_[last].text);
    if (!declared || !HasTextAffinity(*declared)) return std::nullopt;
    return table;
  }

  // The comparison operator at op, its left operand ending before at: rewritten; the position of the
  // last token it handled.
  std::size_t comparison(std::size_t op, std::size_t at) {
    if (at == 0) return op;
    const std::size_t last = at - 1;
    if (last >= 1 && t_[last - 1].is("COLLATE")) return op;  // the statement names its collation
    if (std::optional<std::size_t> start = bareColumnEndingAt(t_, last)) {
      if (knownNotText(last)) return op;
      if (t_[op].isSymbol("=")) {
        if (std::optional<std::size_t> end = indexedEquality(*start, op)) return *end;
      }
    } else if (std::optional<std::size_t> right = bareColumnStartingAt(t_, op + 1)) {
      if (knownNotText(*right)) return op;
    }
    t_.insert(t_.begin() + static_cast<std::ptrdiff_t>(at), {word("COLLATE"), word(collationFor(t_[op]))});
    return op + 2;
  }

  // col = v with v one value, col a text column: the indexed form; the position of its last token.
  std::optional<std::size_t> indexedEquality(std::size_t start, std::size_t op) {
    const std::size_t value = op + 1;
    if (value >= t_.size() || (t_[value].kind != TokenKind::Parameter && t_[value].kind != TokenKind::String))
      return std::nullopt;
    if (!StartsTerm(t_, start) || !EndsTerm(t_, value + 1)) return std::nullopt;
    if (rangeBeforeInSameConjunction(start)) return std::nullopt;
    std::optional<std::string> table = textColumnTable(op - 1);
    if (!table || !catalog_.leadsAnIndex(*table, t_[op - 1].text)) return std::nullopt;
    const Tokens column(t_.begin() + static_cast<std::ptrdiff_t>(start), t_.begin() + static_cast<std::ptrdiff_t>(op));
    Tokens form{symbol("(", t_[start].spaceBefore)};
    form.insert(form.end(), column.begin(), column.end());
    form[1].spaceBefore = false;
    for (Token tok : {word("COLLATE"), word(kTextEqualityCollation), symbol("="), t_[value], word("AND")})
      form.push_back(tok);
    form.back().spaceBefore = true;
    Token bare = t_[op - 1];
    bare.spaceBefore = true;
    const Tokens match{bare, word("COLLATE"), word(kTextEqualityCollation), symbol("="), t_[value]};
    Tokens bounds = BoundsFromIndex(column, Token{TokenKind::QuotedName, *table, true}, t_[op - 1], kTextFloorFunction,
                                    kTextCeilingFunction, {t_[value]}, match);
    form.insert(form.end(), bounds.begin(), bounds.end());
    form.push_back(symbol(")", false));
    form.back().spaceBefore = false;
    t_.erase(t_.begin() + static_cast<std::ptrdiff_t>(start), t_.begin() + static_cast<std::ptrdiff_t>(value + 1));
    t_.insert(t_.begin() + static_cast<std::ptrdiff_t>(start), form.begin(), form.end());
    rangeAt_[OpeningParen(t_, start)] = start + form.size() - 1;
    return start + form.size() - 1;
  }

  // Whether a term before start, joined to it by AND alone, was given its range already: the planner
  // reads one index for the two, and a second range would only cost its bounds.
  bool rangeBeforeInSameConjunction(std::size_t start) {
    auto before = rangeAt_.find(OpeningParen(t_, start));
    if (before == rangeAt_.end()) return false;
    int depth = 0;
    for (std::size_t k = before->second + 1; k < start; ++k) {
      if (t_[k].isSymbol("(")) ++depth;
      if (t_[k].isSymbol(")")) --depth;
      if (depth == 0 && t_[k].is("OR")) return false;
    }
    return true;
  }

  // CASE a WHEN x ...: a compares with each x.
  void caseBase(std::size_t k) {
    int depth = 0, cases = 0;
    std::size_t when = k + 1;
    for (; when < t_.size(); ++when) {
      if (t_[when].isSymbol("(")) ++depth;
      if (t_[when].isSymbol(")")) --depth;
      if (t_[when].keyword == Keyword::Case) ++cases;
      if (t_[when].keyword == Keyword::End) --cases;
      if (depth == 0 && cases == 0 && t_[when].is("WHEN")) break;
    }
    if (when >= t_.size() || t_[when - 1].is("COLLATE") || (when >= 2 && t_[when - 2].is("COLLATE"))) return;
    if (std::optional<std::size_t> start = bareColumnEndingAt(t_, when - 1);
        start && *start == k + 1 && knownNotText(when - 1))
      return;
    t_.insert(t_.begin() + static_cast<std::ptrdiff_t>(when), {word("COLLATE"), word(kTextEqualityCollation)});
  }

  Tokens& t_;
  ColumnCatalog& catalog_;
  // The last token of the latest range given at each parenthesis level (by its "(", npos for none).
  std::map<std::size_t, std::size_t> rangeAt_;
};

}  // namespace

void CollateTexts(Tokens& t, ColumnCatalog& catalog) { Collator(t, catalog).run(); }

bool StartsTerm(const Tokens& t, std::size_t k) {
  if (k == 0) return false;
  const Token& before = t[k - 1];
  if (before.keyword == Keyword::Where || before.is("OR") || before.is("NOT") || before.isSymbol("(")) return true;
  if (!before.is("AND")) return false;
  int depth = 0;
  for (std::size_t j = k - 1; j-- > 0;) {
    if (t[j].isSymbol(")")) ++depth;
    if (t[j].isSymbol("(")) {
      if (depth == 0) return true;
      --depth;
    }
    if (depth != 0) continue;
    if (t[j].is("BETWEEN")) return false;
    if (t[j].is("AND") || t[j].is("OR") || t[j].keyword == Keyword::Where) return true;
  }
  return true;
}

bool EndsTerm(const Tokens& t, std::size_t k) {
  if (k == t.size()) return true;
  const Token& next = t[k];
  return next.isSymbol(")") || next.is("AND") || next.is("OR") || next.is("LIMIT") ||
         OneOf(next, {Keyword::Order, Keyword::Group, Keyword::Having, Keyword::Union, Keyword::Except,
                      Keyword::Intersect});
}

Tokens BoundsFromIndex(const Tokens& column, const Token& table, const Token& name, const char* floor,
                       const char* ceiling, const Tokens& args, const Tokens& match) {
  Tokens out;
  Token bare = name;
  bare.spaceBefore = true;
  // column COLLATE NOCASE op bound(args, (SELECT extreme(name) FROM table WHERE name GLOB '...' AND name GLOB
  // '...' AND match))
  auto bound = [&](const char* op, const char* function, const char* extreme) {
    out.insert(out.end(), column.begin(), column.end());
    out[out.size() - column.size()].spaceBefore = true;
    for (Token tok : {word("COLLATE"), word("NOCASE"), symbol(op), word(function), symbol("(", false)}) out.push_back(tok);
    out.insert(out.end(), args.begin(), args.end());
    out[out.size() - args.size()].spaceBefore = false;
    for (Token tok : {symbol(",", false), symbol("("), word("SELECT"), word(extreme), symbol("(", false), bare,
                      symbol(")", false), word("FROM"), table, word("WHERE")})
      out.push_back(tok);
    for (const char* glob : kNotPlainGlobs)
      for (Token tok : {bare, word("GLOB"), Token{TokenKind::String, glob, true}, word("AND")}) out.push_back(tok);
    out.insert(out.end(), match.begin(), match.end());
    out.push_back(symbol(")", false));
    out.push_back(symbol(")", false));
  };
  bound(">=", floor, "min");
  out.push_back(word("AND"));
  bound("<", ceiling, "max");
  return out;
}

}  // namespace quillane::sql
