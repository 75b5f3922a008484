#include "platform/sql/catalog.h"

#include <string>

#include "platform/automation/vbtext.h"
#include "platform/sql/database.h"
#include "platform/sql/trigger_switch.h"

namespace quillane::sql {

namespace {

// The catalogue lists neither SQLite's own objects nor the engine's: the names that begin so.
constexpr std::string_view kHiddenStems[] = {"sqlite", "quillane"};

// The views' condition that leaves them out, on sqlite_master's m.name.
std::string hiddenLeftOut() {
  std::string condition;
  for (std::string_view stem : kHiddenStems)
    condition += "AND m.name NOT LIKE '" + std::string(stem) + "\\_%' ESCAPE '\\' ";
  return condition;
}

bool hidden(std::string_view name) {
  for (std::string_view stem : kHiddenStems)
    if (name.size() > stem.size() && name[stem.size()] == '_' && SameText(name.substr(0, stem.size()), stem)) return true;
  return false;
}

}  // namespace

// Object ids are the rows of sqlite_master; a disabled trigger, which is kept out of the schema while it
// is disabled (trigger_switch.h), still is an object of type 'TR', as it is in SQL Server. The engine's
// own objects (quillane_*) stay out of sight.
bool AttachCatalog(Database& db) {
  const bool listsDisabled = HasDisabledTriggerTable(db);
  std::string disabledTriggers =
      listsDisabled
          ? std::string("UNION ALL SELECT d.FName, -d.rowid, 'TR', 'TR', (SELECT t.rowid FROM main.sqlite_master t "
                        "WHERE t.type = 'table' AND t.name = d.FTable) FROM main.") + kDisabledTriggerTable + " d"
          : std::string();
  db.execScript(
      "DROP VIEW IF EXISTS temp.sysobjects;\n"
      "DROP VIEW IF EXISTS temp.syscolumns;\n"
      "CREATE TEMP VIEW sysobjects AS "
      "SELECT m.name COLLATE NOCASE AS name, m.rowid AS id, "
      "CASE m.type WHEN 'table' THEN 'U' WHEN 'view' THEN 'V' ELSE 'TR' END AS type, "
      "CASE m.type WHEN 'table' THEN 'U' WHEN 'view' THEN 'V' ELSE 'TR' END AS xtype, "
      "CASE m.type WHEN 'trigger' THEN (SELECT t.rowid FROM main.sqlite_master t WHERE t.type = 'table' "
      "AND t.name = m.tbl_name) ELSE 0 END AS parent_obj "
      "FROM main.sqlite_master m WHERE m.type IN ('table', 'view', 'trigger') " +
      hiddenLeftOut() + disabledTriggers + ";\n"
      "CREATE TEMP VIEW syscolumns AS "
      "SELECT m.rowid AS id, p.name COLLATE NOCASE AS name, p.cid + 1 AS colid, p.type AS typename, "
      "1 - p.\"notnull\" AS isnullable "
      "FROM main.sqlite_master m, pragma_table_info(m.name, 'main') p WHERE m.type IN ('table', 'view') " +
      hiddenLeftOut() + ";\n");
  return listsDisabled;
}

bool CatalogueListsColumn(Database& db, std::string_view table, std::string_view column) {
  if (hidden(table)) return false;
  // A table's column is found without a statement; a view's columns are listed. The engine's look-up
  // also answers for the row id under its own names, which the catalogue does not list.
  const bool rowIdName = SameText(column, "rowid") || SameText(column, "oid") || SameText(column, "_rowid_");
  if (!rowIdName && db.declaredType(table, column)) return true;
  for (const std::string& name : db.columnNames(table))
    if (SameText(name, column)) return true;
  return false;
}

}  // namespace quillane::sql
