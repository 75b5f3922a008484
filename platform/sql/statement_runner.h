// One SELECT, INSERT, UPDATE or DELETE of the library's text run on SQLite: through the connection's
// cache of prepared statements when its shape allows (statement_shape.h, statement_cache.h), with its
// literals bound as the values they stand for; rewritten and compiled as written otherwise. Both roads
// give the same rows and the same errors.
#pragma once

#include <optional>
#include <span>
#include <string>

#include "platform/sql/lexer.h"
#include "platform/sql/rowset.h"
#include "platform/sql/statement_cache.h"

namespace quillane::sql {

class Database;

// The rows of the statement; nothing when it returns none. Raises the provider's error.
std::optional<Rowset> RunStatement(Database& db, std::span<const Token> statement);

// The statement of a known text's shape, run with its literals bound where the known text says, giving
// at most rowLimit rows. False, with nothing run, when the cache no longer holds the shape or the
// statement the literals need does not prepare (RunStatement then runs the text as written).
bool RunCachedShape(Database& db, const StatementCache::KnownText& known, std::span<const LiteralView> literals,
                    std::optional<Rowset>& rows, std::size_t rowLimit);
bool RunCachedShape(Database& db, const StatementCache::KnownText& known, std::span<const Token> literals,
                    std::optional<Rowset>& rows, std::size_t rowLimit);

// The same, its first row's value of the column at that place read alone, with no rowset built; none
// when there is no row.
bool RunCachedFirstValue(Database& db, const StatementCache::KnownText& known, std::span<const Token> literals,
                         std::size_t column, std::optional<Variant>& value);

}  // namespace quillane::sql
