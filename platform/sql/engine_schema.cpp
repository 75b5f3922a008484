#include "platform/sql/engine_schema.h"

#include <cstdint>
#include <string>

#include "platform/sql/database.h"
#include "platform/sql/rowversion.h"
#include "platform/sql/trigger_switch.h"
#include "platform/sql/unfolded_indexes.h"

namespace quillane::sql {

namespace {

// The schema version at which the engine last found its objects complete, and the generation of those
// objects it found. Finding that out reads every index of the file, too much to do at every call's first
// write; the version moves with any change of the schema, by this engine or another program, and only
// then, or when this engine's objects are of a later generation than those found, is the whole check
// made again. The generation moves when the engine changes the text of an object it keeps.
constexpr const char* kCheckedTable = "quillane_engine_checked";
constexpr int kObjectsGeneration = 2;
// Where an earlier version noted the schema version alone.
constexpr const char* kFormerCheckedTable = "quillane_schema_checked";

std::int64_t schemaVersion(Database& db) { return db.runKept("PRAGMA schema_version").value_or(-1); }

bool checkedAtThisSchema(Database& db) {
  if (!db.runKept(std::string("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = '") + kCheckedTable + "'"))
    return false;
  return db.runKept(std::string("SELECT FVersion FROM ") + kCheckedTable + " WHERE FGeneration = " +
                    std::to_string(kObjectsGeneration)) == schemaVersion(db);
}

}  // namespace

bool HasEngineSchema(Database& db) { return checkedAtThisSchema(db); }

void InstallEngineSchema(Database& db) {
  db.execScript(RowVersionCounterSql() + DisabledTriggerTableSql());
  InstallMissingRowVersions(db);
  InstallUnfoldedIndexes(db);
  db.execScript(std::string("DROP TABLE IF EXISTS ") + kFormerCheckedTable + ";\nCREATE TABLE IF NOT EXISTS " +
                kCheckedTable + " (FVersion INTEGER NOT NULL, FGeneration INTEGER NOT NULL);\nDELETE FROM " +
                kCheckedTable + ";");
  db.execScript(std::string("INSERT INTO ") + kCheckedTable + " (FVersion, FGeneration) VALUES (" +
                std::to_string(schemaVersion(db)) + ", " + std::to_string(kObjectsGeneration) + ");");
}

}  // namespace quillane::sql
