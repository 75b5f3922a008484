// Text compared with text in the layer's statements goes through the text collation (collation.h), or
// its cheaper twin where only equality is asked:
//   a = b, a <> b, a [NOT] IN (...), CASE a WHEN ... -> a COLLATE quillane_text_eq = b ...
//   a < b ..., a [NOT] BETWEEN x AND y               -> a COLLATE quillane_text < b ...
// The COLLATE stands right after the left operand, whatever that is (a column, a function, a literal,
// CASE ... END): the collation an operand names decides the comparison, and it reaches the
// comparison through the operators around it. Where the left operand is a column of a type that is
// not text, nothing changes, so that its index stays usable.
//
// A text column that leads an index, compared for equality with one value, keeps that NOCASE index:
// the collation cannot use it, so the term gives the index a range to read and lets the collation
// decide among what it finds:
//   col = v -> (col COLLATE quillane_text_eq = v
//               AND col COLLATE NOCASE >= quillane_text_floor(v, (SELECT min(col) FROM t WHERE col GLOB
//                                           '<not plain>' AND col COLLATE quillane_text_eq = v))
//               AND col COLLATE NOCASE < quillane_text_ceiling(v, (SELECT max(col) FROM t WHERE ...)))
// The range is that of the plain texts equal to v, widened to the texts that are not plain and equal
// to v, which the subqueries find through a partial index of their own (unfolded_indexes.h); there
// are seldom any, and the range then holds the plain ones alone. The planner evaluates the bounds once
// per run of the statement.
#pragma once

#include <vector>

#include "platform/sql/column_writes.h"
#include "platform/sql/lexer.h"

namespace quillane::sql {

void CollateTexts(std::vector<Token>& tokens, ColumnCatalog& catalog);

// Whether the column at position k stands as a term of its own (after WHERE, AND, OR, NOT or "("; not
// the second operand of a BETWEEN), and whether the term after it may end before position k without
// an operator binding tighter: where a term can be replaced by a parenthesised one.
bool StartsTerm(const std::vector<Token>& tokens, std::size_t k);
bool EndsTerm(const std::vector<Token>& tokens, std::size_t k);

// The two bounds above, "column COLLATE NOCASE >= floor(args, (SELECT min(...) ... AND match)) AND column
// COLLATE NOCASE < ceiling(args, (SELECT max(...) ... AND match))", for column (as the statement names
// it) of table (its name there), where match says which texts that are not plain the term holds.
std::vector<Token> BoundsFromIndex(const std::vector<Token>& column, const Token& table, const Token& name,
                                   const char* floor, const char* ceiling, const std::vector<Token>& args,
                                   const std::vector<Token>& match);

}  // namespace quillane::sql
