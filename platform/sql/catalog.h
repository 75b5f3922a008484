// The SQL Server system catalogue the library asks (sysobjects with the types 'U', 'V' and 'TR',
// syscolumns), as views over SQLite's own schema table. They are temporary views of each connection,
// so the account set file itself holds nothing that other SQLite programs would not understand.
#pragma once

#include <string_view>

namespace quillane::sql {

class Database;

// (Re)creates the views. The disabled triggers are listed once the file holds their table, so the
// views are made again when that table came or went (engine_schema.h). Returns whether they list them.
bool AttachCatalog(Database& db);

// Whether syscolumns lists a column of that name (any case) for the table or view: answered from the
// table itself, without the views, which would read the columns of every table of the account set.
bool CatalogueListsColumn(Database& db, std::string_view table, std::string_view column);

}  // namespace quillane::sql
