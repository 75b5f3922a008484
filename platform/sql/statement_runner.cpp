#include "platform/sql/statement_runner.h"

#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/automation/errors.h"
#include "platform/sql/database.h"
#include "platform/sql/plain_writes.h"
#include "platform/sql/rewriter.h"
#include "platform/sql/statement_cache.h"
#include "platform/sql/statement_shape.h"

namespace quillane::sql {
namespace {

// A literal of the statement bound where its shape has a parameter, as the value SQLite would have
// read from the literal: integers that fit 64 bits as integers, other numbers as reals. An exact
// number (no exponent) with more digits than a real keeps is bound as its text: the store function,
// handed the parameter as the literal's digits too (column_writes.h), keeps every one. Texts are bound
// where they stand: the literals outlive the run, and the statement lets go of them when it is reset.
void bindLiteral(Statement& stmt, int index, const LiteralView& t) {
  if (t.kind == TokenKind::String) return stmt.bindTextInPlace(index, t.text);
  if (t.kind == TokenKind::Binary) return stmt.bindBlob(index, BinaryLiteralBytes(t.text));
  // Digits alone are read whole as an integer; a point or an exponent makes another number.
  std::int64_t integer = 0;
  if (IntegerOfDigits(t.text, integer)) return stmt.bindInteger(index, integer);
  if (ExactBeyondDouble(t.text)) return stmt.bindTextInPlace(index, t.text);
  const char* end = t.text.data() + t.text.size();
  // Both give the nearest double; beyond the range of doubles from_chars gives none, strtod an
  // infinity or a zero.
  double real = 0;
  auto [realStop, realEc] = std::from_chars(t.text.data(), end, real);
  if (realEc != std::errc() || realStop != end) real = std::strtod(std::string(t.text).c_str(), nullptr);
  stmt.bindReal(index, real);
}

// Whether the literal bound to ?p leaves the plain statement of the entry storing what the wrapped one
// stores: it is no plain write, or it fits its column as bound.
bool keepsPlain(const StatementCache::Entry& entry, std::size_t p, const LiteralView& literal) {
  return p >= entry.plainTypes.size() || entry.plainTypes[p].sqlType == SqlType::Unknown ||
         StoresAsBound(entry.plainTypes[p], literal);
}

std::optional<Rowset> rowsOf(Statement& stmt, const std::vector<RowsetColumn>& columns,
                             std::size_t limit = static_cast<std::size_t>(-1)) {
  if (columns.empty()) {
    while (stmt.step()) {
    }
    return std::nullopt;
  }
  return Rowset{columns, stmt.readRows(columns, limit)};
}

std::optional<Rowset> runAsWritten(Database& db, std::span<const Token> statement) {
  Statement stmt(db, RewriteStatement(statement, db));
  return rowsOf(stmt, stmt.columns());
}

// A write with plain writes is kept as the statement that stores them as bound: the library's values
// mostly fit their columns, and the store function costs more than the rest of the write. The statement
// that wraps them is prepared only once a run needs it. False, with nothing kept, for another statement
// or one whose plain text does not prepare.
bool preparePlain(Database& db, std::vector<Token>& withParameters, const StatementShape& shape,
                  StatementCache::Entry& entry) {
  std::vector<PlainWrite> plainWrites;
  try {
    std::string text = RewriteStatement(withParameters, db, &plainWrites);
    if (plainWrites.empty()) return false;
    entry.plain = std::make_unique<Statement>(db, text);
  } catch (const AutomationError&) {
    return false;
  }
  entry.columns = entry.plain->columns();
  entry.plainTypes.resize(shape.parameters.size() + 1);
  for (const PlainWrite& w : plainWrites)
    if (w.parameter < entry.plainTypes.size()) entry.plainTypes[w.parameter] = w.type;
  entry.withParameters = std::move(withParameters);
  return true;
}

// The prepared statement of a shape seen for the first time; nothing when its text does not prepare
// with parameters where the literals stood (the statement as written then says what is wrong with it).
std::optional<StatementCache::Entry> prepare(Database& db, std::span<const Token> statement,
                                             const StatementShape& shape) {
  StatementCache::Entry entry;
  std::vector<Token> withParameters = WithParameters(statement, shape);
  entry.writes = statement[0].is("INSERT") || statement[0].is("UPDATE");
  if (entry.writes && preparePlain(db, withParameters, shape, entry)) return entry;
  try {
    entry.statement = std::make_unique<Statement>(db, RewriteStatement(withParameters, db));
  } catch (const AutomationError&) {
    return std::nullopt;
  }
  entry.columns = entry.statement->columns();
  return entry;
}

// The statement to run the entry's shape with: the plain one while every plain write fits its column,
// else the one that wraps every value written, prepared the first time a run needs it. Null when that
// one does not prepare: the statement then runs as written.
Statement* statementFor(Database& db, StatementCache::Entry& entry, bool fits) {
  if (entry.plain && fits) return entry.plain.get();
  if (!entry.statement) {
    try {
      entry.statement = std::make_unique<Statement>(db, RewriteStatement(entry.withParameters, db));
    } catch (const AutomationError&) {
      return nullptr;
    }
  }
  return entry.statement.get();
}

// Leaves a cached statement ready for its next run, whatever happened in this one, holding none of
// this run's literals.
struct ResetAfterwards {
  Statement& stmt;
  ~ResetAfterwards() { stmt.resetAndRelease(); }
};

// Runs a cached shape with the literals of one run, which eachLiteral(use) hands as use(parameter,
// literal): through the plain statement while every plain write fits its column, else through the one
// that wraps every value written; read(statement) steps it and reads what its caller wants. False when
// that one does not prepare.
template <class EachLiteral, class Read>
bool runEntry(Database& db, StatementCache::Entry& entry, const EachLiteral& eachLiteral, const Read& read) {
  bool fits = entry.plain != nullptr;
  if (fits) eachLiteral([&](std::size_t p, const LiteralView& literal) { fits = fits && keepsPlain(entry, p, literal); });
  Statement* chosen = statementFor(db, entry, fits);
  if (!chosen) return false;
  ResetAfterwards reset{*chosen};
  eachLiteral([&](std::size_t p, const LiteralView& literal) { bindLiteral(*chosen, static_cast<int>(p), literal); });
  read(*chosen);
  return true;
}

}  // namespace

std::optional<Rowset> RunStatement(Database& db, std::span<const Token> statement) {
  StatementCache& cache = db.statements();
  std::optional<StatementShape> shape = cache.capacity() > 0 ? ShapeOf(statement) : std::nullopt;
  if (!shape) return runAsWritten(db, statement);
  StatementCache::Entry* entry = cache.find(shape->key);
  if (!entry) {
    std::optional<StatementCache::Entry> fresh = prepare(db, statement, *shape);
    if (!fresh) return runAsWritten(db, statement);
    entry = &cache.add(std::move(shape->key), std::move(*fresh));
  }
  std::optional<Rowset> rows;
  auto eachLiteral = [&](auto&& use) {
    for (std::size_t p = 0; p < shape->parameters.size(); ++p) use(p + 1, ViewOf(statement[shape->parameters[p]]));
  };
  auto read = [&](Statement& stmt) { rows = rowsOf(stmt, entry->columns); };
  if (!runEntry(db, *entry, eachLiteral, read)) return runAsWritten(db, statement);
  return rows;
}

namespace {

template <class Literal, class Read>
bool runCachedShape(Database& db, const StatementCache::KnownText& known, std::span<const Literal> literals,
                    const Read& read) {
  StatementCache::Entry* entry = db.statements().entryOf(known);
  if (!entry) return false;
  auto eachLiteral = [&](auto&& use) {
    for (std::size_t p = 0; p < known.bound.size(); ++p) {
      const Literal& literal = literals[known.bound[p]];
      use(p + 1, LiteralView{literal.kind, literal.text});
    }
  };
  return runEntry(db, *entry, eachLiteral, [&](Statement& stmt) { read(stmt, entry->columns); });
}

}  // namespace

bool RunCachedShape(Database& db, const StatementCache::KnownText& known, std::span<const LiteralView> literals,
                    std::optional<Rowset>& rows, std::size_t rowLimit) {
  return runCachedShape(db, known, literals, [&](Statement& stmt, const std::vector<RowsetColumn>& columns) {
    rows = rowsOf(stmt, columns, rowLimit);
  });
}

bool RunCachedShape(Database& db, const StatementCache::KnownText& known, std::span<const Token> literals,
                    std::optional<Rowset>& rows, std::size_t rowLimit) {
  return runCachedShape(db, known, literals, [&](Statement& stmt, const std::vector<RowsetColumn>& columns) {
    rows = rowsOf(stmt, columns, rowLimit);
  });
}

bool RunCachedFirstValue(Database& db, const StatementCache::KnownText& known, std::span<const Token> literals,
                         std::size_t column, std::optional<Variant>& value) {
  return runCachedShape(db, known, literals, [&](Statement& stmt, const std::vector<RowsetColumn>& columns) {
    if (stmt.step()) value = stmt.valueAt(columns, column);
    else value.reset();
  });
}

}  // namespace quillane::sql
