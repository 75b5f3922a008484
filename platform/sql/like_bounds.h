// The index range of a LIKE on a text column, written out so that it holds whatever pattern is bound.
//
// SQLite turns "FNumber LIKE 'ab.%'" into a range of the column's index only for its own LIKE, only
// while it can see the pattern when it compiles the statement, and only for NOCASE's idea of case. The
// connection's LIKE is the layer's own (text_like.h), the statement cache binds the pattern as a
// parameter (statement_shape.h), and the planner is told never to look at bound values; so the
// rewriter gives the range itself, as candidates read through the index (text_compare.h):
//   FNumber LIKE ?1 ESCAPE '\'
//     -> (FNumber LIKE ?1 ESCAPE '\'
//         AND FNumber COLLATE NOCASE >= quillane_like_floor(?1, '\', (SELECT min(FNumber) FROM t WHERE
//                                        FNumber GLOB '<not plain>' AND FNumber LIKE ?1 ESCAPE '\'))
//         AND FNumber COLLATE NOCASE <  quillane_like_ceiling(?1, '\', (SELECT max(FNumber) ...)))
// The LIKE stays and decides; the range only has to hold every text the LIKE matches, which it does
// for any pattern: the floor is the plain form of the pattern's literal start before its first
// wildcard or set, the ceiling that start with its last byte raised, widened to the texts that are not
// plain and that the LIKE holds (text_compare.h). A column whose values may be numbers would fall out of a text range, so only
// a column of TEXT affinity whose table the statement names, and that leads an index of it, is
// rewritten; any other LIKE stays as it is.
#pragma once

#include <vector>

#include "platform/sql/column_writes.h"
#include "platform/sql/lexer.h"

struct sqlite3_context;
struct sqlite3_value;

namespace quillane::sql {

inline constexpr const char* kLikeFloorFunction = "quillane_like_floor";
inline constexpr const char* kLikeCeilingFunction = "quillane_like_ceiling";

// quillane_like_floor(pattern[, escape], least) and quillane_like_ceiling(pattern[, escape], greatest):
// the bounds above.
// NULL when the pattern or the escape is NULL (the LIKE then holds for nothing either), and when no
// plain text can match and least or greatest is NULL. A pattern that starts with a wildcard has the empty text as its floor and as
// ceiling an empty byte string, which sorts above every text.
void LikeFloorFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv);
void LikeCeilingFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv);

// Rewrites the LIKEs of a SELECT, UPDATE or DELETE that qualify, as described above.
void BoundLikes(std::vector<Token>& tokens, ColumnCatalog& catalog);

}  // namespace quillane::sql
