// The functions a statement may call: those of SQL Server that the SQLite engine gives SQL Server's
// results for. A call of any other function is refused with one line, before SQLite sees it: a SQL
// Server function it does not have (LEN, LEFT, CONVERT, GETDATE...) would fail in SQLite's words, and
// one of SQLite's own (LENGTH, SUBSTR, IIF...) would run where SQL Server stops, or give other results.
#pragma once

#include <span>
#include <string_view>

#include "platform/sql/lexer.h"

namespace quillane::sql {

// The names, in the order the README lists them.
std::span<const std::string_view> ReadFunctions();

// Raises the provider's error for the first call of a function ReadFunctions does not list, in a
// SELECT, INSERT, UPDATE or DELETE as the library's text gives it.
void RefuseUnreadFunctions(std::span<const Token> statement);

}  // namespace quillane::sql
