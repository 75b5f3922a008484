// Which table a column named in a statement belongs to, read from the FROM lists of the query it
// stands in and of the queries around it (a subquery may name a column of an outer query's table).
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/sql/column_writes.h"
#include "platform/sql/lexer.h"

namespace quillane::sql {

// The name at position name (a lone name, or the last of "qualifier . name" starting at start): the
// table of the account set it is a column of; nothing when that cannot be told (a derived table or a
// view, a name no table in reach has).
std::optional<std::string> TableOfColumn(std::span<const Token> tokens, std::size_t start, std::size_t name,
                                         ColumnCatalog& catalog);

// SQLite's rule for a declared type: INT first, then CHAR, CLOB or TEXT give TEXT affinity.
bool HasTextAffinity(std::string_view declared);

// The "(" that opens the parenthesis level of position k; npos at the statement's own level.
std::size_t OpeningParen(std::span<const Token> tokens, std::size_t k);

}  // namespace quillane::sql
