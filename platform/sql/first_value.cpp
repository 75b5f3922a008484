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
  // A caller asks the same column of a text again and again.
  if (entry->askedColumnAt == static_cast<std::size_t>(-1) || entry->askedColumn != column) {
    const std::vector<RowsetColumn>& columns = entry->columns;
    std::size_t at = 0;
    while (at < columns.size() && !SameText(columns[at].name, column)) ++at;
    if (at == columns.size()) return false;
    entry->askedColumn = column;
    entry->askedColumnAt = at;
  }
  const std::size_t at = entry->askedColumnAt;
  db.beginHeldRead();
  return RunCachedFirstValue(db, *known, literals, at, value);
}

}  // namespace quillane::sql
