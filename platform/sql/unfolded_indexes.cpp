#include "platform/sql/unfolded_indexes.h"

#include <algorithm>
#include <optional>

#include "platform/automation/vbconv.h"
#include "platform/sql/collation.h"
#include "platform/sql/column_scopes.h"
#include "platform/sql/database.h"
#include "platform/sql/lexer.h"

namespace quillane::sql {
namespace {

constexpr const char* kIndexPrefix = "quillane_unfolded_";

std::string indexName(const std::string& table, const std::string& column) {
  return kIndexPrefix + table + "_" + column;
}

// The text of the column's partial index as SQLite keeps it in the schema.
std::string unfoldedIndexSql(const std::string& table, const std::string& column) {
  std::string sql = "CREATE INDEX " + QuoteIdentifier(indexName(table, column)) + " ON " + QuoteIdentifier(table) +
                    " (" + QuoteIdentifier(column) + ") WHERE ";
  for (const char* glob : kNotPlainGlobs) {
    if (glob != kNotPlainGlobs.front()) sql += " AND ";
    sql += QuoteIdentifier(column) + " GLOB " + QuoteText(glob);
  }
  return sql;
}

// Whether an index's text makes it partial. Text the lexer cannot read counts as partial: the answer
// only decides whether lookups read a range of the index, never what they select.
bool isPartial(const Variant& sql) {
  if (sql.isNull()) return false;  // an index SQLite made for a UNIQUE or PRIMARY KEY constraint
  try {
    for (const Token& t : Lex(CStr(sql)))
      if (t.keyword == Keyword::Where) return true;
    return false;
  } catch (const std::exception&) {
    return true;
  }
}

}  // namespace

std::vector<std::pair<std::string, std::string>> TextColumnsLeadingAnIndex(Database& db) {
  // The first column of every index of every table but SQLite's and the engine's own. Every connection
  // asks this once, so the statement reads the schema's rows alone; the declared types come from the
  // connection's own copy of the schema.
  const Rowset leading = db.query(
      "SELECT m.tbl_name, i.name, m.sql FROM sqlite_schema m, pragma_index_info(m.name) i "
      "WHERE m.type = 'index' AND i.seqno = 0 AND substr(m.tbl_name, 1, 7) <> 'sqlite_' "
      "AND substr(m.tbl_name, 1, 9) <> 'quillane_' AND substr(m.name, 1, 9) <> 'quillane_'");
  std::vector<std::pair<std::string, std::string>> columns;
  for (const auto& row : leading.rows) {
    std::string table = CStr(row[0]), column = CStr(row[1]);
    if (isPartial(row[2])) continue;
    std::optional<std::string> declared = db.declaredType(table, column);
    if (!declared || !HasTextAffinity(*declared)) continue;
    if (std::find(columns.begin(), columns.end(), std::pair{table, column}) == columns.end())
      columns.emplace_back(std::move(table), std::move(column));
  }
  return columns;
}

std::vector<std::pair<std::string, std::string>> ColumnsWithoutUnfoldedIndex(Database& db) {
  std::vector<std::pair<std::string, std::string>> missing;
  for (auto& [table, column] : TextColumnsLeadingAnIndex(db)) {
    Variant name(indexName(table, column));
    const Rowset found = db.query("SELECT sql FROM sqlite_schema WHERE type = 'index' AND name = ?1", {&name, 1});
    if (found.rows.empty() || CStr(found.rows[0][0]) != unfoldedIndexSql(table, column))
      missing.emplace_back(std::move(table), std::move(column));
  }
  return missing;
}

void InstallUnfoldedIndexes(Database& db) {
  // An index of an older text (a file an earlier version wrote) is made anew.
  for (const auto& [table, column] : ColumnsWithoutUnfoldedIndex(db))
    db.execScript("DROP INDEX IF EXISTS " + QuoteIdentifier(indexName(table, column)) + ";\n" +
                  unfoldedIndexSql(table, column) + ";");
}

}  // namespace quillane::sql
