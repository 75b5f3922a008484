// Which column a name in a statement stands for, as SQL Server binds it: a name in a query is a column
// of a table that query reads (after FROM or JOIN, or the table an UPDATE or DELETE names), else of a
// query around it, nearest first; "x.name" looks for the table or alias x the same way. Used where
// the layer must know a column's declared type to treat an expression as SQL Server would.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sql/column_writes.h"
#include "platform/sql/lexer.h"

namespace quillane::sql {

class ColumnScopes {
 public:
  // The queries of the statement and what each reads. The tokens must outlive the object.
  ColumnScopes(std::span<const Token> tokens, ColumnCatalog& catalog);

  // The declared type text of the column named by the name ending at position k ("name" or "x.name",
  // the last part at k); nothing where the name is no column of a table the statement reads, is
  // ambiguous, or may be a column of a derived table (no table of its query has it) or a view, whose
  // types the catalogue does not give.
  std::optional<std::string> declaredTypeAt(std::size_t k);
  // The table of the account set that column is of, on the same terms.
  std::optional<std::string> tableAt(std::size_t k);

 private:
  struct Source {
    std::string table, alias;
    bool known;  // a table of the database (not a derived table)
  };
  struct Scope {
    std::size_t parent;
    std::vector<Source> sources;
  };

  void readSources(std::size_t from, Scope& scope);
  // Whether the table or view lists the column (the catalogue gives the type of a table's columns only).
  bool isColumnOf(const std::string& table, const std::string& column);

  std::span<const Token> t_;
  ColumnCatalog& catalog_;
  std::vector<Scope> scopes_;
  std::vector<std::size_t> scopeOf_;  // per token
};

// The table of the column named at position name of a statement, read once: ColumnScopes(...).tableAt.
std::optional<std::string> TableOfColumn(std::span<const Token> tokens, std::size_t name, ColumnCatalog& catalog);

// SQLite's rule for a declared type: INT first, then CHAR, CLOB or TEXT give TEXT affinity.
bool HasTextAffinity(std::string_view declared);

}  // namespace quillane::sql
