// Plain writes: the values a statement writes into columns that may be stored without the store
// function (stored_values.h), because for a value that already fits its column the function gives
// back the value as it is. The statement cache keeps such a write also as a statement that stores
// these values as bound (column_writes.h) and runs it whenever every one of them fits
// (statement_runner.cpp): the stored rows are the same, the store function is not called for them.
//
// "As bound" is as the statement runner binds a literal: a text as text, an integer as an integer, other
// numbers as reals. What is stored of a value so bound is also what the column's affinity makes of it,
// which is why a text written as an integer fits an integer column: SQLite stores it as the integer, as
// the store function does.
#pragma once

#include "platform/sql/column_types.h"
#include "platform/sql/lexer.h"

namespace quillane::sql {

// Whether a value written into a column of the type may be a plain write: text, the integers, bit, the
// dates, decimal and money.
bool MayWritePlain(SqlType type);

// Whether the store function stores the literal, bound as the statement runner binds it, unchanged in a
// column of the type (one MayWritePlain allows):
//   text                   a text no longer than the column allows (text_length.h)
//   integers, bit          an integer, or a text written as one ("-12", not "012", "+12" or " 12"),
//                          in the type's range; 0 or 1 for bit
//   datetime ... date      "YYYY-MM-DD" of a day the calendar has and the type holds; datetime also
//                          "YYYY-MM-DD HH:MM:SS" after midnight
//   decimal, money         a number without exponent, or a text written as an integer, with no more
//                          decimals than the scale and no more whole digits than the type holds, and
//                          at most 15 digits in all (kept as the INTEGER or REAL it is bound as)
bool StoresAsBound(const ColumnType& type, const LiteralView& literal);

}  // namespace quillane::sql
