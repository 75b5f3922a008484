// The partial indexes through which a lookup finds the texts that are not plain (collation.h): one
// for each text column that leads an index of its table, over the rows whose text in that column
// holds a character NOCASE cannot judge. They are ordinary SQLite indexes (a GLOB of the column), so
// any SQLite program keeps them and checks them; like the engine's other objects (engine_schema.h),
// a file gets them with its first write, and a file that is only read does without them (its lookups
// then read the table).
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace quillane::sql {

class Database;

// The (table, column) pairs of the text columns that lead an index of their table (not a partial one).
std::vector<std::pair<std::string, std::string>> TextColumnsLeadingAnIndex(Database& db);

// The (table, column) pairs that should have such an index and do not, or have it in another text than
// this engine's. Reads only.
std::vector<std::pair<std::string, std::string>> ColumnsWithoutUnfoldedIndex(Database& db);

// Creates the missing ones and makes those of another text anew, inside the caller's transaction.
void InstallUnfoldedIndexes(Database& db);

}  // namespace quillane::sql
