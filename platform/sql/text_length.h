// How long a text is for a column of SQL Server's text types. The account set's collation is a
// Chinese one: a char, varchar or text column holds its text in code page 936 and its declared length
// counts bytes of that code page (an ASCII character takes one, a Chinese character two), so
// varchar(40) holds 40 letters but 20 Chinese characters. An nchar, nvarchar or ntext column holds
// Unicode and counts characters.
#pragma once

#include <cstddef>
#include <string_view>

#include "platform/sql/column_types.h"

namespace quillane::sql {

// The length of a UTF-8 text as a column of the type counts it. A character code page 936 has no
// byte for counts one byte: SQL Server stores it as "?".
std::size_t StoredTextLength(const ColumnType& type, std::string_view utf8);

// Whether the text fits a column of the type (a char type; any length fits one of no limit).
bool TextFits(const ColumnType& type, std::string_view utf8);

}  // namespace quillane::sql
