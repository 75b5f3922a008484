// Conditions of the library's text (and of a caller's filter) select, through the layer, the rows the
// account set's collation selects: trailing blanks, case beyond ASCII and width do not count, accents
// do; the collation holds where a function, a literal or CASE stands on the left, in IN, BETWEEN and
// order; LIKE reads sets and ranges. The lookups by a text keep to the column's index.
#include <gtest/gtest.h>

#include "platform/sql/collation.h"
#include "platform/sql/unfolded_indexes.h"
#include "sql_fixture.h"

namespace quillane::testing {
namespace {

class TextFilters : public ::testing::Test {
 protected:
  TextFilters() {
    sql::Database& db = fixture.connection().database();
    db.execScript(
        "CREATE INDEX ix_Number ON t_Item (FNumber); CREATE INDEX ix_Name ON t_Item (FName);"
        "INSERT INTO t_Item (FItemID, FItemClassID, FNumber, FName) VALUES (101, 9, '01.0001', 'Alpha'), "
        "(102, 9, '０１.０００２', 'ДОМ'), (103, 9, '01.0003 ', 'émile'), (104, 9, '01.0004', 'Ａｂｃ'), "
        "(105, 9, '01.0005', 'abc'), (106, 9, '01.0006', 'emile');"
        "INSERT INTO t_BarCode (FTypeID, FItemID, FBarCode) VALUES (1, 105, 'x1');");
    sql::InstallUnfoldedIndexes(db);
  }
  std::string idsWhere(const std::string& condition) {
    return RenderRows(*fixture.connection().GetAnyRecordSet(
        "SELECT FItemID FROM t_Item WHERE FItemClassID = 9 AND (" + condition + ") ORDER BY FItemID"));
  }
  SqlFixture fixture;
};

TEST_F(TextFilters, SelectWhatTheAccountSetsCollationSelects) {
  const struct {
    const char* condition;
    const char* ids;
  } cases[] = {
      // Trailing blanks, on either side.
      {"FName = 'Alpha  '", "101"},
      {"FNumber = '01.0003'", "103"},
      {"FName <> 'alpha '", "102;103;104;105;106"},
      // Case beyond ASCII; accents count.
      {"FName = 'дом'", "102"},
      {"FName = 'ÉMILE'", "103"},
      {"FName = 'emile'", "106"},
      // Width, on either side.
      {"FName = 'ａｂｃ'", "104;105"},
      {"FNumber = '01.0002'", "102"},
      {"FNumber = '０１.０００１'", "101"},
      {"FName IN ('ABC', 'дом')", "102;104;105"},
      // A function, a literal or CASE on the left.
      {"'abc' IN (FName)", "104;105"},
      {"ISNULL(FName, '') = 'ABC'", "104;105"},
      {"COALESCE(FName, '') = 'ABC'", "104;105"},
      {"LOWER(FName) = 'ABC'", "104;105"},
      {"FName + '!' = 'ABC!'", "104;105"},
      {"CASE WHEN FName = 'abc' THEN 'y' ELSE 'n' END = 'Y'", "104;105"},
      {"CASE FName WHEN 'ABC' THEN 1 ELSE 0 END = 1", "104;105"},
      // Order.
      {"FName BETWEEN 'a' AND 'f'", "101;103;104;105;106"},
      {"FName > 'Z'", "102"},
      {"FName NOT BETWEEN 'a' AND 'f'", "102"},
      // LIKE: sets, ranges, case and width.
      {"FNumber LIKE '01.000[1-3]'", "101;102;103"},
      {"FNumber LIKE '01.000[^1]'", "102;103;104;105;106"},
      {"FNumber LIKE '0[0-9]%'", "101;102;103;104;105;106"},
      {"FNumber LIKE '%[.]%'", "101;102;103;104;105;106"},
      {"FName LIKE 'É%'", "103"},
      {"FName NOT LIKE 'a%'", "102;103;106"},
      // A subquery's own table.
      {"EXISTS (SELECT 1 FROM t_BarCode b WHERE b.FItemID = t_Item.FItemID AND b.FBarCode = 'X1 ')", "105"},
  };
  for (const auto& c : cases) EXPECT_EQ(idsWhere(c.condition), c.ids) << c.condition;
}

TEST_F(TextFilters, LookupsByATextKeepToTheColumnsIndex) {
  const std::string statements[] = {
      "SELECT FItemID FROM t_Item WHERE FItemClassID=9 AND FNumber='01.0001'",
      "Select FItemID From t_Item Where FNumber='01.0001' AND FName='Alpha'",
      "UPDATE t_Item SET FName='x' WHERE FItemClassID=9 AND FNumber='01.0001'",
      "DELETE FROM t_Item WHERE FName='Alpha'",
      "SELECT FItemID FROM t_Item WHERE FNumber='01.0001' OR FName='Alpha'",
      "SELECT FItemID FROM t_Item WHERE FNumber LIKE '01.%' ESCAPE '\\'",
  };
  for (const std::string& text : statements) {
    const std::string plan = PlanAsRun(fixture.connection().database(), text);
    SCOPED_TRACE(text + "\n" + plan);
    EXPECT_NE(plan.find("SEARCH t_Item USING"), std::string::npos);
    EXPECT_TRUE(ScansOnlyTextsThatAreNotPlain(plan));
  }
}

TEST_F(TextFilters, ColumnsThatAreNotTextKeepTheirOwnComparison) {
  // A collation named on a comparison of INT columns would keep their indexes from being used.
  EXPECT_EQ(RewrittenAsRun(fixture.connection().database(), "SELECT b.FBarCode FROM t_BarCode b JOIN t_Item i ON b.FItemID = i.FItemID WHERE "
                        "FTypeID = 1 AND i.FItemID IN (105) AND EXISTS (SELECT 1 FROM t_ICItem c WHERE "
                        "c.FItemID = i.FItemID)")
                .find("COLLATE"),
            std::string::npos);
  EXPECT_EQ(idsWhere("FItemID = 105 OR FParentID = '0' AND FItemID < 102"), "101;105");
}

TEST_F(TextFilters, APartialIndexOfAnEarlierTextIsMadeAnewAtTheFirstWrite) {
  // As an earlier version left a file: one GLOB in the index, the schema version noted in a table of
  // its own.
  {
    sql::Database earlier(fixture.path(), sql::Database::Mode::OpenExisting);
    earlier.execScript(
        "DROP INDEX quillane_unfolded_t_Item_FNumber;"
        "CREATE INDEX quillane_unfolded_t_Item_FNumber ON t_Item (FNumber) WHERE FNumber GLOB '*[^ -~]*';"
        "DROP TABLE IF EXISTS quillane_engine_checked;"
        "CREATE TABLE quillane_schema_checked (FVersion INTEGER NOT NULL);");
    earlier.execScript("INSERT INTO quillane_schema_checked VALUES (" +
                       std::to_string(*earlier.runKept("PRAGMA schema_version")) + ");");
  }
  sql::Connection later;
  later.setConnString(fixture.connectString());
  later.Run("UPDATE t_Item SET FName = 'Beta' WHERE FItemID = 101");
  sql::Database check(fixture.path(), sql::Database::Mode::ReadExisting);
  const std::string indexSql = CStr(check.query("SELECT sql FROM sqlite_schema WHERE name = "
                                                "'quillane_unfolded_t_Item_FNumber'").rows.at(0).at(0));
  EXPECT_NE(indexSql.find(sql::kNotPlainGlobs[1]), std::string::npos) << indexSql;
  EXPECT_TRUE(check.query("SELECT 1 FROM sqlite_schema WHERE name = 'quillane_schema_checked'").rows.empty());
  EXPECT_EQ(idsWhere("FNumber = '01.0002'"), "102");
}

}  // namespace
}  // namespace quillane::testing
