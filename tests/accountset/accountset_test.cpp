// The account set: its schema, its system rows, the sample generator, and what the schema promises
// (text without case, defaults, row versions, the auxiliary-property trigger, cbAddCostObj).
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <filesystem>
#include <fstream>

#include "accountset/accountset.h"
#include "platform/automation/vbconv.h"
#include "platform/sql/column_types.h"
#include "platform/sql/connection.h"
#include "platform/sql/database.h"
#include "support/render_rows.h"
#include "support/environment.h"

namespace quillane::testing {
namespace {

// Fixture for the account-set tests: each test writes its files under its own temporary folder and
// reads them back through connections that open() builds.
class AccountSet : public ::testing::Test {
 protected:
  // Hands back a connection whose connect string comes from accountset::ConnectString for the
  // path; the tests then query it directly.
  std::shared_ptr<sql::Connection> open(const std::string& path) {
    auto c = std::make_shared<sql::Connection>();
    c->setConnString(accountset::ConnectString(path));
    return c;
  }
  // Returns the first column of the first row as text, so counts compare as strings: a COUNT(*) of
  // one row reads as "1".
  std::string one(sql::Connection& c, const std::string& sql) { return CStr(c.GetAnyRecordSet(sql)->Value(0)); }

  // Each test's database files are made under this folder; file(name) gives a path inside it.
  TempDir folder_;
};

// CreateEmpty must lay down every table, view and trigger below, plus the system rows that a new
// account set starts with.
TEST_F(AccountSet, EmptyHoldsTheTablesAndSystemRows) {
  std::string path = folder_.file("empty.db");
  accountset::CreateEmpty(path);
  auto c = open(path);
  // Each table must appear exactly once in sysobjects with type 'U'; the table's name is streamed
  // on failure to show which one is missing.
  for (const char* table :
       {"t_SystemProfile", "t_User", "t_Group", "t_AccessControl", "t_Item", "t_ItemClass", "t_BarCode",
        "t_BaseDataDeleted", "COM_ItemAuxProp", "cb_CostObj_Product", "t_Organization", "t_ICItem",
        "cbCostObj", "t_SubMessage", "t_Account", "t_Currency", "t_Settle", "t_MeasureUnit", "t_UnitGroup",
        "t_StockPlace", "t_StockPlaceGroup", "ICQCScheme", "t_Routing", "t_WorkType", "t_JobType", "t_IcTeamTime"})
    EXPECT_EQ(one(*c, std::string("SELECT COUNT(*) FROM sysobjects WHERE type = 'U' AND name = '") + table + "'"), "1")
        << table;
  for (const char* view : {"t_ICItemCore", "vwItemAuxProp", "vwAssignStock", "vwInstStock", "vwKeepStock", "vwAssigneeStock"})
    EXPECT_EQ(one(*c, std::string("SELECT COUNT(*) FROM sysobjects WHERE type = 'V' AND name = '") + view + "'"), "1")
        << view;
  EXPECT_EQ(one(*c, "SELECT COUNT(*) FROM sysobjects WHERE type = 'TR' AND name = 'COM_ItemAuxProp_Delete'"), "1");
  // The table is named in upper case here and still found, since SQLite matches table names
  // without regard to case.
  EXPECT_EQ(one(*c, "SELECT FValue FROM T_SYSTEMPROFILE WHERE FCategory='Base' AND FKey='ServicePack'"), "3.0.0.0");
  // User 16 must exist and belong to group 1.
  EXPECT_EQ(one(*c, "SELECT t_User.FUserID FROM t_Group, t_User WHERE t_Group.FUserID = t_User.FUserID AND "
                    "t_User.FUserID = 16AND t_Group.FGroupID = 1"),
            "16");
  // A new account set holds only the reserved item whose FItemID is 0, in class 0.
  EXPECT_EQ(one(*c, "SELECT COUNT(*) FROM t_Item"), "1") << "only row 0";
  EXPECT_EQ(one(*c, "SELECT FItemClassID FROM t_Item WHERE FItemID = 0"), "0");
  // Item class 2001 keeps its rows in the cbCostObj table, which the cbAddCostObj test below
  // relies on.
  EXPECT_EQ(one(*c, "SELECT FSQLTableName FROM t_ItemClass WHERE FItemClassID = 2001"), "cbCostObj");
}

TEST_F(AccountSet, RefusesAFileThatExistsAndLeavesItAlone) {
  std::string path = folder_.file("taken.db");
  // The temporary stream writes its text and closes at the end of this statement, so the file
  // exists before CreateEmpty is called.
  std::ofstream(path) << "keep me";
  EXPECT_THROW(accountset::CreateEmpty(path), AutomationError);
  std::ifstream in(path);
  // Reads the whole file back: the same text shows that the refused call neither truncated nor
  // rewrote it.
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text, "keep me");
}

TEST_F(AccountSet, DefaultsOfNewRows) {
  std::string path = folder_.file("defaults.db");
  accountset::CreateEmpty(path);
  auto c = open(path);
  // Two statements separated by CRLF go through one Execute, and both must run.
  c->Execute("INSERT INTO t_Item (FItemClassID,FLevel,FDetail,FParentID,FNumber,FName) VALUES (1,1,1,0,'01','A')\r\n"
             "INSERT INTO t_Item (FItemClassID,FLevel,FDetail,FParentID,FNumber,FName) VALUES (1,1,1,0,'02','B')");
  // FItemID <> 0 leaves out the reserved row; ordering by id puts 'A' first and 'B' second.
  auto rs = c->GetAnyRecordSet("SELECT FDeleted, FSystemType, UUID, FModifyTime FROM t_Item WHERE FItemID <> 0 ORDER BY FItemID");
  // The defaults must come back with these exact types: a 16-bit zero for FDeleted and a 32-bit
  // one for FSystemType.
  EXPECT_EQ(rs->Value("FDeleted"), Variant(std::int16_t{0}));
  EXPECT_EQ(rs->Value("FSystemType"), Variant(std::int32_t{1}));
  std::string first = CStr(rs->Value("UUID"));
  // A UUID in the 8-4-4-4-12 text form is 36 characters, and index 14 holds its version digit,
  // here 4.
  EXPECT_EQ(first.size(), 36u);
  EXPECT_EQ(first[14], '4');
  // The row version is an 8-byte blob.
  EXPECT_EQ(rs->Value("FModifyTime").as<Bytes>().size(), 8u);
  rs->MoveNext();
  // Each new row gets a UUID of its own.
  EXPECT_NE(CStr(rs->Value("UUID")), first);
  // INSERT without INTO is accepted.
  c->Execute("INSERT t_ItemClass (FNumber,FName,FName_Cht,FName_EN,FType) VALUES ('C1','Colour','Colour','Colour',3)");
  EXPECT_EQ(one(*c, "SELECT FItemClassID FROM t_ItemClass WHERE FNumber='C1' AND FName='Colour'"), "3001")
      << "classes made at run time get ids of custom classes";
  // The view lists a class made at run time under its class id as FItemID, with the class's
  // number.
  EXPECT_EQ(one(*c, "SELECT FNumber FROM vwItemAuxProp WHERE FItemID = 3001"), "C1");
}

// Every text column of the schema is declared NOCASE, so that any SQLite program reads the file and its
// indexes; the layer's comparisons ignore case and trailing blanks, as the ERP's do.
TEST_F(AccountSet, TextColumnsIgnoreCaseAndTrailingBlanks) {
  std::string path = folder_.file("nocase.db");
  accountset::CreateSample(path, 2);
  // The database is opened directly, not through a connection, so that its sqlite3 handle can be
  // passed to the C API.
  sql::Database db(path, sql::Database::Mode::OpenExisting);
  // One row per column of each table; tables named sqlite… or quillane… are left out.
  sql::Rowset columns = db.query(
      "SELECT m.name, p.name, p.type FROM sqlite_master m, pragma_table_info(m.name) p WHERE m.type = 'table' "
      "AND m.name NOT LIKE 'sqlite%' AND m.name NOT LIKE 'quillane%'");
  int textColumns = 0;
  for (const auto& row : columns.rows) {
    // Only columns whose declared type counts as text are checked.
    if (!sql::ColumnTypeOf(CStr(row[2])).isText) continue;
    const char* collation = nullptr;
    // This call reports the collation declared for the column, which must be NOCASE whatever its
    // case.
    ASSERT_EQ(sqlite3_table_column_metadata(db.handle(), "main", CStr(row[0]).c_str(), CStr(row[1]).c_str(), nullptr,
                                            &collation, nullptr, nullptr, nullptr),
              SQLITE_OK);
    EXPECT_STRCASEEQ(collation, "NOCASE") << CStr(row[0]) << "." << CStr(row[1]);
    ++textColumns;
  }
  // Requiring more than 50 text columns keeps the check from passing on a query that matched
  // almost nothing.
  EXPECT_GT(textColumns, 50);
  auto c = open(path);
  // The lower-case number 'rmb' still finds the currency stored as RMB.
  EXPECT_EQ(one(*c, "SELECT FName FROM t_Currency WHERE FNumber = 'rmb'"), "人民币");
  // A trailing blank in the number still matches exactly one row.
  EXPECT_EQ(one(*c, "SELECT COUNT(*) FROM t_Currency WHERE FNumber = 'RMB '"), "1");
}

// Every id the database hands out is an identity key that never hands out an id again: a table whose
// key is INTEGER PRIMARY KEY must say AUTOINCREMENT, or SQLite gives the highest id again once its row
// is deleted.
TEST_F(AccountSet, IdentityKeysNeverHandOutAnIdAgain) {
  std::string path = folder_.file("identity.db");
  accountset::CreateEmpty(path);
  {
    // The database lives only inside this block, so it closes when the block ends.
    sql::Database db(path, sql::Database::Mode::OpenExisting);
    // Picks tables with exactly one primary-key column declared INTEGER, the case where the key is
    // the rowid; tables with composite keys drop out because the count must be 1.
    sql::Rowset keys = db.query(
        "SELECT m.name, m.sql FROM sqlite_master m WHERE m.type = 'table' AND m.name NOT LIKE 'sqlite%' AND "
        "(SELECT COUNT(*) FROM pragma_table_info(m.name) p WHERE p.pk > 0) = 1 AND "
        "(SELECT upper(p.type) FROM pragma_table_info(m.name) p WHERE p.pk > 0) = 'INTEGER'");
    // More than ten such tables must be found, so the loop cannot pass while checking nothing.
    EXPECT_GT(keys.rows.size(), 10u);
    // AUTOINCREMENT is looked for in the table's CREATE text as sqlite_master stores it.
    for (const auto& row : keys.rows)
      EXPECT_NE(CStr(row[1]).find("AUTOINCREMENT"), std::string::npos) << CStr(row[0]) << " may hand out an id again";
  }
}

// Renders every row of every table as a line such as "t_Item|v1|v2", tables in name order and rows
// in rowid order, with NULL written out and a blob reduced to its last byte as a number; two files
// with equal dumps hold the same rows.
std::string dump(const std::string& path) {
  sql::Database db(path, sql::Database::Mode::OpenExisting);
  std::string text;
  for (const auto& table : db.query("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name").rows) {
    sql::Rowset rows = db.query("SELECT * FROM " + sql::QuoteIdentifier(CStr(table[0])) + " ORDER BY rowid");
    for (const auto& row : rows.rows) {
      text += CStr(table[0]);
      for (const Variant& v : row) text += "|" + (v.isNull() ? std::string("NULL") : v.isBytes() ? std::to_string(v.as<Bytes>().back()) : CStr(v));
      text += "\n";
    }
  }
  return text;
}

// An export reads a class's highest stamp and each page in stamp order, and an import finds links by
// number and name or by name alone: each of these must find its rows by an index, or the work grows with the whole table.
TEST_F(AccountSet, PagesAndLinksAreFoundByIndexes) {
  std::string path = folder_.file("plans.db");
  accountset::CreateEmpty(path);
  sql::Database db(path, sql::Database::Mode::OpenExisting);
  // Each pair holds a query and the detail text its plan must show; in the first, equality on the
  // class and a range on the stamp both use one index, so the page comes back in stamp order from
  // the index itself.
  const std::pair<const char*, const char*> plans[] = {
      {"SELECT * FROM t_Item WHERE (FSystemType=1) AND (FModifyTime>X'00') AND FItemClassID=2 AND FItemID <> 0 "
       "ORDER BY FModifyTime LIMIT 100",
       "SEARCH t_Item USING INDEX ix_t_Item_Class_ModifyTime (FItemClassID=? AND FModifyTime>?)"},
      {"SELECT MAX(FModifyTime) FROM t_Item WHERE FItemClassID=2 AND FItemID <> 0",
       "SEARCH t_Item USING COVERING INDEX ix_t_Item_Class_ModifyTime (FItemClassID=?)"},
      {"SELECT FItemID FROM t_Item WHERE FNumber='01' AND FName='x'", "SEARCH t_Item USING INDEX ix_t_Item_Name (FName=?)"},
      {"SELECT FItemID FROM t_Item WHERE FName='x'", "SEARCH t_Item USING COVERING INDEX ix_t_Item_Name (FName=?)"},
  };
  // Column 3 of a plan row is its detail text, and only the plan's first row is compared.
  for (const auto& [query, plan] : plans)
    EXPECT_EQ(CStr(db.query(std::string("EXPLAIN QUERY PLAN ") + query).rows.at(0).at(3)), plan) << query;
}

TEST_F(AccountSet, SampleRowsDependOnTheSizeAndKindOnly) {
  accountset::CreateSample(folder_.file("a.db"), 30);
  accountset::CreateSample(folder_.file("b.db"), 30);
  // The same size and kind must give identical files, row for row.
  EXPECT_EQ(dump(folder_.file("a.db")), dump(folder_.file("b.db")));
  accountset::CreateSample(folder_.file("c.db"), 30, accountset::Kind::Commercial);
  accountset::CreateSample(folder_.file("d.db"), 30, accountset::Kind::Commercial);
  EXPECT_EQ(dump(folder_.file("c.db")), dump(folder_.file("d.db")));
  auto c = open(folder_.file("a.db"));
  // A size of 30 gives 30 detail customers and 2 group rows above them.
  EXPECT_EQ(one(*c, "SELECT COUNT(*) FROM t_Item WHERE FItemClassID = 1 AND FDetail = 1"), "30");
  EXPECT_EQ(one(*c, "SELECT COUNT(*) FROM t_Item WHERE FItemClassID = 1 AND FDetail = 0"), "2");
  EXPECT_EQ(one(*c, "SELECT COUNT(*) FROM t_Organization"), "30");
  EXPECT_EQ(one(*c, "SELECT COUNT(*) FROM t_Item WHERE FItemClassID = 9"), "32") << "cash-flow items have no detail table";
  EXPECT_EQ(one(*c, "SELECT COUNT(*) FROM t_BarCode WHERE FTypeID = 4"), "30");
  EXPECT_EQ(one(*c, "SELECT COUNT(*) FROM t_BaseDataDeleted WHERE FItemClassID = 2"), "3");
  EXPECT_EQ(one(*c, "SELECT COUNT(*) FROM t_Item WHERE FDeleted = 1 AND FItemClassID = 3"), "1");
  // A difference of zero means no two items share a row version.
  EXPECT_EQ(one(*c, "SELECT COUNT(DISTINCT FModifyTime) - COUNT(*) FROM t_Item WHERE FItemID <> 0"), "0");
  // Numbers are dotted: item '02.0002' of class 4 must hang under the group numbered '02'.
  EXPECT_EQ(one(*c, "SELECT p.FNumber FROM t_Item i, t_Item p WHERE i.FParentID = p.FItemID AND i.FNumber = '02.0002' "
                    "AND i.FItemClassID = 4"),
            "02");
  // A size of 0 gives no customers.
  accountset::CreateSample(folder_.file("none.db"), 0);
  EXPECT_EQ(one(*open(folder_.file("none.db")), "SELECT COUNT(*) FROM t_Item WHERE FItemClassID = 1"), "0");
}

// A class without a name in the user's language cannot be exported by name in that language, so
// the sample names each of its classes in every language the program speaks.
TEST_F(AccountSet, SampleClassesHaveANameInEveryLanguage) {
  for (accountset::Kind kind : {accountset::Kind::Industrial, accountset::Kind::Commercial}) {
    const std::string path = folder_.file(kind == accountset::Kind::Commercial ? "named_c.db" : "named_i.db");
    accountset::CreateSample(path, 1, kind);
    // IsNull(x, '') = '' catches a name that is NULL as well as one that is empty, in any of the
    // three languages.
    EXPECT_EQ(one(*open(path), "SELECT COUNT(*) FROM t_ItemClass WHERE IsNull(FName, '') = '' OR "
                               "IsNull(FName_EN, '') = '' OR IsNull(FName_CHT, '') = ''"),
              "0");
  }
}

// The import disables the trigger around its replacement of an item's auxiliary properties, inside
// the record's transaction; a disable that outlives its transaction is undone by the next one that writes.
TEST_F(AccountSet, AuxiliaryPropertyTriggerRefusesDeletesUntilDisabled) {
  std::string path = folder_.file("aux.db");
  accountset::CreateEmpty(path);
  auto c = open(path);
  c->Execute("INSERT INTO COM_ItemAuxProp (FItemID,FAuxPropID) VALUES(7,8)");
  // With the trigger enabled, a delete is refused and surfaces as an AutomationError.
  EXPECT_THROW(c->Execute("DELETE FROM COM_ItemAuxProp WHERE FItemID=7"), AutomationError);
  // The IF EXISTS prefix makes the ALTER run only when the trigger is present.
  const std::string guard =
      "IF EXISTS (SELECT name From sysobjects WHERE  name = 'COM_ItemAuxProp_Delete' AND type = 'TR') ";
  // Disable, replace and enable all happen inside one transaction, the order the import uses: the
  // item's property 8 becomes 9.
  c->BeginTrans();
  c->Execute(guard + "ALTER TABLE COM_ItemAuxProp DISABLE TRIGGER COM_ItemAuxProp_Delete");
  c->Execute("DELETE FROM COM_ItemAuxProp WHERE FItemID=7\r\nINSERT INTO COM_ItemAuxProp (FItemID,FAuxPropID) VALUES(7,9)");
  c->Execute(guard + "ALTER TABLE COM_ItemAuxProp ENABLE TRIGGER COM_ItemAuxProp_Delete");
  c->CommitTrans();
  // Once committed, the trigger refuses deletes again.
  EXPECT_THROW(c->Execute("DELETE FROM COM_ItemAuxProp WHERE FItemID=7"), AutomationError);
  // The value 9 shows the replacement itself was committed.
  EXPECT_EQ(one(*c, "SELECT FAuxPropID FROM COM_ItemAuxProp WHERE FItemID = 7"), "9");

  // Run without a transaction of its own, the disable ends with its statement, so the next delete
  // is refused again.
  c->Execute(guard + "ALTER TABLE COM_ItemAuxProp DISABLE TRIGGER COM_ItemAuxProp_Delete");
  EXPECT_THROW(c->Execute("DELETE FROM COM_ItemAuxProp WHERE FItemID=7"), AutomationError)
      << "a disable committed on its own lasted beyond its transaction";
}

TEST_F(AccountSet, CbAddCostObjMakesTheCostObjectOfAMaterial) {
  std::string path = folder_.file("cost.db");
  accountset::CreateEmpty(path);
  auto c = open(path);
  // A material in its group, and the cost-object group that the import mirrors before the call.
  c->Execute("INSERT INTO t_Item (FItemClassID,FLevel,FDetail,FParentID,FNumber,FName) VALUES (4,1,0,0,'09','Parts')\r\n"
             "INSERT INTO t_Item (FItemClassID,FLevel,FDetail,FParentID,FNumber,FName) SELECT 4,2,1,FItemID,'09.001','Gear' "
             "FROM t_Item WHERE FNumber = '09'\r\n"
             "INSERT INTO t_Item (FItemClassID,FLevel,FDetail,FParentID,FNumber,FName) VALUES (2001,1,0,0,'09','Parts')");
  std::string material = one(*c, "SELECT FItemID FROM t_Item WHERE FItemClassID = 4 AND FNumber = '09.001'");
  std::string group = one(*c, "SELECT FItemID FROM t_Item WHERE FItemClassID = 2001 AND FNumber = '09'");
  // The call is made twice: the second must find the cost object already made and add nothing.
  c->Execute("Execute cbAddCostObj " + material);
  c->Execute("Execute cbAddCostObj " + material);
  auto rs = c->GetAnyRecordSet("SELECT FItemID, FName, FParentID, FDetail, FLevel FROM t_Item WHERE FItemClassID = 2001 AND FNumber = '09.001'");
  ASSERT_EQ(rs->RecordCount(), 1) << "a second call makes no second cost object";
  // The cost object copies the material's name and sits at level 2 as a detail row under the
  // class-2001 group that has its parent's number.
  EXPECT_EQ(RenderRows(*c->GetAnyRecordSet("SELECT FName, FParentID, FDetail, FLevel FROM t_Item WHERE FItemClassID = 2001 "
                                           "AND FNumber = '09.001'")),
            "Gear," + group + ",True,2");
  std::string costObject = CStr(rs->Value("FItemID"));
  EXPECT_EQ(RenderRows(*c->GetAnyRecordSet("SELECT FNumber, FName, FParentID FROM cbCostObj WHERE FItemID = " + costObject)),
            "09.001,Gear," + group);
  // The product row links the cost object to the material with quotiety 1, marked standard and not
  // deputy.
  EXPECT_EQ(RenderRows(*c->GetAnyRecordSet("SELECT FProductID, FQuotiety, FIsStand, FIsDeputy FROM cb_CostObj_Product WHERE FCostObjID = " + costObject)),
            material + ",1,True,False");
  // The group's id names no material, so the call fails; EXEC and Execute are both accepted.
  EXPECT_THROW(c->Execute("EXEC cbAddCostObj " + group), AutomationError) << "no material";
  EXPECT_THROW(c->Execute("EXEC cbAddCostObj"), AutomationError) << "no argument";
}

}  // namespace
}  // namespace quillane::testing
