#include "platform/sql/exact_columns.h"

#include <sqlite3.h>

#include <cmath>
#include <limits>
#include <string_view>

namespace quillane::sql {
namespace {

// A double that a decimal of at most four places and fifteen digits reads back as (most amounts and
// rates are one) is that decimal. It is the double's shortest text, as Decimal::FromDouble would find
// it: a decimal of fifteen digits that reads back as the double is the nearest one to it. Found so, it
// costs no printing and reading back, which cost more than reading all the rest of a row.
std::optional<Decimal> fewDecimals(double d) {
  double power = 1;
  for (int scale = 0; scale <= 4; ++scale, power *= 10) {
    const double scaled = d * power;
    if (!(std::fabs(scaled) < 1e15)) return std::nullopt;
    const double whole = std::nearbyint(scaled);
    if (whole / power == d) return Decimal::FromScaled(static_cast<std::int64_t>(whole), scale);
  }
  return std::nullopt;
}

// Every digit the stored value holds: a REAL by the shortest text that reads back as the same double
// (what another program meant when it wrote 0.1000000000000001 there), a text or BLOB to its last digit.
// Nothing when 38 digits cannot hold it so (1e-39): no column's scale reaches that far, and reading it
// as the 0 it rounds to would send a number nobody stored.
std::optional<Decimal> storedNumber(sqlite3_stmt* stmt, int column) {
  Decimal d;
  switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_INTEGER: return Decimal(sqlite3_column_int64(stmt, column));
    case SQLITE_FLOAT: {
      const double real = sqlite3_column_double(stmt, column);
      if (std::optional<Decimal> few = fewDecimals(real)) return few;
      if (Decimal::FromTextExactly(Decimal::ShortestText(real), true, d) != Decimal::Parsed::Ok) return std::nullopt;
      return d;
    }
    case SQLITE_TEXT:
    case SQLITE_BLOB: {
      const auto* bytes = static_cast<const char*>(sqlite3_column_blob(stmt, column));
      std::string_view text(bytes ? bytes : "", static_cast<std::size_t>(sqlite3_column_bytes(stmt, column)));
      if (Decimal::FromTextExactly(text, true, d) != Decimal::Parsed::Ok) return std::nullopt;
      return d;
    }
    default: return std::nullopt;
  }
}

}  // namespace

std::optional<Variant> ExactColumnValue(sqlite3_stmt* stmt, int column, const ColumnType& type) {
  const bool money = type.kind == ValueKind::Currency;
  const int scale = money ? 4 : type.scale;
  const std::optional<Decimal> stored = storedNumber(stmt, column);
  if (!stored) return std::nullopt;
  // A value with more decimals than the scale is one the column cannot hold, as much as one too large:
  // rounding it here would change what the export sends without a word. The store function rounds what
  // the library writes, so only another program's value can be refused here.
  std::optional<Decimal> d = stored->rescaled(scale);
  if (!d || !(*d == *stored)) return std::nullopt;
  if (!money) {
    if (d->digits() > type.length) return std::nullopt;
    return Variant(*d);
  }
  std::optional<Currency> c = MoneyOf(*d, type.sqlType);
  if (!c) return std::nullopt;
  return Variant(*c);
}

std::string StoredNumberText(sqlite3_stmt* stmt, int column) {
  if (sqlite3_column_type(stmt, column) == SQLITE_FLOAT) {
    const std::string shortest = Decimal::ShortestText(sqlite3_column_double(stmt, column));
    Decimal d;
    return Decimal::FromTextExactly(shortest, true, d) == Decimal::Parsed::Ok ? d.text() : shortest;
  }
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
  return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt, column))) : std::string();
}

std::optional<Currency> MoneyOf(const Decimal& d, SqlType type) {
  std::optional<std::int64_t> scaled = d.scaledInteger(4, Rounding::HalfAwayFromZero);
  const bool small = type == SqlType::SmallMoney;
  const std::int64_t low = small ? -2147483648LL : std::numeric_limits<std::int64_t>::min();
  const std::int64_t high = small ? 2147483647LL : std::numeric_limits<std::int64_t>::max();
  if (!scaled || *scaled < low || *scaled > high) return std::nullopt;
  return Currency{*scaled};
}

}  // namespace quillane::sql
