// The engine's own objects in a database file: the row-version counter and its triggers, the tables
// of disabled and paused triggers, and the partial indexes of texts that are not plain
// (unfolded_indexes.h). A file this engine creates gets them at once; a file made by another
// program gets them with its first write, inside the transaction of that write, so a file that is only
// read is never changed.
#pragma once

namespace quillane::sql {

class Database;

// True when the counter, the tables of disabled and paused triggers, the triggers of every
// row-version column and the partial indexes were found in place at the schema as it stands (the
// engine notes the schema version it last installed them at). Reads only.
bool HasEngineSchema(Database& db);

// Creates what is missing, inside the caller's transaction.
void InstallEngineSchema(Database& db);

}  // namespace quillane::sql
