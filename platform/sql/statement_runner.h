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

namespace quillane::sql {

class Database;
class Statement;

// Binds a literal of a statement to the parameter its shape has in its place (1 for ?1), as a run of
// the shape binds it; a text is bound in place, so it must stay as it is until the statement is reset.
void BindLiteral(Statement& stmt, int index, const Token& literal);

// The rows of the statement; nothing when it returns none. Raises the provider's error.
std::optional<Rowset> RunStatement(Database& db, std::span<const Token> statement);

// The statement of a shape the cache holds, run with the literals bound where parameterOf says (see
// StatementCache::KnownText), giving at most rowLimit rows. False, with nothing run, when the cache no
// longer holds the shape or the statement the literals need does not prepare (RunStatement then runs
// the text as written).
bool RunCachedShape(Database& db, const std::string& shapeKey, std::span<const Token> literals,
                    std::span<const std::size_t> parameterOf, std::optional<Rowset>& rows,
                    std::size_t rowLimit = static_cast<std::size_t>(-1));

}  // namespace quillane::sql
