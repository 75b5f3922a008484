// The first value of a query the library sends again and again with other values, such as the lookup of
// a link: run from the statement the connection keeps for texts of its skeleton, stepped to its first
// row only, and that row's one value read, with no rowset or recordset built around it.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/automation/variant.h"
#include "platform/sql/lexer.h"

namespace quillane::sql {

class Database;

// A text of the skeleton (LexSkeleton) with these literals, run as RunKnownText runs it: value is set to
// column's value (the name compared without regard to case) in its first row, to none when there is no
// row. False, with nothing run, where RunKnownText would not run it, where it may write, or where its
// rows have no such column: the caller then runs the text, whose recordset says what is wrong.
bool RunKnownFirstValue(Database& db, const std::string& skeleton, std::span<const Token> literals,
                        std::string_view column, std::optional<Variant>& value);

}  // namespace quillane::sql
