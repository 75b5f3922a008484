// Reading decimal and money columns exactly: the stored INTEGER, REAL or BLOB of digits (see the store
// function) as the Decimal or Currency the column holds.
#pragma once

#include <optional>
#include <string>

#include "platform/automation/variant.h"
#include "platform/sql/column_types.h"

struct sqlite3_stmt;

namespace quillane::sql {

// The value of a decimal or numeric column (a Decimal at the column's scale) or of a money or
// smallmoney column (a Currency). Nothing when the stored value is one the column's type cannot hold,
// as another program may have written it: a text that is no number, a number beyond the precision or
// the range, or one with more decimals than the scale (money: 4) that would have to be rounded, however
// small (1e-300 is not 0). A REAL is the number of the shortest text that reads back as it.
std::optional<Variant> ExactColumnValue(sqlite3_stmt* stmt, int column, const ColumnType& type);

// The stored value of such a column as a message shows it: a REAL with the digits ExactColumnValue
// read (in exponent form when 38 digits cannot hold them), anything else as SQLite gives it as text.
std::string StoredNumberText(sqlite3_stmt* stmt, int column);

// d rounded to 4 decimals as a money (or smallmoney) value; nothing outside the type's range.
std::optional<Currency> MoneyOf(const Decimal& d, SqlType type);

}  // namespace quillane::sql
