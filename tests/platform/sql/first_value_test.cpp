// The first value of a text the connection has run before, read from the statement kept for texts of
// its skeleton: what the text's own recordset gives in its first row, typed alike; nothing run where the
// kept statement cannot stand for the text.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "platform/sql/first_value.h"
#include "platform/sql/lexer.h"
#include "platform/sql/recordset.h"
#include "sql_fixture.h"

namespace quillane::testing {
namespace {

struct FirstValueCase {
  const char* what;
  const char* learnt;  // run as text first
  const char* asked;   // a text of the same skeleton, or what only looks so
  const char* column;
  bool runs;           // false: the caller must run the text itself
};

const FirstValueCase kCases[] = {
    {"a text value, the column named in another case", "SELECT FName FROM t_Item WHERE FItemID = 1",
     "SELECT FName FROM t_Item WHERE FItemID = 2", "fname", true},
    {"no row", "SELECT FItemID FROM t_Item WHERE FNumber = '01' AND FName = 'Bolt'",
     "SELECT FItemID FROM t_Item WHERE FNumber = '01' AND FName = 'Nut'", "FItemID", true},
    {"letter case and quotes in the value", "SELECT FItemID FROM t_Item WHERE FName = 'x'",
     "SELECT FItemID FROM t_Item WHERE FName = 'ACME''s'", "FItemID", true},
    {"a typed column", "SELECT FDetail, FModifyTime FROM t_Item WHERE FItemID = 1",
     "SELECT FDetail, FModifyTime FROM t_Item WHERE FItemID = 3", "FModifyTime", true},
    {"the first of several rows", "SELECT FNumber FROM t_Item WHERE FItemClassID = 4 ORDER BY FNumber DESC",
     "SELECT FNumber FROM t_Item WHERE FItemClassID = 1 ORDER BY FNumber DESC", "FNumber", true},
    {"a column the rows lack", "SELECT FName FROM t_Item WHERE FItemID = 1", "SELECT FName FROM t_Item WHERE FItemID = 2",
     "FNumber", false},
    {"a literal that is part of the shape", "SELECT 'a' FROM t_Item WHERE FItemID = 1",
     "SELECT 'b' FROM t_Item WHERE FItemID = 2", "'b'", false},
    {"a skeleton never run", "SELECT FName FROM t_Item WHERE FItemID = 1",
     "SELECT FNumber FROM t_Item WHERE FItemID = 2", "FNumber", false},
    {"a write", "UPDATE t_ICItem SET FNumber = 'a' WHERE FItemID = 1",
     "UPDATE t_ICItem SET FNumber = 'b' WHERE FItemID = 2", "FNumber", false},
};

void PrintTo(const FirstValueCase& c, std::ostream* os) { *os << c.what; }

class KnownFirstValue : public ::testing::TestWithParam<FirstValueCase> {};

TEST_P(KnownFirstValue, GivesWhatTheTextsOwnFirstRowGives) {
  const FirstValueCase& c = GetParam();
  SqlFixture fixture;
  sql::Connection& connection = fixture.connection();
  connection.GetAnyRecordSet(c.learnt);
  const std::string before = RenderRows(*connection.GetAnyRecordSet("SELECT FItemID, FNumber FROM t_ICItem"));

  std::string skeleton;
  std::vector<sql::Token> literals;
  ASSERT_TRUE(sql::LexSkeleton(c.asked, skeleton, literals));
  std::optional<Variant> value;
  ASSERT_EQ(sql::RunKnownFirstValue(connection.database(), skeleton, literals, c.column, value), c.runs);
  EXPECT_EQ(RenderRows(*connection.GetAnyRecordSet("SELECT FItemID, FNumber FROM t_ICItem")), before) << "nothing written";
  if (!c.runs) return;

  SqlFixture fresh;
  fresh.connection().database().statements().setCapacity(0);
  std::shared_ptr<sql::Recordset> rs = fresh.connection().GetAnyRecordSet(c.asked);
  if (rs->Eof()) {
    EXPECT_FALSE(value.has_value());
  } else {
    ASSERT_TRUE(value.has_value());
    EXPECT_EQ(*value, rs->Value(c.column));
    EXPECT_EQ(value->type(), rs->Value(c.column).type());
  }
  // Stepped to its first row only, the kept statement is ready for its next run all the same.
  EXPECT_EQ(RenderRows(*connection.GetAnyRecordSet(c.asked)), RenderRows(*fresh.connection().GetAnyRecordSet(c.asked)));
}

INSTANTIATE_TEST_SUITE_P(Table, KnownFirstValue, ::testing::ValuesIn(kCases));

// The place of the column asked for is kept with the statement from one lookup to the next: each
// lookup still gets the column it names.
TEST(KnownFirstValueColumns, AreEachTheOneAskedFor) {
  SqlFixture fixture;
  sql::Connection& connection = fixture.connection();
  connection.GetAnyRecordSet("SELECT FNumber, FName FROM t_Item WHERE FItemID = 1");
  std::string skeleton;
  std::vector<sql::Token> literals;
  ASSERT_TRUE(sql::LexSkeleton("SELECT FNumber, FName FROM t_Item WHERE FItemID = 2", skeleton, literals));
  struct Ask {
    const char* column;
    std::optional<std::string> value;  // none: not a column of the rows, the caller runs the text
  };
  const Ask asks[] = {{"FName", "Nut"}, {"FNumber", "02"}, {"fname", "Nut"}, {"FItemID", std::nullopt},
                      {"", std::nullopt}, {"FName", "Nut"}};
  for (const Ask& ask : asks) {
    SCOPED_TRACE(ask.column);
    std::optional<Variant> value;
    ASSERT_EQ(sql::RunKnownFirstValue(connection.database(), skeleton, literals, ask.column, value), ask.value.has_value());
    if (ask.value) {
      EXPECT_EQ(*value, Variant(*ask.value));
    }
  }
}

}  // namespace
}  // namespace quillane::testing
