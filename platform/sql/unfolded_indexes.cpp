#include "platform/sql/unfolded_indexes.h"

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

}  // namespace

std::vector<std::pair<std::string, std::string>> TextColumnsLeadingAnIndex(Database& db) {
  // The first column of every ordinary index of every table but SQLite's and the engine's own, with its
  // declared type: one statement over the indexes, which every import call asks once.
  const Rowset leading = db.query(
      "SELECT DISTINCT m.tbl_name, i.name, c.type FROM sqlite_schema m, pragma_index_info(m.name) i, "
      "pragma_table_info(m.tbl_name) c WHERE m.type = 'index' AND i.seqno = 0 AND c.name = i.name "
      "AND substr(m.tbl_name, 1, 7) <> 'sqlite_' AND substr(m.tbl_name, 1, 9) <> 'quillane_' "
      "AND substr(m.name, 1, 9) <> 'quillane_' AND NOT EXISTS (SELECT 1 FROM pragma_index_list(m.tbl_name) l "
      "WHERE l.name = m.name AND l.partial)");
  std::vector<std::pair<std::string, std::string>> columns;
  for (const auto& row : leading.rows)
    if (HasTextAffinity(CStr(row[2]))) columns.emplace_back(CStr(row[0]), CStr(row[1]));
  return columns;
}

std::vector<std::pair<std::string, std::string>> ColumnsWithoutUnfoldedIndex(Database& db) {
  std::vector<std::pair<std::string, std::string>> missing;
  for (auto& [table, column] : TextColumnsLeadingAnIndex(db)) {
    Variant name(indexName(table, column));
    if (db.query("SELECT 1 FROM sqlite_schema WHERE type = 'index' AND name = ?1", {&name, 1}).rows.empty())
      missing.emplace_back(std::move(table), std::move(column));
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
