#include "platform/sql/glob.h"

#include <sqlite3.h>

#include <optional>
#include <string_view>

#include "platform/sql/collation.h"

namespace quillane::sql {
namespace {

// One character as SQLite's GLOB reads it: a byte below 0xC0 as itself (a stray continuation byte
// too), a first byte from 0xC0 with every continuation byte after it, and what decodes below 0x80, to
// a surrogate or to U+FFFE/U+FFFF as U+FFFD.
char32_t readCharacter(const unsigned char*& at, const unsigned char* end) {
  char32_t c = *at++;
  if (c < 0xC0) return c;
  c = c < 0xE0 ? c & 0x1F : c < 0xF0 ? c & 0x0F : c < 0xF8 ? c & 0x07 : c < 0xFC ? c & 0x03 : c < 0xFE ? c & 0x01 : 0;
  while (at < end && (*at & 0xC0) == 0x80) c = (c << 6) + (0x3F & *at++);
  if (c < 0x80 || (c & 0xFFFFF800) == 0xD800 || (c & 0xFFFFFFFE) == 0xFFFE) c = 0xFFFD;
  return c;
}

// Whether the text (up to a NUL, where GLOB stops reading) holds a character that is not of the kind.
template <class Kind>
bool holdsCharacterNotOf(std::string_view text, Kind kind) {
  const auto* at = reinterpret_cast<const unsigned char*>(text.data());
  const auto* end = at + text.size();
  while (at < end && *at != 0)
    if (!kind(readCharacter(at, end))) return true;
  return false;
}

// SQLite's own GLOB, which the library's function stands in front of on its connections: asked on a
// connection of the thread's own that has no function of that name.
class BuiltInGlob {
 public:
  BuiltInGlob() {
    if (sqlite3_open_v2(":memory:", &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_MEMORY, nullptr) == SQLITE_OK)
      sqlite3_prepare_v3(db_, "SELECT ?1 GLOB ?2", -1, SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr);
  }
  ~BuiltInGlob() {
    sqlite3_finalize(stmt_);
    sqlite3_close_v2(db_);
  }
  BuiltInGlob(const BuiltInGlob&) = delete;
  BuiltInGlob& operator=(const BuiltInGlob&) = delete;

  void resultOf(sqlite3_context* ctx, sqlite3_value* pattern, sqlite3_value* text) {
    if (!stmt_) return sqlite3_result_error_nomem(ctx);
    sqlite3_bind_value(stmt_, 1, text);
    sqlite3_bind_value(stmt_, 2, pattern);
    if (sqlite3_step(stmt_) == SQLITE_ROW)
      sqlite3_result_value(ctx, sqlite3_column_value(stmt_, 0));
    else
      sqlite3_result_error(ctx, sqlite3_errmsg(db_), -1);
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
  }

 private:
  sqlite3* db_ = nullptr;
  sqlite3_stmt* stmt_ = nullptr;
};

}  // namespace

void GlobFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
  const std::optional<std::string_view> pattern = TextBytes(argv[0]);
  if (pattern && (*pattern == kNotPlainGlobs[0] || *pattern == kNotPlainGlobs[1])) {
    const std::optional<std::string_view> text = TextBytes(argv[1]);
    if (!text) return sqlite3_result_null(ctx);
    const bool holds = *pattern == kNotPlainGlobs[0] ? holdsCharacterNotOf(*text, IsPrintableAscii)
                                                     : holdsCharacterNotOf(*text, IsPlainCharacter);
    return sqlite3_result_int(ctx, holds ? 1 : 0);
  }
  thread_local BuiltInGlob builtIn;
  builtIn.resultOf(ctx, argv[0], argv[1]);
}

}  // namespace quillane::sql
