// The functions a caller's filter may call: those of SQL Server that the SQLite engine gives SQL
// Server's results for. A call of any other function is refused with one line before the filter
// reaches a statement: a SQL Server function the engine does not have (LEN, LEFT, CONVERT, GETDATE...)
// would fail in SQLite's words, and one of SQLite's own (LENGTH, SUBSTR, IIF...) would run where SQL
// Server stops, or give other results. The library's own statements call only listed ones.
#pragma once

#include <optional>
#include <span>
#include <string>

#include "platform/sql/lexer.h"

namespace quillane::sql {

// The name of the first function the tokens of a condition call that ReadFunctions does not list;
// nothing when they call none.
std::optional<std::string> UnreadFunction(std::span<const Token> condition);

}  // namespace quillane::sql
