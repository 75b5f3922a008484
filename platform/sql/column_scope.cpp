/*
 * Finds which table of an SQL token list a column reference belongs to, by reading the FROM lists
 * of the queries that enclose it. levelSources picks the query standing at one parenthesis level,
 * and sourcesOf splits its FROM list into tables and derived tables. TableOfColumn climbs the
 * levels with OpeningParen and asks the catalog whether each candidate table declares the column.
 */
#include "platform/sql/column_scope.h"

#include <vector>

namespace quillane::sql {
namespace {

// An empty alias means a qualifier must name the table itself.
struct Source {
  std::string table;  // empty for a derived table
  std::string alias;
};

// Words that may follow a source in a FROM list and are no alias of it.
bool endsSource(const Token& t) {
  for (std::string_view w : {"ON", "WHERE", "JOIN", "INNER", "LEFT", "RIGHT", "FULL", "CROSS", "OUTER", "NATURAL",
                             "USING", "WITH", "GROUP", "ORDER", "HAVING", "UNION", "EXCEPT", "INTERSECT", "LIMIT",
                             "SET"})
    if (t.is(w)) return true;
  return false;
}

bool isJoin(const Token& t) { return t.is("JOIN"); }

// The sources of the FROM list that starts after from and ends at end (both of one level).
std::vector<Source> sourcesOf(std::span<const Token> t, std::size_t from, std::size_t end) {
  std::vector<Source> sources;
  // True after FROM, a comma or JOIN; tokens between sources, such as ON conditions or LEFT OUTER,
  // are passed over, and a parenthesised group is skipped whole.
  bool expecting = true;
  for (std::size_t k = from + 1; k < end; ++k) {
    if (t[k].isSymbol(",") || isJoin(t[k])) {
      expecting = true;
      continue;
    }
    if (!expecting) {
      if (t[k].isSymbol("(")) k = MatchingParen(t, k);
      continue;
    }
    expecting = false;
    Source source;
    if (t[k].isSymbol("(")) {
      k = MatchingParen(t, k);
    } else if (t[k].isName()) {
      source.table = t[k].text;
    } else {
      continue;
    }
    std::size_t next = k + 1;
    if (next < end && t[next].keyword == Keyword::As) ++next;
    // In "FROM a AS x JOIN b ON ..." this gives a with alias x, then b with none, because ON ends
    // the source.
    if (next < end && t[next].isName() && !endsSource(t[next])) {
      source.alias = t[next].text;
      k = next;
    }
    sources.push_back(std::move(source));
  }
  return sources;
}

// The sources of the query whose level begins at begin and ends at end (exclusive), when a query
// stands at that level.
std::optional<std::vector<Source>> levelSources(std::span<const Token> t, std::size_t begin, std::size_t end) {
  std::size_t query = std::string::npos, from = std::string::npos;
  int depth = 0;
  for (std::size_t j = begin; j < end; ++j) {
    if (t[j].isSymbol("(")) ++depth;
    if (t[j].isSymbol(")")) --depth;
    if (depth != 0) continue;
    // UPDATE and DELETE count only at index 0, so only the level that starts the whole token list
    // has a target table.
    if (t[j].keyword == Keyword::Select || (j == 0 && OneOf(t[j], {Keyword::Update, Keyword::Delete}))) {
      if (query == std::string::npos) query = j;
    } else if (t[j].keyword == Keyword::From && query != std::string::npos && from == std::string::npos) {
      from = j;
    }
  }
  if (query == std::string::npos) return std::nullopt;
  std::vector<Source> sources;
  if (t[query].keyword == Keyword::Update && query + 1 < end && t[query + 1].isName())
    sources.push_back({t[query + 1].text, {}});
  if (t[query].keyword == Keyword::Delete && from != query + 1 && query + 1 < end && t[query + 1].isName())
    sources.push_back({t[query + 1].text, {}});
  if (from != std::string::npos) {
    std::size_t fromEnd = from + 1;
    depth = 0;
    for (; fromEnd < end; ++fromEnd) {
      if (t[fromEnd].isSymbol("(")) ++depth;
      if (t[fromEnd].isSymbol(")")) --depth;
      if (depth == 0 && (OneOf(t[fromEnd], {Keyword::Where, Keyword::Group, Keyword::Order, Keyword::Having,
                                            Keyword::Union, Keyword::Except, Keyword::Intersect}) ||
                         t[fromEnd].is("LIMIT")))
        break;
    }
    for (Source& s : sourcesOf(t, from, fromEnd)) sources.push_back(std::move(s));
  }
  return sources;
}

}  // namespace

std::size_t OpeningParen(std::span<const Token> t, std::size_t k) {
  int depth = 0;
  // Counts closing parens back from the token before k; npos when no paren encloses k.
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

std::optional<std::string> TableOfColumn(std::span<const Token> t, std::size_t start, std::size_t name,
                                         ColumnCatalog& catalog) {
  // The qualifier stands at start only when the name is two tokens later, past the dot.
  const std::string* qualifier = start + 2 == name ? &t[start].text : nullptr;
  // Levels are tried innermost first, so an outer source answers a correlated column only when no
  // inner level decides it; the last level is the whole list.
  for (std::size_t open = OpeningParen(t, start);; open = OpeningParen(t, open)) {
    const std::size_t begin = open == std::string::npos ? 0 : open + 1;
    const std::size_t end = open == std::string::npos ? t.size() : std::min(MatchingParen(t, open), t.size());
    if (std::optional<std::vector<Source>> sources = levelSources(t, begin, end)) {
      bool unknown = false;
      for (const Source& s : *sources) {
        if (qualifier) {
          if (!SameText(*qualifier, s.alias.empty() ? s.table : s.alias)) continue;
          if (s.table.empty() || !catalog.declaredType(s.table, t[name].text)) return std::nullopt;
          return s.table;
        }
        if (s.table.empty()) unknown = true;
        else if (catalog.declaredType(s.table, t[name].text)) return s.table;
      }
      // An unqualified name that no table here declares may come from a derived table of this
      // level, whose columns are unknown, so the search stops rather than look outward.
      if (unknown) return std::nullopt;
    }
    if (open == std::string::npos) return std::nullopt;
  }
}

bool HasTextAffinity(std::string_view declared) {
  auto contains = [&](std::string_view word) {
    for (std::size_t k = 0; k + word.size() <= declared.size(); ++k)
      if (SameText(declared.substr(k, word.size()), word)) return true;
    return false;
  };
  // SQLite's affinity rule: INT wins over the rest, so "NVARCHAR(40)" gives true and "BIGINT"
  // false.
  return !contains("INT") && (contains("CHAR") || contains("CLOB") || contains("TEXT"));
}

}  // namespace quillane::sql
