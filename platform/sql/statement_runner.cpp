#include "platform/sql/statement_runner.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "platform/automation/errors.h"
#include "platform/automation/vbconv.h"
#include "platform/automation/vbtext.h"
#include "platform/sql/database.h"
#include "platform/sql/rewriter.h"
#include "platform/sql/statement_cache.h"
#include "platform/sql/statement_shape.h"

namespace quillane::sql {
namespace {

// A literal of the statement bound where its shape has a parameter, as the value SQLite would have
// read from the literal: integers that fit 64 bits as integers, other numbers as reals. An exact
// number (no exponent) with more digits than a real keeps is bound as its text: the store function,
// handed the parameter as the literal's digits too (column_writes.h), keeps every one. Texts are bound
// in place: the literals outlive the run, and the statement lets go of them when it is reset.
void bindLiteral(Statement& stmt, int index, const Token& t) {
  if (t.kind == TokenKind::String) return stmt.bindTextInPlace(index, t.text);
  if (t.kind == TokenKind::Binary) return stmt.bindBlob(index, BinaryLiteralBytes(t.text));
  std::int64_t integer = 0;
  const char* end = t.text.data() + t.text.size();
  if (t.text.find_first_of(".eE") == std::string::npos) {
    auto [stop, ec] = std::from_chars(t.text.data(), end, integer);
    if (ec == std::errc() && stop == end) return stmt.bindInteger(index, integer);
  }
  if (ExactBeyondDouble(t.text)) return stmt.bindTextInPlace(index, t.text);
  stmt.bindReal(index, std::strtod(t.text.c_str(), nullptr));
}

// Whether a text is an integer as SQLite writes one: an optional minus, then "0" or digits that do not
// begin with 0. A column of an integer type or bit stores such a text as that integer (its numeric
// affinity), as the store function does.
bool isIntegerText(std::string_view s) {
  const bool negative = s.starts_with('-');
  if (negative) s.remove_prefix(1);
  if (s.empty() || (s[0] == '0' && (s.size() > 1 || negative))) return false;
  return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Whether a text is a date (with a time) as the store function writes one into a column of the type:
// "YYYY-MM-DD" of a day the calendar has and the type holds; for datetime also "YYYY-MM-DD HH:MM:SS" of
// a time after midnight (a whole second is a whole number of its 1/300 s ticks).
bool isStoredDateText(SqlType type, std::string_view s) {
  const bool withTime = s.size() == 19;
  if (s.size() != 10 && !(withTime && type == SqlType::DateTime)) return false;
  auto number = [&](std::size_t at, std::size_t digits, int& out) {
    auto [stop, ec] = std::from_chars(s.data() + at, s.data() + at + digits, out);
    return ec == std::errc() && stop == s.data() + at + digits && s[at] != '-' && s[at] != '+';
  };
  int y = 0, m = 0, d = 0;
  if (!number(0, 4, y) || s[4] != '-' || !number(5, 2, m) || s[7] != '-' || !number(8, 2, d)) return false;
  if (m < 1 || m > 12 || d < 1) return false;
  int cy = 0, cm = 0, cd = 0;
  CivilFromDays(DaysFromCivil(y, static_cast<unsigned>(m), static_cast<unsigned>(d)), cy, cm, cd);
  if (cy != y || cm != m || cd != d) return false;
  const std::string_view day = s.substr(0, 10);
  if (type == SqlType::DateTime && day < "1753-01-01") return false;
  if (type == SqlType::SmallDateTime && (day < "1900-01-01" || day > "2079-06-06")) return false;
  if (type == SqlType::Date && day < "0001-01-01") return false;
  if (!withTime) return true;
  int hour = 0, minute = 0, second = 0;
  return s[10] == ' ' && number(11, 2, hour) && s[13] == ':' && number(14, 2, minute) && s[16] == ':' &&
         number(17, 2, second) && hour <= 23 && minute <= 59 && second <= 59 && hour + minute + second > 0;
}

// Whether a number literal, or a text written as an integer, is stored by the store function as it is
// bound in a decimal or money column: digits with a point only between digits, no more decimals than
// the column's scale and no more whole digits than it holds, and at most 15 digits in all, so that it
// is stored as the INTEGER or REAL it is bound as (the column's numeric affinity makes a whole REAL an
// INTEGER, as the store function does), not as the text of its digits.
bool isExactFit(const ColumnType& type, const Token& t) {
  if (t.kind == TokenKind::String ? !isIntegerText(t.text) : t.kind != TokenKind::Number) return false;
  std::string_view number = t.text;
  if (number.starts_with('-')) number.remove_prefix(1);
  const std::size_t point = number.find('.');
  std::string_view whole = number.substr(0, point);
  const std::string_view fraction = point == std::string_view::npos ? std::string_view() : number.substr(point + 1);
  auto digits = [](std::string_view s) { return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; }); };
  if (whole.empty() || (point != std::string_view::npos && fraction.empty()) || !digits(whole) || !digits(fraction))
    return false;
  while (whole.size() > 1 && whole[0] == '0') whole.remove_prefix(1);
  if (whole == "0") whole = {};
  const bool decimal = type.sqlType == SqlType::Decimal;
  if (decimal && (type.scale < 0 || type.length < type.scale)) return false;
  const std::size_t scale = decimal ? static_cast<std::size_t>(type.scale) : 4;
  const std::size_t wholeDigits = decimal ? static_cast<std::size_t>(type.length - type.scale)
                                  : type.sqlType == SqlType::SmallMoney ? 5 : 14;
  return fraction.size() <= scale && whole.size() <= wholeDigits && whole.size() + fraction.size() <= 15;
}

// Whether an integer literal, or a text written as an integer, is one bindLiteral binds as an integer
// the column's type holds as it is.
bool isIntegerFit(SqlType type, const Token& t) {
  if (t.kind == TokenKind::String ? !isIntegerText(t.text) : t.kind != TokenKind::Number) return false;
  std::int64_t integer = 0;
  const char* end = t.text.data() + t.text.size();
  auto [stop, ec] = std::from_chars(t.text.data(), end, integer);
  if (ec != std::errc() || stop != end) return false;
  switch (type) {
    case SqlType::Bit: return integer == 0 || integer == 1;
    case SqlType::TinyInt: return integer >= 0 && integer <= 255;
    case SqlType::SmallInt: return integer >= INT16_MIN && integer <= INT16_MAX;
    case SqlType::Int: return integer >= INT32_MIN && integer <= INT32_MAX;
    default: return true;
  }
}

// Whether the store function stores what bindLiteral binds for the literal, unchanged, in a column of
// the type of a plain write. Any other literal goes through the store function.
bool fitsAsBound(const ColumnType& type, const Token& t) {
  switch (type.sqlType) {
    case SqlType::Char:
      return t.kind == TokenKind::String &&
             (type.length == kNoLimit || Len(t.text) <= static_cast<std::size_t>(type.length));
    case SqlType::Bit:
    case SqlType::TinyInt:
    case SqlType::SmallInt:
    case SqlType::Int:
    case SqlType::BigInt: return isIntegerFit(type.sqlType, t);
    case SqlType::DateTime:
    case SqlType::SmallDateTime:
    case SqlType::Date: return t.kind == TokenKind::String && isStoredDateText(type.sqlType, t.text);
    case SqlType::Decimal:
    case SqlType::Money:
    case SqlType::SmallMoney: return isExactFit(type, t);
    default: return false;
  }
}

// Whether the literal bound to ?p leaves the plain statement of the entry storing what the wrapped one
// stores: it is no plain write, or it fits its column as bound.
bool keepsPlain(const StatementCache::Entry& entry, std::size_t p, const Token& literal) {
  return p >= entry.plainTypes.size() || entry.plainTypes[p].sqlType == SqlType::Unknown ||
         fitsAsBound(entry.plainTypes[p], literal);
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
  bool fits = entry->plain != nullptr;
  for (std::size_t p = 0; fits && p < shape->parameters.size(); ++p)
    fits = keepsPlain(*entry, p + 1, statement[shape->parameters[p]]);
  Statement* chosen = statementFor(db, *entry, fits);
  if (!chosen) return runAsWritten(db, statement);
  Statement& stmt = *chosen;
  ResetAfterwards reset{stmt};
  for (std::size_t p = 0; p < shape->parameters.size(); ++p)
    bindLiteral(stmt, static_cast<int>(p + 1), statement[shape->parameters[p]]);
  return rowsOf(stmt, entry->columns);
}

bool RunCachedShape(Database& db, const std::string& shapeKey, std::span<const Token> literals,
                    std::span<const std::size_t> parameterOf, std::optional<Rowset>& rows, std::size_t rowLimit) {
  StatementCache::Entry* entry = db.statements().find(shapeKey);
  if (!entry) return false;
  bool fits = entry->plain != nullptr;
  for (std::size_t k = 0; fits && k < literals.size(); ++k)
    if (parameterOf[k] > 0) fits = keepsPlain(*entry, parameterOf[k], literals[k]);
  Statement* chosen = statementFor(db, *entry, fits);
  if (!chosen) return false;
  Statement& stmt = *chosen;
  ResetAfterwards reset{stmt};
  for (std::size_t k = 0; k < literals.size(); ++k)
    if (parameterOf[k] > 0) bindLiteral(stmt, static_cast<int>(parameterOf[k]), literals[k]);
  rows = rowsOf(stmt, entry->columns, rowLimit);
  return true;
}

}  // namespace quillane::sql
