#include "platform/sql/column_scopes.h"

#include "platform/automation/vbtext.h"

namespace quillane::sql {
namespace {

constexpr std::size_t kNone = static_cast<std::size_t>(-1);

// Words that end a FROM list or one of its tables.
bool endsSource(const Token& t) {
  return t.isSymbol(",") || t.isSymbol(")") || t.isSymbol(";") || t.is("JOIN") || t.is("INNER") || t.is("LEFT") ||
         t.is("RIGHT") || t.is("FULL") || t.is("CROSS") || t.is("OUTER") || t.is("ON") || t.is("LIMIT") ||
         t.is("WITH") || t.is("SET") ||
         OneOf(t, {Keyword::Where, Keyword::Group, Keyword::Order, Keyword::Having, Keyword::Union, Keyword::Except,
                   Keyword::Intersect});
}

bool endsFromList(const Token& t) {
  return t.isSymbol(")") || t.isSymbol(";") || t.is("LIMIT") || t.is("SET") ||
         OneOf(t, {Keyword::Where, Keyword::Group, Keyword::Order, Keyword::Having, Keyword::Union, Keyword::Except,
                   Keyword::Intersect});
}

}  // namespace

ColumnScopes::ColumnScopes(std::span<const Token> tokens, ColumnCatalog& catalog)
    : t_(tokens), catalog_(catalog), scopeOf_(tokens.size(), 0) {
  scopes_.push_back(Scope{kNone, {}});
  // The scope of each open parenthesis level; a "(" that opens a SELECT opens a scope inside the one
  // around it, and a SELECT after UNION (or INSERT) starts one beside it.
  std::vector<std::size_t> level{0};
  for (std::size_t k = 0; k < t_.size(); ++k) {
    const Token& token = t_[k];
    if (token.isSymbol("(")) {
      const bool subquery = k + 1 < t_.size() && t_[k + 1].keyword == Keyword::Select;
      if (subquery) scopes_.push_back(Scope{level.back(), {}});
      level.push_back(subquery ? scopes_.size() - 1 : level.back());
    } else if (token.isSymbol(")")) {
      if (level.size() > 1) level.pop_back();
    } else if (token.keyword == Keyword::Select && k > 0 && !t_[k - 1].isSymbol("(")) {
      scopes_.push_back(Scope{scopes_[level.back()].parent, {}});
      level.back() = scopes_.size() - 1;
    }
    scopeOf_[k] = level.back();
    if (token.keyword == Keyword::From) readSources(k + 1, scopes_[level.back()]);
    // UPDATE name ... and DELETE name ...: the table written is read too.
    if (k == 0 && OneOf(token, {Keyword::Update, Keyword::Delete}) && t_.size() > 1 && t_[1].isName() &&
        t_[1].keyword != Keyword::From)
      scopes_[0].sources.push_back(Source{t_[1].text, {}, true});
  }
}

// table [AS] alias, (subquery) [AS] alias, ..., joined by commas or JOINs with their ON conditions.
void ColumnScopes::readSources(std::size_t k, Scope& scope) {
  while (k < t_.size() && !endsFromList(t_[k])) {
    Source source{{}, {}, true};
    if (t_[k].isSymbol("(")) {
      source.known = false;
      k = MatchingParen(t_, k) + 1;
    } else if (t_[k].isName() && !endsSource(t_[k])) {
      source.table = t_[k++].text;
      while (k + 1 < t_.size() && t_[k].isSymbol(".") && t_[k + 1].isName()) {
        source.table = t_[k + 1].text;
        k += 2;
      }
    } else {
      ++k;  // a join word, a comma, or what this reading does not know
      continue;
    }
    if (k < t_.size() && t_[k].keyword == Keyword::As) ++k;
    if (k < t_.size() && t_[k].isName() && !endsSource(t_[k])) source.alias = t_[k++].text;
    if (!source.table.empty() || !source.alias.empty()) scope.sources.push_back(std::move(source));
    // An ON condition or a table hint runs to the next table.
    int depth = 0;
    for (; k < t_.size(); ++k) {
      if (t_[k].isSymbol("(")) ++depth;
      else if (t_[k].isSymbol(")") && --depth < 0) return;
      if (depth == 0 && (endsFromList(t_[k]) || t_[k].isSymbol(",") || t_[k].is("JOIN"))) break;
    }
    if (k < t_.size() && (t_[k].isSymbol(",") || t_[k].is("JOIN"))) ++k;
  }
}

bool ColumnScopes::isColumnOf(const std::string& table, const std::string& column) {
  for (const std::string& name : catalog_.columnNames(table))
    if (SameText(name, column)) return true;
  return false;
}

std::optional<std::string> ColumnScopes::tableAt(std::size_t k) {
  if (k >= t_.size() || !t_[k].isName()) return std::nullopt;
  const std::string& column = t_[k].text;
  const bool qualified = k >= 2 && t_[k - 1].isSymbol(".") && t_[k - 2].isName();
  const std::string qualifier = qualified ? t_[k - 2].text : std::string();
  for (std::size_t s = scopeOf_[k]; s != kNone; s = scopes_[s].parent) {
    std::optional<std::string> found;
    int matches = 0;
    // A derived table's columns are not known: a name no table of the query has may be one of them.
    bool derived = false;
    for (const Source& source : scopes_[s].sources) {
      if (qualified) {
        if (!SameText(source.alias.empty() ? source.table : source.alias, qualifier)) continue;
        if (!source.known || !catalog_.declaredType(source.table, column)) return std::nullopt;
        return source.table;
      }
      if (!source.known) {
        derived = true;
        continue;
      }
      if (catalog_.declaredType(source.table, column)) {
        found = source.table;
        ++matches;
      } else if (isColumnOf(source.table, column)) {
        return std::nullopt;  // a view's column
      }
    }
    if (matches > 1) return std::nullopt;
    if (matches == 1) return found;
    if (derived) return std::nullopt;
  }
  return std::nullopt;
}

std::optional<std::string> ColumnScopes::declaredTypeAt(std::size_t k) {
  const std::optional<std::string> table = tableAt(k);
  return table ? catalog_.declaredType(*table, t_[k].text) : std::nullopt;
}

std::optional<std::string> TableOfColumn(std::span<const Token> tokens, std::size_t name, ColumnCatalog& catalog) {
  return ColumnScopes(tokens, catalog).tableAt(name);
}

bool HasTextAffinity(std::string_view declared) {
  auto contains = [&](std::string_view word) {
    for (std::size_t k = 0; k + word.size() <= declared.size(); ++k)
      if (SameText(declared.substr(k, word.size()), word)) return true;
    return false;
  };
  return !contains("INT") && (contains("CHAR") || contains("CLOB") || contains("TEXT"));
}

}  // namespace quillane::sql
