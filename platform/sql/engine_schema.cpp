#include "platform/sql/engine_schema.h"

#include <cstdint>
#include <string>

#include "platform/sql/database.h"
#include "platform/sql/rowversion.h"
#include "platform/sql/trigger_switch.h"
#include "platform/sql/unfolded_indexes.h"

namespace quillane::sql {

namespace {

// The schema version at which the engine last found its objects complete. Finding that out reads every
// index of the file, too much to do at every call's first write; the version moves with any change of
// the schema, by this engine or another program, and only then is the whole check made again.
constexpr const char* kCheckedTable = "quillane_schema_checked";

std::int64_t schemaVersion(Database& db) { return db.runKept("PRAGMA schema_version").value_or(-1); }

bool checkedAtThisSchema(Database& db) {
  if (!db.runKept(std::string("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = '") + kCheckedTable + "'"))
    return false;
  return db.runKept(std::string("SELECT FVersion FROM ") + kCheckedTable) == schemaVersion(db);
}

}  // namespace

bool HasEngineSchema(Database& db) { return checkedAtThisSchema(db); }

void InstallEngineSchema(Database& db) {
  db.execScript(RowVersionCounterSql() + DisabledTriggerTableSql());
  InstallMissingRowVersions(db);
  InstallUnfoldedIndexes(db);
  db.execScript(std::string("CREATE TABLE IF NOT EXISTS ") + kCheckedTable + " (FVersion INTEGER NOT NULL);\nDELETE FROM " +
                kCheckedTable + ";");
  db.execScript(std::string("INSERT INTO ") + kCheckedTable + " (FVersion) VALUES (" +
                std::to_string(schemaVersion(db)) + ");");
}

}  // namespace quillane::sql
