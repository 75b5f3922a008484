#include "platform/sql/first_value.h"

#include "platform/automation/vbtext.h"
#include "platform/sql/compat.h"
#include "platform/sql/database.h"
#include "platform/sql/statement_runner.h"

namespace quillane::sql {

bool RunKnownFirstValue(Database& db, const std::string& skeleton, std::span<const Token> literals,
                        std::string_view column, std::optional<Variant>& value) {
  const StatementCache::KnownText* known = KnownTextOf(db, skeleton, literals);
  // A text that may write takes RunKnownText's road, which ends a held read and prepares the write.
  if (!known || known->writes) return false;
  StatementCache::Entry* entry = db.statements().find(known->shapeKey);
  if (!entry || !entry->statement) return false;
  const std::vector<RowsetColumn>& columns = entry->columns;
  std::size_t at = 0;
  while (at < columns.size() && !SameText(columns[at].name, column)) ++at;
  if (at == columns.size()) return false;
  db.beginHeldRead();
  Statement& stmt = *entry->statement;
  // Ready for its next run whatever happens in this one, holding none of these literals.
  struct ResetAfterwards {
    Statement& stmt;
    ~ResetAfterwards() { stmt.resetAndRelease(); }
  } reset{stmt};
  for (std::size_t k = 0; k < literals.size(); ++k)
    if (known->parameterOf[k] > 0) BindLiteral(stmt, static_cast<int>(known->parameterOf[k]), literals[k]);
  if (stmt.step()) value = stmt.valueAt(columns, at);
  else value.reset();
  return true;
}

}  // namespace quillane::sql
