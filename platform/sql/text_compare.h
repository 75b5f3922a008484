// Text compared with text in the layer's statements goes through the text collation (collation.h):
//   a = b, a <> b, a < b ... -> a COLLATE quillane_text = b ...
//   a [NOT] IN (...), a [NOT] BETWEEN x AND y, CASE a WHEN ... -> the same COLLATE after a
// The COLLATE stands right after the left operand, whatever that is (a column, a function, a literal,
// CASE ... END): the collation an operand names decides the comparison, and it reaches the
// comparison through the operators around it. Where the left operand is a column of a type that is
// not text, nothing changes, so that its index stays usable.
//
// A text column that leads an index, compared for equality with one value, keeps that NOCASE index:
// the collation cannot use it, so the term reads its candidates through it first and lets the
// collation decide among them:
//   col = v -> (col COLLATE quillane_text = v
//               AND col IN (SELECT col FROM t WHERE col COLLATE NOCASE >= quillane_text_floor(v)
//                                                  AND col COLLATE NOCASE < quillane_text_ceiling(v)
//                           UNION ALL SELECT col FROM t WHERE col GLOB '<not plain>'))
// The range holds the plain texts equal to v, the GLOB (served by a partial index, unfolded_indexes.h)
// the others; the planner reads the subquery once and looks each candidate up in the column's index.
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

// The candidates for a text column: "col IN (SELECT col FROM table WHERE col COLLATE NOCASE >=
// floor(args) AND col COLLATE NOCASE < ceiling(args) UNION ALL SELECT col FROM table WHERE col GLOB
// '<not plain>')", where args are the tokens of the bound functions' arguments.
std::vector<Token> CandidatesFromIndex(const std::vector<Token>& column, const Token& table, const Token& name,
                                       const char* floor, const char* ceiling, const std::vector<Token>& args);

}  // namespace quillane::sql
