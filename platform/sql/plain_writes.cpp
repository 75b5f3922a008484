#include "platform/sql/plain_writes.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "platform/automation/vbconv.h"
#include "platform/automation/vbtext.h"
#include "platform/sql/stored_values.h"
#include "platform/sql/text_length.h"

namespace quillane::sql {
namespace {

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
  if (withTime && (type != SqlType::DateTime || s[10] != ' ')) return false;
  int y = 0, m = 0, d = 0, hour = 0, minute = 0, second = 0;
  if (!ReadPlainDate(s, y, m, d, hour, minute, second)) return false;
  if (m < 1 || m > 12 || d < 1) return false;
  const std::int64_t days = DaysFromCivil(y, static_cast<unsigned>(m), static_cast<unsigned>(d));
  int cy = 0, cm = 0, cd = 0;
  CivilFromDays(days, cy, cm, cd);
  if (cy != y || cm != m || cd != d) return false;
  const HeldRange held = DayRange(type);
  if (days < held.first || days > held.last) return false;
  if (!withTime) return true;
  return hour <= 23 && minute <= 59 && second <= 59 && hour + minute + second > 0;
}

// Whether a number literal, or a text written as an integer, is stored by the store function as it is
// bound in a decimal or money column: digits with a point only between digits, no more decimals than
// the column's scale and no more whole digits than it holds, and at most 15 digits in all, so that it
// is stored as the INTEGER or REAL it is bound as (the column's numeric affinity makes a whole REAL an
// INTEGER, as the store function does), not as the text of its digits.
bool isExactFit(const ColumnType& type, const LiteralView& t) {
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
bool isIntegerFit(SqlType type, const LiteralView& t) {
  if (t.kind == TokenKind::String ? !isIntegerText(t.text) : t.kind != TokenKind::Number) return false;
  std::int64_t integer = 0;
  if (!IntegerOfDigits(t.text, integer)) return false;
  if (type == SqlType::Bit) return integer == 0 || integer == 1;
  const HeldRange held = IntegerRange(type);
  return integer >= held.first && integer <= held.last;
}

}  // namespace

bool MayWritePlain(SqlType type) {
  switch (type) {
    case SqlType::Char:
    case SqlType::Bit:
    case SqlType::TinyInt:
    case SqlType::SmallInt:
    case SqlType::Int:
    case SqlType::BigInt:
    case SqlType::DateTime:
    case SqlType::SmallDateTime:
    case SqlType::Date:
    case SqlType::Decimal:
    case SqlType::Money:
    case SqlType::SmallMoney: return true;
    default: return false;
  }
}

bool StoresAsBound(const ColumnType& type, const LiteralView& t) {
  switch (type.sqlType) {
    case SqlType::Char: return t.kind == TokenKind::String && TextFits(type, t.text);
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

}  // namespace quillane::sql
