#include "platform/sql/function_calls.h"

#include <string_view>

namespace quillane::sql {
namespace {

// ISNULL and object_id are rewritten into SQLite's words (rewriter.h); the others mean in SQLite what
// they mean in SQL Server for the values an account set holds.
constexpr std::string_view kRead[] = {"ISNULL", "COALESCE", "NULLIF", "UPPER", "LOWER", "LTRIM", "RTRIM",
                                      "ABS",    "MAX",      "MIN",    "COUNT", "SUM",   "object_id"};

// Words that a "(" may follow without calling a function.
bool precedesParenthesis(const Token& t) {
  if (t.keyword != Keyword::None) return true;
  for (std::string_view word : {"AND", "OR", "NOT", "IN", "EXISTS", "ON", "WHEN", "THEN", "IS", "LIKE", "BETWEEN",
                                "JOIN", "TOP", "LIMIT", "ALL", "ANY", "SOME", "DISTINCT", "SET", "WITH"})
    if (t.is(word)) return true;
  return false;
}

}  // namespace

std::optional<std::string> UnreadFunction(std::span<const Token> t) {
  for (std::size_t k = 0; k + 1 < t.size(); ++k) {
    if (!t[k + 1].isSymbol("(") || !t[k].isName() || precedesParenthesis(t[k])) continue;
    // A qualified name is no function SQL Server has built in.
    bool read = !(k > 0 && t[k - 1].isSymbol("."));
    if (read) {
      read = false;
      for (std::string_view name : kRead) read = read || t[k].is(name);
    }
    if (!read) return t[k].text;
  }
  return std::nullopt;
}

}  // namespace quillane::sql
