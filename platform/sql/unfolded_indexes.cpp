#include "platform/sql/unfolded_indexes.h"

#include "platform/automation/vbconv.h"
#include "platform/sql/collation.h"
#include "platform/sql/column_scope.h"
#include "platform/sql/database.h"
#include "platform/sql/lexer.h"

namespace quillane::sql {
namespace {

constexpr const char* kIndexPrefix = "quillane_unfolded_";

std::string indexName(const std::string& table, const std::string& column) {
  return kIndexPrefix + table + "_" + column;
}

}  // namespace

std::vector<std::pair<std::string, std::string>> ColumnsWithoutUnfoldedIndex(Database& db) {
  // The leading column of every ordinary index of every table but SQLite's and the engine's own, with
  // its declared type.
  const Rowset leading = db.query(
      "SELECT DISTINCT m.name, c.name, c.type FROM sqlite_schema m, pragma_index_list(m.name) l, "
      "pragma_index_info(l.name) i, pragma_table_info(m.name) c "
      "WHERE m.type = 'table' AND substr(m.name, 1, 7) <> 'sqlite_' AND substr(m.name, 1, 9) <> 'quillane_' "
      "AND l.partial = 0 AND i.seqno = 0 AND c.name = i.name");
  std::vector<std::pair<std::string, std::string>> missing;
  for (const auto& row : leading.rows) {
    const std::string table = CStr(row[0]), column = CStr(row[1]);
    if (!HasTextAffinity(CStr(row[2]))) continue;
    Variant name(indexName(table, column));
    if (db.query("SELECT 1 FROM sqlite_schema WHERE type = 'index' AND name = ?1", {&name, 1}).rows.empty())
      missing.emplace_back(table, column);
  }
  return missing;
}

void InstallUnfoldedIndexes(Database& db) {
  for (const auto& [table, column] : ColumnsWithoutUnfoldedIndex(db))
    db.execScript("CREATE INDEX " + QuoteIdentifier(indexName(table, column)) + " ON " + QuoteIdentifier(table) +
                  " (" + QuoteIdentifier(column) + ") WHERE " + QuoteIdentifier(column) + " GLOB " +
                  QuoteText(kNotPlainGlob));
}

}  // namespace quillane::sql
