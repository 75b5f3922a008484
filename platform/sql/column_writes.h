// The values a statement writes into columns, each wrapped in the store function with the column's
// declared type, so that SQL Server's rules for the type decide what is stored (stored_values.h):
//   INSERT INTO t (a, b) VALUES (x, y)
//     -> INSERT INTO t (a, b) VALUES (quillane_store('int', x), quillane_store('varchar(80)', y))
//   INSERT INTO t (a, b) SELECT ...
//     -> WITH quillane_source (quillane_1, quillane_2) AS (SELECT ...)
//        INSERT INTO t (a, b) SELECT quillane_store('int', quillane_1), ... FROM quillane_source
//   UPDATE t SET a = x ... -> UPDATE t SET a = quillane_store('int', x) ...
// An INSERT without a column list writes the table's columns in order. A table or column the database
// does not have, or a column of no SQL Server type, is left alone: SQLite then says what is wrong.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sql/column_types.h"
#include "platform/sql/lexer.h"

namespace quillane::sql {

// What the database knows of its tables' columns.
class ColumnCatalog {
 public:
  virtual ~ColumnCatalog() = default;
  // The declared type text of table.column ("" when it has none); nothing when the table (not a view)
  // or the column does not exist.
  virtual std::optional<std::string> declaredType(std::string_view table, std::string_view column) = 0;
  // The names of the table's columns in order; none when there is no such table.
  virtual std::vector<std::string> columnNames(std::string_view table) = 0;
  // Whether the column, a text column, is the first of an index of the table (not a partial one).
  virtual bool leadsAnIndex(std::string_view table, std::string_view column) = 0;
};

// A value written into a column that is a lone parameter, where the column is of a type whose store
// function gives back a value that already fits it unchanged (plain_writes.h).
struct PlainWrite {
  std::size_t parameter;  // 1 for ?1
  ColumnType type;
};

// Wraps the values of an INSERT or UPDATE (tokens after INSERT INTO has been completed); other
// statements stay as they are. Raises SQL Server's error for a statement that writes a row-version
// column by name, which SQL Server refuses whatever the value.
// Given plainWrites, the values that are plain writes are left as they are and listed there instead:
// that text stores what the wrapped one does only while every one of them is bound to a value that
// fits its column, which is for its caller to know (statement_runner.cpp).
void WrapColumnWrites(std::vector<Token>& tokens, ColumnCatalog& catalog,
                      std::vector<PlainWrite>* plainWrites = nullptr);

}  // namespace quillane::sql
