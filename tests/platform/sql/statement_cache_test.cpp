// Statements kept prepared by their shape: a statement run again with other literals gives what it gives
// when it is rewritten and compiled afresh; what a literal decides (a column's name, an ORDER BY
// position) stays part of the shape; the cache is bounded and follows schema changes. And a connection
// that holds its reads sees one state of the database until it lets go.
#include <gtest/gtest.h>

#include <functional>

#include "platform/sql/errors.h"
#include "platform/sql/lexer.h"
#include "platform/sql/statement_cache.h"
#include "platform/sql/statement_shape.h"
#include "support/automation_test.h"
#include "sql_fixture.h"

namespace quillane::testing {
namespace {

struct Repeat {
  const char* first;
  const char* firstRows;
  const char* second;  // the same shape with other literals (or what only looks so)
  const char* secondRows;
};

const Repeat kRepeats[] = {
    {"SELECT FName FROM t_Item WHERE FItemID = 1", "Bolt", "SELECT FName FROM t_Item WHERE FItemID = 2", "Nut"},
    {"SELECT FNumber FROM t_Item WHERE FName = 'bolt'", "01", "SELECT FNumber FROM t_Item WHERE FName = 'ACME'", "C1"},
    // select-list literals name and type the result's columns
    {"SELECT 'a', FItemID FROM t_Item WHERE FItemID = 1", "'a',FItemID: a,1",
     "SELECT 'b', FItemID FROM t_Item WHERE FItemID = 2", "'b',FItemID: b,2"},
    // an ORDER BY position is a column, not a value
    {"SELECT FNumber, FName FROM t_Item ORDER BY 1", "01,Bolt;02,Nut;C1,Acme",
     "SELECT FNumber, FName FROM t_Item ORDER BY 2", "C1,Acme;01,Bolt;02,Nut"},
    {"SELECT TOP 1 FNumber FROM t_Item ORDER BY FNumber", "01", "SELECT TOP 2 FNumber FROM t_Item ORDER BY FNumber",
     "01;02"},
    {"SELECT FNumber FROM t_Item WHERE FNumber LIKE '0!%' ESCAPE '!'", "", "SELECT FNumber FROM t_Item WHERE FNumber LIKE "
     "'0%' ESCAPE '!'", "01;02"},
    // a binary literal of no bytes is an empty byte string, not NULL
    {"SELECT COUNT(*) FROM t_Item WHERE FModifyTime > 0x0000000000000002", "1",
     "SELECT COUNT(*) FROM t_Item WHERE FModifyTime > 0x", "3"},
    // integers beyond a double's 53 bits stay exact
    {"SELECT 1 WHERE 9007199254740993 - 9007199254740992 = 1", "1", "SELECT 1 WHERE 9007199254740995 - 9007199254740992 = 3",
     "1"},
    // reals beyond the range of doubles are read as the text reads them: an infinity, a zero
    {"SELECT 1 WHERE 1e0 > 2e0 AND 1e0 < 1e-1", "", "SELECT 1 WHERE 1e999 > 1e308 AND 1e-400 < 1e-320", "1"},
    // a shape whose text does not compile with parameters runs as written
    {"SELECT FName FROM t_Item WHERE FNumber = '0' + CAST(1 AS varchar(1))", "Bolt",
     "SELECT FName FROM t_Item WHERE FNumber = '0' + CAST(2 AS varchar(1))", "Nut"},
};

// The rows, after the columns' names when the statement names them by literals.
std::string rowsWithNames(sql::Recordset& rs) {
  std::string names;
  for (std::int32_t c = 0; c < rs.FieldCount(); ++c)
    names += (c ? "," : "") + rs.FieldName(static_cast<std::size_t>(c));
  return (names.find('\'') == std::string::npos ? "" : names + ": ") + RenderRows(rs);
}

void PrintTo(const Repeat& c, std::ostream* os) { *os << c.first; }

class StatementCache : public ::testing::TestWithParam<Repeat> {};

TEST_P(StatementCache, ASecondRunGivesWhatItsOwnTextGives) {
  const Repeat& c = GetParam();
  SqlFixture cached;
  EXPECT_EQ(rowsWithNames(*cached.connection().GetAnyRecordSet(c.first)), c.firstRows);
  EXPECT_EQ(rowsWithNames(*cached.connection().GetAnyRecordSet(c.second)), c.secondRows) << "run after " << c.first;
  SqlFixture fresh;
  fresh.connection().database().statements().setCapacity(0);
  EXPECT_EQ(rowsWithNames(*fresh.connection().GetAnyRecordSet(c.second)), c.secondRows) << "compiled as written";
}

INSTANTIATE_TEST_SUITE_P(Table, StatementCache, ::testing::ValuesIn(kRepeats));

TEST(StatementCacheBound, KeepsNoMoreThanItsCapacity) {
  SqlFixture db;
  sql::StatementCache& cache = db.connection().database().statements();
  cache.setCapacity(3);
  for (const char* column : {"FItemID", "FNumber", "FName", "FDetail", "FParentID"})
    db.connection().GetAnyRecordSet(std::string("SELECT ") + column + " FROM t_Item WHERE FItemID = 1");
  EXPECT_EQ(cache.size(), 3u);
  EXPECT_EQ(CStr(db.connection().GetAnyRecordSet("SELECT FNumber FROM t_Item WHERE FItemID = 2")->Value(0)), "02");
}

// A text run twice is known with its statement; whatever the cache lets go of afterwards (the statement,
// dropped past the capacity or with the writes after a schema change, or what it knew of texts), the
// same text with other values runs as its own text runs.
TEST(StatementCacheBound, AKnownTextRunsAsWrittenAfterTheCacheLetGoOfIt) {
  auto name = [](sql::Connection& c, int id) {
    return CStr(c.GetAnyRecordSet("SELECT FName FROM t_Item WHERE FItemID = " + std::to_string(id))->Value(0));
  };
  struct Case {
    const char* what;
    std::function<void(sql::Connection&)> letGo;
  };
  const Case cases[] = {
      {"the statement dropped past the capacity",
       [](sql::Connection& c) { c.GetAnyRecordSet("SELECT FNumber FROM t_Item WHERE FItemID = 1"); }},
      {"the texts forgotten", [](sql::Connection& c) {
         // Texts that begin alike: the known one keeps its place among the skeletons seen, the texts
         // learnt since outnumber what is kept of them.
         for (const char* text : {"SELECT FName FROM t_Item WHERE FNumber = '01'", "SELECT FName FROM t_Item WHERE FName = 'Nut'",
                                  "SELECT FName FROM t_Item WHERE FDetail = 0 AND FItemID = 1",
                                  "SELECT FNumber FROM t_Item WHERE FItemID = 2"})
           c.GetAnyRecordSet(text);
       }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    SqlFixture db;
    sql::Connection& c = db.connection();
    c.database().statements().setCapacity(1);
    EXPECT_EQ(name(c, 1), "Bolt");
    EXPECT_EQ(name(c, 2), "Nut");
    k.letGo(c);
    EXPECT_EQ(name(c, 3), "Acme");
    EXPECT_EQ(name(c, 1), "Bolt");
  }
  // The writes forgotten: the schema changed between two transactions that write the same text.
  SqlFixture db;
  sql::Connection& c = db.connection();
  for (int id : {1, 2}) {
    c.BeginTrans();
    c.Execute("UPDATE t_Item SET FName = 'Name" + std::to_string(id) + "' WHERE FItemID = " + std::to_string(id));
    c.CommitTrans();
  }
  c.Execute("ALTER TABLE t_Item ADD FLater int");
  c.BeginTrans();
  c.Execute("UPDATE t_Item SET FName = 'Name3' WHERE FItemID = 3");
  c.CommitTrans();
  EXPECT_EQ(name(c, 2), "Name2");
  EXPECT_EQ(name(c, 3), "Name3");
}

// The table is made again with a narrower column after a write to it was prepared: by this connection
// outside a transaction or inside the one that wrote, or by another connection between two of this
// one's transactions. The next write follows the new type.
TEST(StatementCacheBound, AWriteFollowsTheTypeOfATableMadeAgain) {
  enum class MadeAgain { WithoutTransaction, InTheSameTransaction, ByAnotherConnection };
  for (MadeAgain when : {MadeAgain::WithoutTransaction, MadeAgain::InTheSameTransaction, MadeAgain::ByAnotherConnection}) {
    SCOPED_TRACE(static_cast<int>(when));
    SqlFixture db;
    sql::Connection& c = db.connection();
    sql::Connection other;
    other.setConnString(db.connectString());
    if (when != MadeAgain::WithoutTransaction) c.BeginTrans();
    c.Execute("CREATE TABLE t_Again (FValue int)");
    c.Execute("INSERT INTO t_Again (FValue) VALUES ('12')");
    if (when == MadeAgain::ByAnotherConnection) c.CommitTrans();
    sql::Connection& maker = when == MadeAgain::ByAnotherConnection ? other : c;
    maker.Execute("DROP TABLE t_Again");
    maker.Execute("CREATE TABLE t_Again (FValue varchar(1))");
    if (when == MadeAgain::ByAnotherConnection) c.BeginTrans();
    AutomationError e = ErrorOf([&] { c.Execute("INSERT INTO t_Again (FValue) VALUES ('34')"); });
    EXPECT_EQ(e.description, "String or binary data would be truncated.");
  }
}

// Only a statement that surely leaves the schema alone lets the next write skip asking for it.
TEST(StatementCacheBound, TellsWhatCannotChangeTheSchema) {
  struct Case {
    const char* sql;
    bool cannot;
  };
  const Case cases[] = {
      {"SELECT 1", true},
      {"  insert INTO t VALUES (1)", true},
      {"-- a note\n Update t SET a = 1", true},
      {"/* DROP TABLE t */ DELETE FROM t", true},
      {"SELECTED", false},
      {"CREATE TABLE t (a)", false},
      {"-- SELECT\nDROP TABLE t", false},
      {"/* unclosed SELECT", false},
      {"PRAGMA writable_schema = 1", false},
      {"ROLLBACK TO quillane_batch", false},
      {"BEGIN IMMEDIATE", false},
      {"WITH x AS (SELECT 1) DELETE FROM t", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(sql::CannotChangeSchema(c.sql), c.cannot) << c.sql;
}

// Another connection names item 1 so.
void writeBeside(SqlFixture& db, const std::string& name) {
  sql::Connection other;
  other.setConnString(db.connectString());
  other.Execute("UPDATE t_Item SET FName = '" + name + "' WHERE FItemID = 1");
}

std::string nameOfOne(sql::Connection& c) {
  return CStr(c.GetAnyRecordSet("SELECT FName FROM t_Item WHERE FItemID = 1")->Value(0));
}

TEST(HeldReads, SeeOneStateUntilCloseConn) {
  SqlFixture db;
  sql::Connection& c = db.connection();
  c.HoldReads();
  EXPECT_EQ(nameOfOne(c), "Bolt");
  writeBeside(db, "Changed");
  EXPECT_EQ(nameOfOne(c), "Bolt") << "the state the first read saw";
  EXPECT_EQ(ErrorOf([&] { c.CommitTrans(); }).description, "No transaction is active.");
  c.CloseConn();
  EXPECT_EQ(nameOfOne(c), "Changed");
  writeBeside(db, "Later");
  EXPECT_EQ(nameOfOne(c), "Later") << "without a hold every statement reads what is there";
}

// The second round runs texts the connection knows by their skeleton, without lexing them again.
TEST(HeldReads, EndWhenTheConnectionWrites) {
  for (bool inTransaction : {false, true}) {
    SqlFixture db;
    sql::Connection& c = db.connection();
    std::string before = "Bolt";
    for (const char* mine : {"Mine", "Again"}) {
      SCOPED_TRACE(mine);
      c.HoldReads();
      EXPECT_EQ(nameOfOne(c), before);
      if (inTransaction) c.BeginTrans();
      c.Execute(std::string("UPDATE t_Item SET FName = '") + mine + "' WHERE FItemID = 2");
      if (inTransaction) c.CommitTrans();
      sql::Connection other;
      other.setConnString(db.connectString());
      EXPECT_EQ(CStr(other.GetAnyRecordSet("SELECT FName FROM t_Item WHERE FItemID = 2")->Value(0)), mine)
          << "committed, not kept in the held transaction";
      before = std::string("Changed") + mine;
      writeBeside(db, before);
      EXPECT_EQ(nameOfOne(c), before) << "reads are no longer held";
    }
  }
}

// A text found to have another text's skeleton without the lexer is one the lexer gives that skeleton,
// with the same literals.
void expectMatchesOnlyAsLexed(std::string_view text, const std::string& skeleton) {
  std::vector<sql::LiteralView> matched{{sql::TokenKind::Word, "before"}};
  std::vector<sql::Token> lexed;
  std::string lexedSkeleton, unescaped = "kept";
  const bool lexes = sql::LexSkeleton(text, lexedSkeleton, lexed);
  if (!sql::MatchSkeleton(text, sql::PatternOf(skeleton), matched, unescaped)) {
    EXPECT_EQ(matched.size(), 1u) << "a text that does not match gains no literals";
    EXPECT_EQ(unescaped, "kept");
    return;
  }
  ASSERT_TRUE(lexes) << text;
  EXPECT_EQ(lexedSkeleton, skeleton) << text;
  ASSERT_EQ(matched.size(), lexed.size() + 1) << text;
  for (std::size_t l = 0; l < lexed.size(); ++l) {
    EXPECT_EQ(matched[l + 1].kind, lexed[l].kind) << text;
    EXPECT_EQ(matched[l + 1].text, lexed[l].text) << text;
  }
}

// The library's statements again and again with values of every awkward kind: each is found by the
// skeleton of the first of its kind where it lexes to it, and never where it does not.
TEST(Skeletons, AreFoundWithoutTheLexerOnlyWhereTheLexerWouldFindThem) {
  const char* templates[] = {
      "UPDATE t_Item SET FNumber = @,FName=@,FParentID=@,FDetail=@ WHERE FItemClassID=2 AND FItemID=@",
      "INSERT INTO t_Department (FItemID,FNumber,FName) VALUES (@,@,@)",
      "Select FItemID From t_Item Where UUID=@ AND FItemClassID=@",
      "SELECT x FROM t WHERE a=@@ AND b=@ /* @ */ ORDER BY 1",
  };
  const char* values[] = {"1",      "0",        "22.5",     "1e5",   "2E-3",  ".5",     "0x1F",   "0x",
                          "'x'",    "N'x'",     "'it''s'",  "''",    "'--'",  "'/*'",   "'a'b'",  "'x",
                          "NULL",   "-3",       "1else",    "'\x01'", "7 e",   "c1",     "'1'+'2'", "5.",
                          "N'中文'", "'中文'",  "0e",       "1.5e+7"};
  for (const char* pattern : templates) {
    std::string first;
    for (const char* p = pattern; *p; ++p) first += *p == '@' ? std::string("1") : std::string(1, *p);
    std::string skeleton;
    std::vector<sql::Token> literals;
    ASSERT_TRUE(sql::LexSkeleton(first, skeleton, literals));
    for (const char* a : values)
      for (const char* b : values) {
        std::string text;
        int slot = 0;
        for (const char* p = pattern; *p; ++p)
          text += *p != '@' ? std::string(1, *p) : std::string(slot++ % 2 ? b : a);
        SCOPED_TRACE(text);
        expectMatchesOnlyAsLexed(text, skeleton);
      }
  }
  // What the matching is for: the same statement with other plain values is found.
  std::string skeleton;
  std::vector<sql::Token> literals;
  ASSERT_TRUE(sql::LexSkeleton("UPDATE t SET a='x', b=1 WHERE c=2", skeleton, literals));
  std::vector<sql::LiteralView> matched;
  std::string unescaped;
  ASSERT_TRUE(sql::MatchSkeleton("UPDATE t SET a=N'it''s', b=22.5 WHERE c=7", sql::PatternOf(skeleton), matched, unescaped));
  ASSERT_EQ(matched.size(), 3u);
  EXPECT_EQ(matched[0].text, "it's");
  EXPECT_EQ(matched[1].text, "22.5");
  EXPECT_FALSE(sql::MatchSkeleton("UPDATE t SET a='x', b=1 WHERE c=0x0A", sql::PatternOf(skeleton), matched, unescaped))
      << "a binary for a number";
  // Every string with doubled quotes of one text is undone where the views of the others stay valid.
  matched.clear();
  unescaped.clear();
  skeleton.clear();
  ASSERT_TRUE(sql::LexSkeleton("UPDATE t SET a='x', b='y' WHERE c='z'", skeleton, literals));
  ASSERT_TRUE(sql::MatchSkeleton("UPDATE t SET a='a''1', b='plain' WHERE c='it''s'''", sql::PatternOf(skeleton), matched,
                                 unescaped));
  ASSERT_EQ(matched.size(), 3u);
  EXPECT_EQ(matched[0].text, "a'1");
  EXPECT_EQ(matched[1].text, "plain");
  EXPECT_EQ(matched[2].text, "it's'");

}

// Two texts of one skeleton lex alike but for the values of their literals (a number with an exponent
// apart from one without), which the skeleton gives as Lex gives them; texts that lex otherwise have
// other skeletons.
TEST(Skeletons, TellTextsApartAsTheLexerDoes) {
  struct Case {
    const char* first;
    const char* second;
    bool same;
  };
  const Case cases[] = {
      {"SELECT a FROM t WHERE b = 1", "SELECT a FROM t WHERE b = 22.5", true},
      {"SELECT a FROM t WHERE b = 2e1", "SELECT a FROM t WHERE b = 22.5E3", true},
      {"SELECT a FROM t WHERE b = 'x'", "SELECT a FROM t WHERE b = 'it''s'", true},
      {"SELECT a FROM t WHERE b = 'x'", "SELECT a FROM t WHERE b = N'x'", true},
      {"SELECT a FROM t WHERE b > 0x01FF", "SELECT a FROM t WHERE b > 0x", true},
      {"-- it's\nSELECT a FROM t WHERE b = 1", "-- it's\nSELECT a FROM t WHERE b = 2", true},
      {"SELECT [a'b] FROM t WHERE b = 1", "SELECT [a'b] FROM t WHERE b = 2", true},
      {"SELECT a FROM t WHERE b = 1", "SELECT a FROM t WHERE b = '1'", false},
      {"SELECT a FROM t WHERE b = 1", "SELECT a FROM t WHERE b =  1", false},
      // A number with an exponent is a float to SQL Server, one without numeric (column_writes.h).
      {"SELECT a FROM t WHERE b = 1", "SELECT a FROM t WHERE b = 22.5E3", false},
      {"SELECT a FROM t WHERE b = 1", "SELECT a FROM t WHERE b = 1\nSELECT 2", false},
      {"SELECT 0ELSE", "SELECT 0E1", false},
      {"SELECT a FROM t WHERE b = c1", "SELECT a FROM t WHERE b = c 1", false},
      {"SELECT a /* 'x' */ FROM t", "SELECT a /* 'y' */ FROM t", false},
      // Where a literal meets the token before it, or a number meets a letter e after it.
      {"SELECT a FROM t WHERE b='1'", "SELECT a FROM t WHERE b=N'1'", true},
      {"SELECT c1'x' FROM t", "SELECT c1N'x' FROM t", false},
      {"SELECT c1'x' FROM t", "SELECT c12 FROM t", false},
      {"SELECT 1'x' FROM t", "SELECT 1.5 FROM t", false},
      {"SELECT b.'x' FROM t", "SELECT b.5 FROM t", false},
      {"SELECT 1e5,x FROM t", "SELECT 1e,x FROM t", false},
      {"SELECT 1 else FROM t", "SELECT 2 else FROM t", true},
      {"SELECT 0else FROM t", "SELECT 1else FROM t", true},
      {"SELECT a FROM t WHERE b = 'x' --'", "SELECT a FROM t WHERE b = '--' --'", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.first) + " | " + c.second);
    std::string skeletons[2];
    for (int k = 0; k < 2; ++k) {
      std::string_view text = k == 0 ? c.first : c.second;
      std::vector<sql::Token> literals, lexed;
      ASSERT_TRUE(sql::LexSkeleton(text, skeletons[k], literals));
      for (const sql::Token& t : sql::Lex(text))
        if (sql::IsLiteral(t)) lexed.push_back(t);
      ASSERT_EQ(literals.size(), lexed.size());
      for (std::size_t l = 0; l < lexed.size(); ++l) {
        EXPECT_EQ(literals[l].kind, lexed[l].kind);
        EXPECT_EQ(literals[l].text, lexed[l].text);
      }
    }
    EXPECT_EQ(skeletons[0] == skeletons[1], c.same);
    expectMatchesOnlyAsLexed(c.second, skeletons[0]);
  }
  std::string skeleton;
  std::vector<sql::Token> literals;
  // Blanks and comments stay as written; each literal leaves its kind (D a text, C a number, e its exponent).
  ASSERT_TRUE(sql::LexSkeleton("SELECT x, 'it''s' /*c*/ FROM t WHERE b=2e1 ", skeleton, literals));
  EXPECT_EQ(skeleton, "SELECT\x02 x\x02,\x02 \x01" "D /*c*/ FROM\x02 t\x02 WHERE\x02 b\x02=\x02\x01" "Ce ");
  skeleton.clear();
  literals.clear();
  EXPECT_FALSE(sql::LexSkeleton("SELECT 'unclosed", skeleton, literals)) << "the whole road raises the error";
  EXPECT_FALSE(sql::LexSkeleton("SELECT '\x01'", skeleton, literals)) << "the skeleton's own marks";
}

}  // namespace
}  // namespace quillane::testing
