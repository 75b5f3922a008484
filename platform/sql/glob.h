// GLOB on the library's connections. The partial indexes of texts that are not plain (unfolded_indexes.h)
// hold a GLOB in their WHERE, which SQLite works out for every row written to their table: on the
// library's connections GLOB is this function, which reads those two patterns in one pass over the
// text and any other pattern by SQLite's own GLOB. It finds exactly what SQLite's finds, character by
// character as SQLite reads them (invalid UTF-8 and a NUL too), so that another SQLite program that
// checks or writes the file agrees with every index entry the library made.
#pragma once

struct sqlite3_context;
struct sqlite3_value;

namespace quillane::sql {

// glob(pattern, text), as `text GLOB pattern` calls it.
void GlobFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv);

}  // namespace quillane::sql
