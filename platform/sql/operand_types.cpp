#include "platform/sql/operand_types.h"

#include <algorithm>
#include <optional>
#include <string>

#include "platform/sql/column_scopes.h"
#include "platform/sql/column_types.h"
#include "platform/sql/conversion_functions.h"
#include "platform/sql/statement_shape.h"
#include "platform/sql/stored_values.h"

namespace quillane::sql {
namespace {

using Tokens = std::vector<Token>;
constexpr std::size_t kNone = static_cast<std::size_t>(-1);

bool isComparison(const Token& t) {
  for (std::string_view op : {"=", "<>", "!=", "<", ">", "<=", ">=", "!<", "!>"})
    if (t.isSymbol(op)) return true;
  return false;
}
bool isAdditive(const Token& t) { return t.isSymbol("+") || t.isSymbol("-"); }
bool isMultiplicative(const Token& t) { return t.isSymbol("*") || t.isSymbol("/") || t.isSymbol("%"); }

// Words of the language rather than names of columns.
bool isClauseWord(const Token& t) {
  if (t.kind != TokenKind::Word) return false;
  if (t.keyword != Keyword::None) return true;
  for (std::string_view word : {"AND", "OR", "NOT", "ON", "WHEN", "THEN", "IS", "IN", "LIKE", "BETWEEN", "NULL",
                                "LIMIT", "EXISTS", "SET", "JOIN"})
    if (t.is(word)) return true;
  return false;
}

// Where a term of a condition starts.
bool startsCondition(const Token& t) {
  return t.isSymbol("(") || t.is("AND") || t.is("OR") || t.is("NOT") || t.is("ON") || t.is("WHEN") ||
         OneOf(t, {Keyword::Where, Keyword::Having});
}

// Where the first operand of arithmetic starts: a condition's term, the other side of a comparison, an
// item of a list, a value of a select list or an assignment.
bool startsArithmetic(const Token& t) {
  return startsCondition(t) || isComparison(t) || t.isSymbol(",") || t.is("THEN") || t.is("BETWEEN") ||
         OneOf(t, {Keyword::Select, Keyword::Else});
}

// Whether a comparison's right operand ends before position k.
bool endsCondition(const Tokens& t, std::size_t k) {
  if (k == t.size()) return true;
  const Token& n = t[k];
  return n.isSymbol(")") || n.isSymbol(";") || n.is("AND") || n.is("OR") || n.is("THEN") || n.is("WHEN") ||
         n.is("LIMIT") ||
         OneOf(n, {Keyword::End, Keyword::Else, Keyword::Order, Keyword::Group, Keyword::Having, Keyword::Union,
                   Keyword::Except, Keyword::Intersect});
}

bool isValue(const Token& t) { return IsLiteral(t) || t.kind == TokenKind::Parameter; }
bool isNumberValue(const Token& t) {
  return t.kind == TokenKind::Number || (t.kind == TokenKind::Parameter && t.literal == TokenKind::Number);
}
bool endsOperand(const Token& t) { return isValue(t) || t.isSymbol(")") || (t.isName() && !isClauseWord(t)); }

// SQL Server's type precedence, highest first: the lower operand converts to the higher.
int rank(SqlType type) {
  switch (type) {
    case SqlType::DateTime: return 19;
    case SqlType::SmallDateTime: return 18;
    case SqlType::Date: return 17;
    case SqlType::Float: return 16;
    case SqlType::Real: return 15;
    case SqlType::Decimal: return 14;
    case SqlType::Money: return 13;
    case SqlType::SmallMoney: return 12;
    case SqlType::BigInt: return 11;
    case SqlType::Int: return 10;
    case SqlType::SmallInt: return 9;
    case SqlType::TinyInt: return 8;
    case SqlType::Bit: return 7;
    case SqlType::RowVersion: return 5;
    case SqlType::UniqueIdentifier: return 4;
    case SqlType::Char: return 3;
    case SqlType::VarBinary: return 2;
    case SqlType::Binary: return 1;
    case SqlType::Unknown: break;
  }
  return 0;
}

// Types whose values SQLite compares among themselves as SQL Server does.
enum class Family { Text, Guid, Bytes, Number, Moment };
Family familyOf(SqlType type) {
  if (rank(type) >= 17) return Family::Moment;
  if (rank(type) >= 7) return Family::Number;
  switch (type) {
    case SqlType::UniqueIdentifier: return Family::Guid;
    case SqlType::Char: return Family::Text;
    default: return Family::Bytes;
  }
}

struct Range {
  std::size_t begin, end;
};

struct OperandType {
  SqlType sqlType;
  std::string target;            // the type text others convert to when this one wins; empty: none
  const Token* number = nullptr;  // a number literal (or its parameter), whose type shows when it is bound
};

Token word(const char* text) { return Token{TokenKind::Word, text}; }
Token symbol(const char* text) { return Token{TokenKind::Symbol, text}; }

class MixedOperands {
 public:
  MixedOperands(Tokens& t, ColumnCatalog& catalog) : t_(t), catalog_(catalog) {}

  void run() {
    writeOutListed();
    for (std::size_t k = 1; k + 1 < t_.size(); ++k) {
      const Token& op = t_[k];
      if (isComparison(op)) comparison(k);
      else if (isAdditive(op) || isMultiplicative(op)) arithmetic(k);
      else if (op.is("BETWEEN") || op.is("IN")) listed(k);
    }
    if (!edits_.empty()) apply();
  }

 private:
  // ---- operands ----

  // The operand that ends before position end: a column ("name", "x.name"), a literal or a parameter,
  // with its sign; its first position, or kNone.
  std::size_t operandEndingAt(std::size_t end) const {
    if (end == 0) return kNone;
    std::size_t b = end - 1;
    if (isValue(t_[b])) {
      if (isNumberValue(t_[b]) && b >= 2 && isAdditive(t_[b - 1]) && !endsOperand(t_[b - 2])) --b;
      return b;
    }
    if (!t_[b].isName() || isClauseWord(t_[b])) return kNone;
    while (b >= 2 && t_[b - 1].isSymbol(".") && t_[b - 2].isName()) b -= 2;
    return b;
  }

  // The operand that starts at position begin; the position after it, or kNone.
  std::size_t operandStartingAt(std::size_t begin) const {
    std::size_t k = begin;
    if (k + 1 < t_.size() && isAdditive(t_[k]) && isNumberValue(t_[k + 1])) ++k;
    if (k >= t_.size()) return kNone;
    if (isValue(t_[k])) return k + 1;
    if (k != begin || !t_[k].isName() || isClauseWord(t_[k])) return kNone;
    std::size_t e = k + 1;
    while (e + 1 < t_.size() && t_[e].isSymbol(".") && t_[e + 1].isName()) e += 2;
    if (e < t_.size() && (t_[e].isSymbol("(") || t_[e].isSymbol("."))) return kNone;  // a function's result
    return e;
  }

  std::optional<OperandType> typeOf(Range r) {
    const Token& last = t_[r.end - 1];
    const TokenKind kind = last.kind == TokenKind::Parameter ? last.literal : last.kind;
    switch (kind) {
      case TokenKind::Number:
        // An exponent makes a float; other numbers are int or numeric by their digits (see the function).
        if (last.kind == TokenKind::Parameter ? !last.forNumber : HasExponent(last.text))
          return OperandType{SqlType::Float, "float"};
        return OperandType{SqlType::Int, {}, &last};
      case TokenKind::String: return OperandType{SqlType::Char, "varchar(max)"};
      case TokenKind::Binary: return OperandType{SqlType::VarBinary, "varbinary(max)"};
      case TokenKind::Word:
      case TokenKind::QuotedName: break;
      default: return std::nullopt;
    }
    if (!scopes_) scopes_.emplace(t_, catalog_);
    std::optional<std::string> declared = scopes_->declaredTypeAt(r.end - 1);
    if (!declared) return std::nullopt;
    const ColumnType type = ColumnTypeOf(*declared);
    switch (type.sqlType) {
      case SqlType::Unknown: return std::nullopt;
      case SqlType::Char: return OperandType{type.sqlType, "varchar(max)"};
      case SqlType::Binary:
      case SqlType::VarBinary: return OperandType{type.sqlType, "varbinary(max)"};
      case SqlType::RowVersion: return OperandType{type.sqlType, {}};
      default: return OperandType{type.sqlType, *declared};
    }
  }

  // ---- the places operands meet ----

  void comparison(std::size_t k) {
    const std::size_t b = operandEndingAt(k);
    if (b == kNone || b == 0 || !startsCondition(t_[b - 1])) return;
    const std::size_t e = operandStartingAt(k + 1);
    if (e == kNone || !endsCondition(t_, e)) return;
    convert({{b, k}, {k + 1, e}});
  }

  void arithmetic(std::size_t k) {
    if (!endsOperand(t_[k - 1])) return;  // a sign, not an operator
    if (t_[k].isSymbol("/") || t_[k].isSymbol("%")) divisor(k + 1);
    const std::size_t b = operandEndingAt(k);
    if (b == kNone) return;
    // Only the first operation of a chain has operands of its own; the rest take the one before.
    if (b == 0 || !startsArithmetic(t_[b - 1])) return;
    const std::size_t e = operandStartingAt(k + 1);
    if (e == kNone || (e < t_.size() && (isMultiplicative(t_[e]) || t_[e].is("COLLATE")) && isAdditive(t_[k])))
      return;
    convert({{b, k}, {k + 1, e}});
  }

  // "a [NOT] BETWEEN b AND c" and "a [NOT] IN (b, c, ...)" of values (not of a query) at the BETWEEN
  // or IN at k. SQL Server reads them as comparisons of a with each value, each pair converted apart.
  struct Listed {
    Range subject;
    std::vector<Range> values;
    bool negated, between;
    std::size_t end;  // the position after the construct
  };

  std::optional<Listed> listedAt(std::size_t k) const {
    const bool negated = t_[k - 1].is("NOT");
    const std::size_t subjectEnd = negated ? k - 1 : k;
    const std::size_t b = operandEndingAt(subjectEnd);
    if (b == kNone || b == 0 || !startsCondition(t_[b - 1])) return std::nullopt;
    Listed listed{{b, subjectEnd}, {}, negated, t_[k].is("BETWEEN"), 0};
    if (listed.between) {
      const std::size_t low = operandStartingAt(k + 1);
      if (low == kNone || low >= t_.size() || !t_[low].is("AND")) return std::nullopt;
      const std::size_t high = operandStartingAt(low + 1);
      if (high == kNone || !endsCondition(t_, high)) return std::nullopt;
      listed.values = {{k + 1, low}, {low + 1, high}};
      listed.end = high;
      return listed;
    }
    if (k + 2 >= t_.size() || !t_[k + 1].isSymbol("(") || t_[k + 2].keyword == Keyword::Select) return std::nullopt;
    for (std::size_t item = k + 2;;) {
      const std::size_t e = operandStartingAt(item);
      if (e == kNone || e >= t_.size()) return std::nullopt;
      listed.values.push_back({item, e});
      if (t_[e].isSymbol(")")) {
        if (!endsCondition(t_, e + 1)) return std::nullopt;
        listed.end = e + 1;
        return listed;
      }
      if (!t_[e].isSymbol(",")) return std::nullopt;
      item = e + 1;
    }
  }

  // Values whose type is above the subject's convert the subject, each pair to its own type: the
  // construct is written out as the comparisons it stands for, which the scan then converts.
  //   a [NOT] IN (b, c)          -> [NOT] (a = b OR a = c)
  //   a [NOT] BETWEEN b AND c    -> [NOT] (a >= b AND a <= c)
  bool writeOut(std::size_t k, Tokens& out) {
    std::optional<Listed> listed = listedAt(k);
    if (!listed) return false;
    std::optional<OperandType> subject = typeOf(listed->subject);
    if (!subject) return false;
    bool subjectConverts = false;
    for (const Range& value : listed->values) {
      std::optional<OperandType> type = typeOf(value);
      subjectConverts = subjectConverts || (type && familyOf(type->sqlType) != familyOf(subject->sqlType) &&
                                            rank(type->sqlType) > rank(subject->sqlType));
    }
    if (!subjectConverts) return false;
    auto copy = [&](Range r) { out.insert(out.end(), t_.begin() + static_cast<std::ptrdiff_t>(r.begin), t_.begin() + static_cast<std::ptrdiff_t>(r.end)); };
    out.resize(out.size() - (listed->subject.end - listed->subject.begin));  // the subject, copied already
    if (listed->negated) out.push_back(word("NOT"));
    out.push_back(symbol("("));
    for (std::size_t i = 0; i < listed->values.size(); ++i) {
      if (i > 0) out.push_back(word(listed->between ? "AND" : "OR"));
      copy(listed->subject);
      out.push_back(symbol(!listed->between ? "=" : i == 0 ? ">=" : "<="));
      copy(listed->values[i]);
    }
    out.push_back(symbol(")"));
    return true;
  }

  void listed(std::size_t k) {
    if (std::optional<Listed> found = listedAt(k))
      for (const Range& value : found->values) convert({found->subject, value});
  }

  void writeOutListed() {
    Tokens out;
    bool changed = false;
    for (std::size_t k = 0; k < t_.size(); ++k) {
      std::size_t end = k + 1;
      if (k > 0 && (t_[k].is("BETWEEN") || t_[k].is("IN"))) {
        const std::size_t mark = out.size();
        const std::size_t negation = t_[k - 1].is("NOT") ? 1 : 0;
        out.resize(mark - negation);  // "NOT" goes before the comparisons
        if (writeOut(k, out)) {
          changed = true;
          k = listedAt(k)->end - 1;
          continue;
        }
        out.resize(mark - negation);
        if (negation) out.push_back(t_[k - 1]);
      }
      out.insert(out.end(), t_.begin() + static_cast<std::ptrdiff_t>(k), t_.begin() + static_cast<std::ptrdiff_t>(end));
    }
    if (!changed) return;
    t_ = std::move(out);
    scopes_.reset();  // the positions it knows are gone
  }

  // The operands of one comparison: the one whose family is not the family of the higher type is
  // converted to that type.
  void convert(const std::vector<Range>& group) {
    std::vector<OperandType> types;
    for (const Range& r : group) {
      std::optional<OperandType> type = typeOf(r);
      if (!type) return;
      types.push_back(std::move(*type));
    }
    const auto winner = std::max_element(types.begin(), types.end(), [](const OperandType& a, const OperandType& b) {
      return rank(a.sqlType) < rank(b.sqlType);
    });
    if (winner->target.empty() && !winner->number) return;
    for (std::size_t i = 0; i < group.size(); ++i) {
      if (familyOf(types[i].sqlType) == familyOf(winner->sqlType)) continue;
      if (winner->number)
        wrap(group[i], {word(kAsNumberFunction), symbol("(")}, {symbol(","), *winner->number, symbol(")")}, 0);
      else
        wrap(group[i], {word(kStoreFunction), symbol("("), Token{TokenKind::String, winner->target}, symbol(",")},
             {symbol(")")}, 0);
    }
  }

  // The factor after a "/" or "%": checked for zero unless it is a number literal other than zero.
  void divisor(std::size_t begin) {
    std::size_t k = begin;
    while (k < t_.size() && isAdditive(t_[k])) ++k;
    if (k >= t_.size()) return;
    std::size_t e;
    if (t_[k].isSymbol("(")) {
      e = MatchingParen(t_, k) + 1;
    } else if (isValue(t_[k])) {
      if (t_[k].kind == TokenKind::Number && t_[k].text.find_first_not_of("0.") != std::string::npos) return;
      e = k + 1;
    } else if (t_[k].isName() && !isClauseWord(t_[k])) {
      e = k + 1;
      while (e + 1 < t_.size() && t_[e].isSymbol(".") && t_[e + 1].isName()) e += 2;
      if (e < t_.size() && t_[e].isSymbol("(")) e = MatchingParen(t_, e) + 1;
    } else {
      return;
    }
    if (e > t_.size()) return;
    wrap({begin, e}, {word(kDivisorFunction), symbol("(")}, {symbol(")")}, 1);
  }

  // ---- the rewrite ----

  struct Edit {
    Range range;
    Tokens prefix, suffix;
    int layer;  // on one range, a higher layer goes around a lower one
  };

  void wrap(Range r, Tokens prefix, Tokens suffix, int layer) {
    for (const Edit& e : edits_)
      if (e.range.begin == r.begin && e.range.end == r.end && e.layer == layer) return;
    edits_.push_back(Edit{r, std::move(prefix), std::move(suffix), layer});
  }

  void apply() {
    // Outer edits open first and close last: a wider range, or on one range the higher layer.
    std::stable_sort(edits_.begin(), edits_.end(), [](const Edit& a, const Edit& b) {
      if (a.range.begin != b.range.begin) return a.range.begin < b.range.begin;
      if (a.range.end != b.range.end) return a.range.end > b.range.end;
      return a.layer > b.layer;
    });
    Tokens out;
    out.reserve(t_.size() + edits_.size() * 6);
    std::vector<const Edit*> open;
    std::size_t next = 0;
    for (std::size_t k = 0; k <= t_.size(); ++k) {
      while (!open.empty() && open.back()->range.end == k) {
        out.insert(out.end(), open.back()->suffix.begin(), open.back()->suffix.end());
        open.pop_back();
      }
      if (k == t_.size()) break;
      for (; next < edits_.size() && edits_[next].range.begin == k; ++next) {
        Tokens prefix = edits_[next].prefix;
        prefix.front().spaceBefore = t_[k].spaceBefore;
        out.insert(out.end(), prefix.begin(), prefix.end());
        open.push_back(&edits_[next]);
      }
      out.push_back(t_[k]);
      if (!open.empty() && open.back()->range.begin == k) out.back().spaceBefore = false;
    }
    t_ = std::move(out);
  }

  Tokens& t_;
  ColumnCatalog& catalog_;
  std::optional<ColumnScopes> scopes_;
  std::vector<Edit> edits_;
};

}  // namespace

void ConvertMixedOperands(std::vector<Token>& tokens, ColumnCatalog& catalog) { MixedOperands(tokens, catalog).run(); }

}  // namespace quillane::sql
