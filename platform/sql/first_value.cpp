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
  StatementCache::Entry* entry = db.statements().entryOf(*known);
  if (!entry) return false;
  const std::vector<RowsetColumn>& columns = entry->columns;
  std::size_t at = 0;
  while (at < columns.size() && !SameText(columns[at].name, column)) ++at;
  if (at == columns.size()) return false;
  db.beginHeldRead();
  return RunCachedFirstValue(db, *known, literals, at, value);
}

}  // namespace quillane::sql
