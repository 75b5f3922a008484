// GLOB on the library's connections finds what SQLite's own GLOB finds, for the partial indexes'
// patterns (read in one pass) and any other (handed to SQLite's): texts of every kind of character,
// broken UTF-8 and a NUL included, so that another SQLite program that checks the file agrees with
// every index entry the library made.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <random>
#include <string>
#include <vector>

#include "platform/sql/collation.h"
#include "sql_fixture.h"

namespace quillane::testing {
namespace {

std::vector<std::string> textsOfEveryKind() {
  std::vector<std::string> texts = {
      "", "abc", "01.0001", "a b~", "a\tb", "a\x01z", "a\x7Fz", "\xE9\x83\xA8\xE9\x97\xA8" "0001",  // 部门0001
      "\xE3\x90\x80", "\xE3\x8F\xBF", "\xE4\xB6\xBF", "\xE4\xB7\x80", "\xE4\xB8\x80", "\xE9\xBF\xBF", "\xEA\x80\x80",
      "\xEF\xBC\x90\xEF\xBC\x91", "\xC3\xA9mile", "\xD0\x94\xD0\x9E\xD0\x9C", "\xF0\x9F\x98\x80",
      "\xC1\x81", "\xE0\x80\x80", "\xED\xA0\x80", "\xEF\xBF\xBE", "\xEF\xBF\xBF", "\xF8\x88\x80\x80\x80",
      "\x80", "a\xBF" "b", "\xE4\xB8", "\xE4\xB8\x80\x80\x80", std::string("ab\0\xC3\xA9", 5),
      std::string("\0abc", 4), "\xFE\xFF", "\xC3",
  };
  // And texts of random bytes, the same every run.
  std::mt19937 random(54);
  const std::string alphabet = std::string("a Z~\x01\x1F\x7F", 7) + "\x80\xBF\xC0\xC3\xA9\xE0\xE3\xE4\xB8\xE9\xBF\xED\xEF\xF0\xF8\xFE";
  for (int n = 0; n < 3000; ++n) {
    std::string text;
    for (int k = std::uniform_int_distribution<int>(1, 9)(random); k > 0; --k)
      text += alphabet[std::uniform_int_distribution<std::size_t>(0, alphabet.size() - 1)(random)];
    texts.push_back(text);
  }
  return texts;
}

int globOn(sqlite3* db, const std::string& text, const std::string& pattern) {
  sqlite3_stmt* stmt = nullptr;
  EXPECT_EQ(sqlite3_prepare_v2(db, "SELECT ?1 GLOB ?2", -1, &stmt, nullptr), SQLITE_OK);
  sqlite3_bind_text(stmt, 1, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
  sqlite3_bind_text(stmt, 2, pattern.data(), static_cast<int>(pattern.size()), SQLITE_TRANSIENT);
  EXPECT_EQ(sqlite3_step(stmt), SQLITE_ROW);
  const int result = sqlite3_column_type(stmt, 0) == SQLITE_NULL ? -1 : sqlite3_column_int(stmt, 0);
  sqlite3_finalize(stmt);
  return result;
}

TEST(Glob, FindsWhatSqlitesOwnFinds) {
  SqlFixture fixture;
  sqlite3* library = fixture.connection().database().handle();
  sqlite3* plain = nullptr;
  ASSERT_EQ(sqlite3_open(":memory:", &plain), SQLITE_OK);
  const std::vector<std::string> patterns = {sql::kNotPlainGlobs[0], sql::kNotPlainGlobs[1], "a*", "*[a-c]?", "[^x]*",
                                             "", "*", "?b*", "*\xC3\xA9*"};
  for (const std::string& pattern : patterns)
    for (const std::string& text : textsOfEveryKind())
      ASSERT_EQ(globOn(library, text, pattern), globOn(plain, text, pattern)) << pattern << " / " << text;
  sqlite3_close(plain);
}

}  // namespace
}  // namespace quillane::testing
