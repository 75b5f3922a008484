// SQL functions through which the rewritten text converts operands as SQL Server does where they cannot
// be written with the store function alone (operand_types.h).
#pragma once

struct sqlite3_context;
struct sqlite3_value;

namespace quillane::sql {

// quillane_as_number(value, number): value converted to the type SQL Server gives the number literal
// bound as number (int for an integer that fits one, numeric of the literal's digits otherwise), with
// SQL Server's refusal where it does not convert. The statement cache binds literals as parameters,
// so which of the two a literal is shows only in the bound value.
inline constexpr const char* kAsNumberFunction = "quillane_as_number";
void AsNumberFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv);

// quillane_divisor(value): the value, or SQL Server's "Divide by zero" error when it is a zero number;
// SQLite's own division by zero gives NULL, which would select or drop rows without a word.
inline constexpr const char* kDivisorFunction = "quillane_divisor";
void DivisorFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv);

}  // namespace quillane::sql
