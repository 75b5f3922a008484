#include "platform/sql/conversion_functions.h"

#include <sqlite3.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <string_view>

#include "platform/sql/column_types.h"
#include "platform/sql/stored_values.h"

namespace quillane::sql {
namespace {

// numeric(p, s) of a literal's plain digits: p counts the digits (at least the scale, at least 1), s
// those after the point.
ColumnType numericOf(std::string_view digits) {
  if (digits.starts_with('-') || digits.starts_with('+')) digits.remove_prefix(1);
  const std::size_t point = digits.find('.');
  std::string_view whole = digits.substr(0, point);
  while (!whole.empty() && whole.front() == '0') whole.remove_prefix(1);
  const std::size_t scale = point == std::string_view::npos ? 0 : digits.size() - point - 1;
  const std::size_t precision = std::max<std::size_t>(whole.size() + scale, std::max<std::size_t>(scale, 1));
  ColumnType type = ColumnTypeOf("decimal");
  type.length = static_cast<std::int32_t>(std::min<std::size_t>(precision, 38));
  type.scale = static_cast<std::int32_t>(std::min<std::size_t>(scale, 38));
  return type;
}

// The shortest plain text that reads back as the double.
std::string plainDigits(double d) {
  char buffer[64];
  for (int precision = 1; precision <= 17; ++precision) {
    std::snprintf(buffer, sizeof buffer, "%.*g", precision, d);
    if (std::strtod(buffer, nullptr) == d) break;
  }
  // Without an exponent: "%f" with as many decimals as the shortest form needs.
  std::string shortest = buffer;
  const std::size_t e = shortest.find_first_of("eE");
  if (e == std::string::npos) return shortest;
  const int exponent = std::atoi(shortest.c_str() + e + 1);
  const std::size_t point = shortest.find('.');
  const int mantissaDecimals = point == std::string::npos || point > e ? 0 : static_cast<int>(e - point - 1);
  std::snprintf(buffer, sizeof buffer, "%.*f", std::max(0, mantissaDecimals - exponent), d);
  return buffer;
}

// The SQL Server type of the number literal as the statement runner binds it: an integer as an
// integer, other numbers as reals, or as their text where a double would not keep every digit.
ColumnType literalType(sqlite3_value* literal) {
  switch (sqlite3_value_type(literal)) {
    case SQLITE_INTEGER: {
      const std::int64_t i = sqlite3_value_int64(literal);
      if (i >= std::numeric_limits<std::int32_t>::min() && i <= std::numeric_limits<std::int32_t>::max())
        return ColumnTypeOf("int");
      return numericOf(std::to_string(i));
    }
    case SQLITE_FLOAT: return numericOf(plainDigits(sqlite3_value_double(literal)));
    default: {
      const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(literal));
      return numericOf(text ? std::string_view(text, static_cast<std::size_t>(sqlite3_value_bytes(literal))) : "0");
    }
  }
}

}  // namespace

void AsNumberFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
  ConvertValue(ctx, literalType(argv[1]), argv[0]);
}

void DivisorFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
  const int type = sqlite3_value_type(argv[0]);
  const bool zero = (type == SQLITE_INTEGER && sqlite3_value_int64(argv[0]) == 0) ||
                    (type == SQLITE_FLOAT && sqlite3_value_double(argv[0]) == 0.0);
  if (!zero) return sqlite3_result_value(ctx, argv[0]);
  sqlite3_result_error(ctx, "Divide by zero error encountered.", -1);
}

}  // namespace quillane::sql
