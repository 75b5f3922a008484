// Operands of two types meeting in a comparison or in arithmetic, converted as SQL Server converts them:
// the operand whose type comes lower in SQL Server's type precedence is converted to the type of the
// other, and a value that does not convert fails the statement with SQL Server's message. SQLite
// compares a number with a text by its storage class, so without this "FDetail = 'true'" selects
// nothing, "FShortNumber = 1" misses '0001', "FBirthday = '19650903'" misses 1965-09-03, and
// "FNumber = 1" selects nothing where SQL Server stops because '01.0001' is no int.
//
//   FDetail = 'true'          -> FDetail = quillane_store('BIT', 'true')
//   FShortNumber = 1          -> quillane_as_number(FShortNumber, 1) = 1   (int, or numeric of a literal
//                                                                           with a point: see the function)
//   FModifyTime > 1000000     -> quillane_store('int', FModifyTime) > 1000000
//   FLevel / x                -> FLevel / quillane_divisor(x)              (division by zero is an error)
//
// The operands read are columns of the tables the query reads (their declared types), literals and the
// parameters that stand for them; in "a <op> b", "a [NOT] BETWEEN b AND c" and "a [NOT] IN (b, ...)".
// Where an operand is any other expression, its type is SQLite's business, as before. Operands of one
// family (two numbers, two texts, two dates, two byte strings) stay as they are: SQLite compares them
// as SQL Server does, and a column left bare keeps its index.
#pragma once

#include <vector>

#include "platform/sql/column_writes.h"
#include "platform/sql/lexer.h"

namespace quillane::sql {

// Rewrites a SELECT, INSERT, UPDATE or DELETE as described above.
void ConvertMixedOperands(std::vector<Token>& tokens, ColumnCatalog& catalog);

}  // namespace quillane::sql
