#include "platform/sql/engine_schema.h"

#include "platform/sql/database.h"
#include "platform/sql/rowversion.h"
#include "platform/sql/trigger_switch.h"
#include "platform/sql/unfolded_indexes.h"

namespace quillane::sql {

bool HasEngineSchema(Database& db) {
  return HasRowVersionCounter(db) && HasTriggerSwitchTables(db) && ColumnsWithoutRowVersion(db).empty() &&
         ColumnsWithoutUnfoldedIndex(db).empty();
}

void InstallEngineSchema(Database& db) {
  db.execScript(RowVersionCounterSql() + DisabledTriggerTableSql());
  InstallMissingRowVersions(db);
  InstallUnfoldedIndexes(db);
}

}  // namespace quillane::sql
