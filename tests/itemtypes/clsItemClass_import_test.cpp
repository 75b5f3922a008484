// The import of documents of custom item classes: new classes with their tables, descriptions, rights
// and items; classes the account set holds; clashes; and documents that must change nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "exchange/custom_class_import.h"
#include "exchange/modFunction_conflict.h"
#include "itemtypes/item_class_documents.h"
#include "itemtypes/item_class_fixture.h"
#include "itemtypes/watched_connection.h"
#include "platform/erp/form.h"
#include "platform/xml/utf16.h"
#include "platform/registry/registry.h"
#include "support/scripted_dialog_host.h"

namespace quillane::testing {
namespace {

// Imports go into a new account set named target.db, seeded with two currencies. Every DirtyRecord
// event of the shared classes object is recorded in dirty.
class ItemClassImport : public ItemClassTest {
 protected:
  void SetUp() override {
    ItemClassTest::SetUp();
    // Two currencies let a lookup by display text be checked: 美元 must be stored as 2 and not as 1.
    exec(target, "INSERT INTO t_Currency (FCurrencyID, FNumber, FName) VALUES (1, 'RMB', '人民币'), (2, 'USD', '美元')");
    // Each clash is kept as "arg0:arg1:arg2". The tests compare these strings, for example
    // "0:1:基础资料类别[工程二]存在以下冲突:…", where the second field is the running count of clashes.
    classes->Advise([this](std::string_view event, DispId, Arguments args) {
      if (event != "DirtyRecord") return;
      dirty.push_back(CStr(args[0]) + ":" + CStr(args[1]) + ":" + CStr(args[2]));
    });
  }
  struct Imported {
    bool ok;
    std::string error;
  };
  // into defaults to the shared classes object. A case passes its own object when it needs its own
  // flags or its own event handler. args[2] receives the error text.
  Imported importDoc(const std::string& xml, const ObjectRef& into = nullptr) {
    std::vector<Variant> args{props(target), xml, ""};
    bool ok = CBool((into ? into : classes)->Call("Import", args));
    return Imported{ok, CStr(args[2])};
  }
  std::string worksDoc(const std::string& items = "") { return classDoc({worksKeys() + items}); }
  // The selected columns are returned as one comma-joined row, such as
  // "3001,W,工程,工程,工程,0,t_Item_3001".
  std::string classRow(const std::string& condition = "FName = '工程'") {
    return rows(target, "SELECT FItemClassID, FNumber, FName, FName_Cht, FName_EN, FType, FSQLTableName FROM t_ItemClass "
                        "WHERE " + condition);
  }
  // What a document that fails may not change.
  std::string everything() {
    // These are counts of every table, table list and t_ItemDetail column that an import may add
    // to. A failed document that left behind a row, a table or a column changes one of the counts.
    // A row that was only updated in place does not show here.
    return rows(target, "SELECT (SELECT COUNT(*) FROM t_ItemClass), (SELECT COUNT(*) FROM t_ItemPropDesc), "
                        "(SELECT COUNT(*) FROM t_ObjectType), (SELECT COUNT(*) FROM t_ObjectAccessType), "
                        "(SELECT COUNT(*) FROM t_ObjectAccess), (SELECT COUNT(*) FROM t_Item), "
                        "(SELECT COUNT(*) FROM sysobjects WHERE name LIKE 't_Item[_]%'), "
                        "(SELECT COUNT(*) FROM syscolumns WHERE id = object_id('t_ItemDetail'))");
  }
  // The line of a class refused on its own, at place among the classes of the page.
  static std::string errorLine(const std::string& number, const std::string& name, const std::string& description,
                               int place = 1) {
    return "导入自定义核算项目记录(Number:" + number + ",Name:" + name + ",UUID:)失败!\r\n错误号:-2147221304\r\n"
           "错误源:Quillane.clsItemClass\r\n错误描述:" + description + " (出错的记录：#" + std::to_string(place) + ")\r\n";
  }

  // The member is initialised when the fixture is constructed, which is before SetUp runs, so the
  // account set exists by the time SetUp seeds its currencies.
  std::string target = newAccountSet("target.db");
  std::vector<std::string> dirty;
};

TEST_F(ItemClassImport, ANewClassGetsItsTableDescriptionsRightsAndItems) {
  Imported result = importDoc(worksDoc(item("01", "厂房", value("地点", "北区") + value("数量", "3") +
                                                             value("币别", "美元") + value("完工", "True")) +
                                       item("02", "仓库")));
  ASSERT_TRUE(result.ok) << result.error;
  EXPECT_EQ(result.error, "");
  // The three names of the class are the document's name; the table takes the new identifier.
  EXPECT_EQ(classRow(), "3001,W,工程,工程,工程,0,t_Item_3001");
  // A new class also gets a column of its own in t_ItemDetail, named F followed by the class
  // identifier.
  EXPECT_EQ(rows(target, "SELECT COUNT(*) FROM syscolumns WHERE id = object_id('t_ItemDetail') AND name = 'F3001'"), "1");
  // The four fixed columns come first, then one column per description in the document's order.
  // The SQL type of each column follows its DataType and ActualSize.
  EXPECT_EQ(rows(target, "SELECT name, lower(typename) FROM syscolumns WHERE id = object_id('t_Item_3001') ORDER BY colid"),
            "FItemID,int;FModifyTime,timestamp;FNumber,varchar(80);FName,varchar(255);FSite,varchar(20);FQty,int;"
            "FCurrencyID,int;FDone,bit");
  // The first descriptions of an account set are numbered from 1; absent values take their defaults.
  EXPECT_EQ(rows(target, "SELECT FPropID, FName, FName_Cht, FName_En, FSQLColumnName, FDataType, FActualType, FActualSize, "
                         "FPrecision, FScale, FSaveRule, FViewMask, FSrcTable, FDefaultValue, FPageName, FPageName_En, "
                         "FSearch FROM t_ItemPropDesc WHERE FItemClassID = 3001 ORDER BY FPropID"),
            "1,地点,地点,地点,FSite,200,200,20,2,0,NULL,NULL,,未定,基本,基本,NULL;"
            "2,数量,数量,数量,FQty,3,3,NULL,0,0,1,255,,,,,NULL;"
            "3,币别,币别,币别,FCurrencyID,3,3,NULL,2,0,NULL,NULL,t_Currency,,,,120;"
            "4,完工,完工,完工,FDone,11,11,NULL,2,0,NULL,NULL,,,,,NULL");
  // Each access type once: the class's own eight, and the template's that it does not define again.
  EXPECT_EQ(rows(target, "SELECT FObjectType, FIndex, COUNT(*) FROM t_ObjectAccessType WHERE FObjectID = 3001 "
                         "GROUP BY FObjectType, FIndex ORDER BY FObjectType, FIndex"),
            "3,1,1;3,2,1;3,3,1;3,4,1;3,7,1;3,8,1;3,9,1;3,10,1;3,11,1;2002,2,1;2002,5,1;2002,6,1");
  // Rows come out ordered by object type. Index 2 and index 7 of type 3 come first, then index 2
  // of type 2002. The text of index 7 carries the class's own name.
  EXPECT_EQ(rows(target, "SELECT FName, FDescription FROM t_ObjectAccessType WHERE FObjectID = 3001 AND FIndex IN (2, 7) "
                         "ORDER BY FObjectType"),
            "新增,用户可新增核算项目;引入,用户可引入工程的信息;查看,可查看工程附件的内容");
  // Group 1 has both rights of type 3, while group 2 has only index 7 of type 3. Both groups have
  // index 2 of type 2002.
  EXPECT_EQ(rows(target, "SELECT FGroupID, FObjectType, FIndex FROM t_ObjectAccess WHERE FObjectID = 3001 AND FIndex IN (2, 7) "
                         "ORDER BY FObjectType, FIndex, FGroupID"),
            "1,3,2;1,3,7;2,3,7;1,2002,2;2,2002,2");
  // Item 02 has no values, so every column of it is NULL. 美元 is stored as currency 2, and "True"
  // is stored as the bit True.
  EXPECT_EQ(rows(target, "SELECT i.FNumber, i.FName, d.FNumber, d.FSite, d.FQty, d.FCurrencyID, d.FDone FROM t_Item i "
                         "JOIN t_Item_3001 d ON d.FItemID = i.FItemID WHERE i.FItemClassID = 3001 ORDER BY i.FNumber"),
            "01,厂房,01,北区,3,2,True;02,仓库,02,NULL,NULL,NULL,NULL");
  // A clean import of a new class fails no item and raises no clash event.
  EXPECT_EQ(CLng(classes->Get("ErrorCount")), 0);
  EXPECT_TRUE(dirty.empty());
}

// Each DataType code maps to one SQL type. The codes 99 and empty are not in the map, and both
// fall back to varchar(10).
TEST_F(ItemClassImport, AColumnTakesTheTypeOfItsDataType) {
  const std::pair<const char*, const char*> cases[] = {
      {"2", "smallint"}, {"3", "int"},      {"4", "real"},     {"5", "float"},    {"6", "money"},
      {"7", "datetime"}, {"11", "bit"},     {"14", "decimal"}, {"135", "datetime"}, {"200", "varchar(10)"},
      {"99", "varchar(10)"}, {"", "varchar(10)"},
  };
  std::string descriptions, expected;
  int n = 0;
  for (const auto& [type, sqlType] : cases) {
    // Case n becomes property Pn stored in column Fn. The empty DataType is therefore P12, which
    // the last check reads.
    const std::string column = "F" + std::to_string(++n);
    descriptions += desc("P" + std::to_string(n), column, type);
    // Each expected entry starts with ';', and the first one is dropped by substr(1) when the
    // lists are compared.
    expected += ";" + column + "," + sqlType;
  }
  // ActualSize overrides the default width of 10 for a text column.
  descriptions += desc("P50", "F50", "200", {{"ActualSize", "50"}});
  expected += ";F50,varchar(50)";
  Imported result = importDoc(classDoc({classKeys("W", "工程") + descriptions}));
  ASSERT_TRUE(result.ok) << result.error;
  // colid > 4 skips FItemID, FModifyTime, FNumber and FName, which every class table has.
  EXPECT_EQ(rows(target, "SELECT name, lower(typename) FROM syscolumns WHERE id = object_id('t_Item_3001') AND colid > 4 "
                         "ORDER BY colid"),
            expected.substr(1));
  // Without a DataType the description is a text.
  EXPECT_EQ(rows(target, "SELECT FDataType, FActualType FROM t_ItemPropDesc WHERE FName = 'P12'"), "200,200");
}

// Each bad value sits in a position where it would otherwise be spliced into SQL or into a column
// definition. Each one is refused with the name of the field and the range it must fall within.
TEST_F(ItemClassImport, ValuesFromTheDocumentNeverBecomeStatementText) {
  struct Case {
    std::string descriptions;
    std::string description;  // of the error
  };
  const Case cases[] = {
      {desc("坏", "x; DELETE FROM t_Item", "3"), "SQLColumnName的值必须是表名或列名:x; DELETE FROM t_Item"},
      {desc("坏", "FBad", "200", {{"ActualSize", "99999"}}), "ActualSize的值必须是整数(1..8000):99999"},
      {desc("坏", "FBad", "200", {{"ActualSize", "0"}}), "ActualSize的值必须是整数(1..8000):0"},
      {desc("坏", "FBad", "3", {{"Precision", "40000"}}), "Precision的值必须是整数(-32768..32767):40000"},
      {desc("坏", "FBad", "3", {{"PropID", "-5"}}), "PropID的值必须是整数(0..2147483647):-5"},
  };
  // One count is taken before all the cases, so every refused document must leave the account set
  // exactly as it was at the start.
  const std::string before = everything();
  for (const Case& c : cases) {
    // The bad description comes after a good one, whose column and row are rolled back with it.
    Imported result = importDoc(classDoc({worksKeys() + c.descriptions + item("01", "厂房")}));
    EXPECT_FALSE(result.ok);
    // The whole error text is exactly one class line, whose description is the check's message.
    EXPECT_EQ(result.error, errorLine("W", "工程", c.description));
    EXPECT_EQ(everything(), before) << c.description;
  }
  // Type goes through the same smallint range check as Precision, so 70000 is refused.
  Imported result = importDoc(classDoc({classKeys("W", "工程", "70000")}));
  EXPECT_EQ(result.error, errorLine("W", "工程", "Type的值必须是整数(-32768..32767):70000"));
  // What the schema refuses is refused before anything is read.
  result = importDoc(classDoc({classKeys("W", "工程") + desc("坏", "FBad", "abc")}));
  EXPECT_FALSE(result.ok);
  EXPECT_NE(result.error.find("DataType"), std::string::npos) << result.error;
  EXPECT_EQ(everything(), before);
  // Nothing was left behind: the next class takes the identifier the failed ones would have had.
  ASSERT_TRUE(importDoc(worksDoc()).ok);
  // The new class still takes identifier 3001 and table t_Item_3001, which shows that no failed
  // attempt used up an identifier.
  EXPECT_EQ(classRow(), "3001,W,工程,工程,工程,0,t_Item_3001");
}

TEST_F(ItemClassImport, MoneyAndDecimalValuesKeepTheirDigitsThereAndBack) {
  // 123456789012.3456 fills the four decimal places of money. 12345678901234567 has 17 digits,
  // within the 18 that the decimal column holds.
  const std::string doc = classDoc({classKeys("W", "工程") + desc("金额", "FAmount", "6") + desc("精确", "FExact", "14") +
                                    item("01", "厂房", value("金额", "123456789012.3456") + value("精确", "12345678901234567"))});
  Imported result = importDoc(doc);
  ASSERT_TRUE(result.ok) << result.error;
  const char* stored = "SELECT FAmount, FExact FROM t_Item_3001";
  EXPECT_EQ(rows(target, stored), "123456789012.3456,12345678901234567");
  // The stored values are exported and then imported into a second account set, so both the
  // writing and the reading of these types keep every digit.
  Page page = exportClass(props(target), "工程");
  ASSERT_TRUE(page.ok) << page.error;
  const std::string second = newAccountSet("second.db");
  std::vector<Variant> args{props(second), page.xml, ""};
  ASSERT_TRUE(CBool(classes->Call("Import", args))) << CStr(args[2]);
  EXPECT_EQ(rows(second, stored), "123456789012.3456,12345678901234567");
  // A decimal column holds whole numbers (decimal(18, 0)): a 19th digit is SQL Server's overflow.
  result = importDoc(classDoc({classKeys("W", "工程") + desc("金额", "FAmount", "6") + desc("精确", "FExact", "14") +
                               item("01", "厂房", value("精确", "1234567890123456789"))}));
  // The 19-digit value passes the import's own checks and fails in the database, and the
  // database's message reaches the error text.
  EXPECT_NE(result.error.find("Arithmetic overflow error converting int to data type numeric."), std::string::npos)
      << result.error;
}

TEST_F(ItemClassImport, ANewClassPassesOverATableThatIsInUse) {
  // A table with the next free name already exists and has other columns. The class must not take
  // it over.
  exec(target, "CREATE TABLE t_Item_3001 (FItemID int Not NULL PRIMARY KEY, FOther varchar(10))");
  Imported result = importDoc(worksDoc(item("01", "厂房", value("地点", "北区"))));
  ASSERT_TRUE(result.ok) << result.error;
  // The class moves on to 3002, and its table takes the matching name.
  EXPECT_EQ(classRow(), "3002,W,工程,工程,工程,0,t_Item_3002");
  EXPECT_EQ(rows(target, "SELECT FSite FROM t_Item_3002"), "北区");
  // The table that was there before keeps exactly its own columns.
  EXPECT_EQ(rows(target, "SELECT name FROM syscolumns WHERE id = object_id('t_Item_3001') ORDER BY colid"), "FItemID;FOther");
}

TEST_F(ItemClassImport, AClassTheAccountSetHoldsIsUpdated) {
  ASSERT_TRUE(importDoc(worksDoc(item("01", "厂房", value("地点", "北区") + value("数量", "3")))).ok);
  // The site is longer in the document: its column keeps its size, its description follows.
  const std::string changed = classKeys("W", "工程") +
                              desc("地点", "FSite", "200", {{"ActualSize", "30"}, {"DefaultValue", "无"}}) +
                              desc("面积", "FArea", "5") +
                              item("01", "厂房", value("地点", "南区") + value("面积", "12.5")) + item("02", "仓库");
  // The same document is imported under two user languages. If matching used the language's name
  // instead of the stored one, the second pass would add descriptions twice.
  for (const char* language : {"chs", "en"}) {
    useLanguage(language);
    Imported result = importDoc(classDoc({changed}));
    ASSERT_TRUE(result.ok) << language << " " << result.error;
  }
  EXPECT_EQ(classRow(), "3001,W,工程,工程,工程,0,t_Item_3001");
  // Matched by the stored name in every language: no description twice.
  EXPECT_EQ(rows(target, "SELECT FName, FDataType, FActualSize, FDefaultValue FROM t_ItemPropDesc WHERE FItemClassID = 3001 "
                         "ORDER BY FPropID"),
            "地点,200,30,无;数量,3,NULL,;币别,3,NULL,;完工,11,NULL,;面积,5,NULL,");
  // FSite stays varchar(20) even though the description now asks for 30. The new FArea is a float,
  // from DataType 5.
  EXPECT_EQ(rows(target, "SELECT lower(typename) FROM syscolumns WHERE id = object_id('t_Item_3001') AND name IN ('FSite', 'FArea') "
                         "ORDER BY colid"),
            "varchar(20);float");
  // Item 01 takes the new site and area and keeps its quantity of 3, which the document leaves
  // out. Item 02 is added with NULL in every column.
  EXPECT_EQ(rows(target, "SELECT d.FNumber, d.FSite, d.FQty, d.FArea FROM t_Item_3001 d ORDER BY d.FNumber"),
            "01,南区,3,12.5;02,NULL,NULL,NULL");
  // Importing the same class again adds no access types: there are still the twelve from the first
  // import.
  EXPECT_EQ(rows(target, "SELECT COUNT(*) FROM t_ObjectAccessType WHERE FObjectID = 3001"), "12");
}

TEST_F(ItemClassImport, WhatADescriptionLeavesOutStaysAsStored) {
  ASSERT_TRUE(importDoc(worksDoc()).ok);
  const std::string sql = "SELECT FName, FActualSize, FSaveRule, FViewMask FROM t_ItemPropDesc WHERE FName IN ('地点', '数量') "
                          "ORDER BY FPropID";
  // This is the state the first import leaves behind: FSite has size 20, and 数量 has save rule 1
  // and view mask 255.
  ASSERT_EQ(rows(target, sql), "地点,20,NULL,NULL;数量,NULL,1,255");
  Imported result = importDoc(classDoc({classKeys("W", "工程") + desc("地点", "FSite", "200") + desc("数量", "FQty", "3")}));
  ASSERT_TRUE(result.ok) << result.error;
  // Descriptions that omit ActualSize, SaveRule and ViewMask leave the stored values as they are
  // instead of clearing them.
  EXPECT_EQ(rows(target, sql), "地点,20,NULL,NULL;数量,NULL,1,255");
  result = importDoc(classDoc({classKeys("W", "工程") + desc("数量", "FQty", "3", {{"ActualSize", "8"}, {"SaveRule", "0"}})}));
  ASSERT_TRUE(result.ok) << result.error;
  // Values that are given overwrite the stored ones. The view mask, which is still left out, stays
  // 255.
  EXPECT_EQ(rows(target, sql), "地点,20,NULL,NULL;数量,8,0,255");
}

// A description without a column would leave its items' values nowhere to go: it is refused by its
// name. One that another program stored without a column holds no values, and may be given one.
TEST_F(ItemClassImport, ADescriptionWithoutAColumnIsRefusedAndOneStoredWithoutOneMayBeGivenOne) {
  // This description has a name and a DataType but no SQLColumnName.
  const std::string remark = tag("CustomPropertyStruct", tag("DataType", "200") + tag("Name", "备注"));
  ASSERT_TRUE(importDoc(classDoc({classKeys("W", "工程")})).ok);
  const std::string before = rows(target, "SELECT * FROM t_ItemPropDesc");
  Imported result = importDoc(classDoc({classKeys("W", "工程") + remark + item("02", "仓库", value("备注", "旧"))}));
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.error, errorLine("W", "工程", "自定义属性没有存放值的列(SQLColumnName):备注"));
  // The refusal happens before anything is written, so the descriptions are unchanged.
  EXPECT_EQ(rows(target, "SELECT * FROM t_ItemPropDesc"), before);

  // The description is stored directly with no column, under property 9, as a row another program
  // might have written.
  exec(target, "INSERT INTO t_ItemPropDesc (FItemClassID, FPropID, FName, FDataType) VALUES (3001, 9, '备注', 200)");
  // A document that gives the column is accepted. The column FRemark is added, and item 02's value
  // lands in it.
  result = importDoc(classDoc({classKeys("W", "工程") + desc("备注", "FRemark", "200") + item("02", "仓库", value("备注", "新"))}));
  ASSERT_TRUE(result.ok) << result.error;
  EXPECT_EQ(rows(target, "SELECT p.FSQLColumnName, d.FRemark FROM t_ItemPropDesc p, t_Item_3001 d WHERE p.FName = '备注' AND d.FNumber = '02'"),
            "FRemark,新");
  // Once a column is stored, a document naming a different one is refused.
  result = importDoc(classDoc({classKeys("W", "工程") + desc("备注", "FOther", "200")}));
  EXPECT_EQ(result.error, errorLine("W", "工程", "自定义属性备注的列是FRemark，不能改为FOther"));
}

TEST_F(ItemClassImport, AddNewOnlyLeavesAClassTheAccountSetHoldsAlone) {
  ASSERT_TRUE(importDoc(worksDoc(item("01", "厂房", value("地点", "北区")))).ok);
  // This takes the counts, the descriptions and the stored sites together, so a new description, a
  // changed value or a new item would each show.
  const std::string before = everything() + rows(target, "SELECT * FROM t_ItemPropDesc") + rows(target, "SELECT FSite FROM t_Item_3001");
  classes->Let("AddNewOnly", true);
  Imported result = importDoc(classDoc({classKeys("W", "工程") + desc("面积", "FArea", "5") +
                                        item("01", "厂房", value("地点", "南区")) + item("02", "仓库")}));
  // With AddNewOnly, a class the account set already holds is passed over. The import counts as a
  // success with an empty error, yet nothing changes.
  EXPECT_TRUE(result.ok);
  EXPECT_EQ(result.error, "");
  EXPECT_EQ(everything() + rows(target, "SELECT * FROM t_ItemPropDesc") + rows(target, "SELECT FSite FROM t_Item_3001"), before);
}

TEST_F(ItemClassImport, AClassTheUserMayNotImportIntoIsRefused) {
  ASSERT_TRUE(importDoc(worksDoc()).ok);
  exec(target, "INSERT INTO t_User (FUserID, FName) VALUES (20, 'clerk')\r\n"
               "INSERT INTO t_AccessControl (FObjectType, FObjectID, FUserID, FAccessType, FAccessMask) VALUES (3, 3001, 20, 1, 8388608)");
  const std::string before = everything();
  std::vector<Variant> args{props(target, "UserID=20;AcctType=GY"), worksDoc(item("01", "厂房")), ""};
  EXPECT_FALSE(CBool(classes->Call("Import", args)));
  EXPECT_EQ(CStr(args[2]), errorLine("W", "工程", "没有权限!"));
  EXPECT_EQ(everything(), before);
  // A new class needs no right of its own.
  args = {props(target, "UserID=20;AcctType=GY"), classDoc({classKeys("V", "其他")}), ""};
  EXPECT_TRUE(CBool(classes->Call("Import", args))) << CStr(args[2]);
}

TEST_F(ItemClassImport, ANumberOfAnotherClassGoesToTheConflictRules) {
  struct Case {
    const char* name;
    bool haveInterface;
    const char* rule;
    ScriptedDialogHost::Script user;
    const char* classes;  // the classes numbered W... afterwards
    bool ok;
  };
  // The script picks an option on the conflict form, types a new number and confirms with OK.
  auto answer = [](const char* option, const char* newNumber) -> ScriptedDialogHost::Script {
    return [=](erp::Form& form) {
      form.Click(option);
      form.control("txtNewNumber").SetText(newNumber);
      form.Click("cmdOK");
    };
  };
  // For each case, the classes column lists every class numbered W… with its 面积 column, or NULL
  // when the class has no 面积 description. The number "w" clashes with the stored W, so the
  // comparison of numbers ignores letter case.
  const Case cases[] = {
      {"without a dialog the class is updated", false, nullptr, nullptr, "3001,W,工程,FArea", true},
      {"skip", true, modFunction::kRuleSkip, nullptr, "3001,W,工程,NULL", true},
      {"overwrite", true, modFunction::kRuleOverwrite, nullptr, "3001,W,工程,FArea", true},
      {"the user adds it under a new number", true, modFunction::kRuleAsk, answer("OptNew", "W2"),
       "3001,W,工程,NULL;3002,W2,工程二,FArea", true},
      {"the user's number is taken", true, modFunction::kRuleAsk, answer("OptNew", "w"), "3001,W,工程,NULL", false},
      {"the user cancels", true, modFunction::kRuleAsk, [](erp::Form& form) { form.Click("cmdCancel"); },
       "3001,W,工程,NULL", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string path = newAccountSet(std::string(c.name) + ".db");
    // The swap makes the per-case account set the target for importDoc and rows. The second swap
    // at the end puts the fixture's own target back.
    std::swap(path, target);
    ASSERT_TRUE(importDoc(worksDoc()).ok);
    // The key is cleared so that a rule from an earlier case does not apply here. The rule is
    // written under the document's class name 工程二, not under the stored name 工程.
    registry::DeleteKey(modFunction::kConflictKey);
    if (c.rule)
      registry::WriteValue(std::string(modFunction::kConflictKey) + "\\工程二", modFunction::kConflictRuleValue, c.rule);
    ScopedDialogHost dialogs;
    // Only the Ask cases script an answer. The other cases show no dialog.
    if (c.user) dialogs.host->scripts.push_back(c.user);
    // A fresh object with its own handler counts this case's clashes apart from the fixture's
    // dirty list.
    ObjectRef fresh = CreateObject("Quillane.clsItemClass");
    std::vector<std::string> clashes;
    fresh->Advise([&](std::string_view event, DispId, Arguments args) {
      if (event == "DirtyRecord") clashes.push_back(CStr(args[0]) + ":" + CStr(args[1]) + ":" + CStr(args[2]));
    });
    fresh->Let("HaveInterFace", c.haveInterface);
    Imported result = importDoc(classDoc({classKeys("W", "工程二") + desc("面积", "FArea", "5")}), fresh);
    EXPECT_EQ(result.ok, c.ok) << result.error;
    if (!c.ok) {
      EXPECT_EQ(result.error, errorLine("W", "工程二", "新的代码已经存在:w"));
    }
    // LEFT JOIN keeps a class that has no 面积 description, and that class shows NULL for the
    // column.
    EXPECT_EQ(rows(target, "SELECT c.FItemClassID, c.FNumber, c.FName, d.FSQLColumnName FROM t_ItemClass c LEFT JOIN "
                           "t_ItemPropDesc d ON d.FItemClassID = c.FItemClassID AND d.FName = '面积' WHERE c.FNumber LIKE 'W%' "
                           "ORDER BY c.FItemClassID"),
              c.classes);
    // Every clash is counted, under the class's own name, and reported with 0 as the item class.
    EXPECT_EQ(clashes, std::vector<std::string>{"0:1:基础资料类别[工程二]存在以下冲突:\r\nW|工程二\r\n"});
    std::swap(path, target);
  }
}

TEST_F(ItemClassImport, ANameOfAClassOfAnotherNumberIsReported) {
  ASSERT_TRUE(importDoc(worksDoc()).ok);
  Imported result = importDoc(classDoc({classKeys("X", "工程") + desc("面积", "FArea", "5")}));
  EXPECT_FALSE(result.ok);
  // Number X is new, but the name 工程 already belongs to W, so the class is refused and its 面积
  // description is never written.
  EXPECT_EQ(result.error, errorLine("X", "工程", "另一个代码的自定义核算项目已经使用这个名称:工程"));
  EXPECT_EQ(rows(target, "SELECT COUNT(*) FROM t_ItemPropDesc WHERE FName = '面积'"), "0");
}

TEST_F(ItemClassImport, ClashesAreCountedOverTheImportsOfOneObject) {
  ASSERT_TRUE(importDoc(worksDoc()).ok);
  const std::string clash = classDoc({classKeys("W", "工程二")});
  importDoc(clash);
  importDoc(clash);
  // The second field is a running count on the object, and the clash text accumulates as well. The
  // second import reports 2 and lists the clash line twice.
  EXPECT_EQ(dirty, (std::vector<std::string>{"0:1:基础资料类别[工程二]存在以下冲突:\r\nW|工程二\r\n",
                                             "0:2:基础资料类别[工程二]存在以下冲突:\r\nW|工程二\r\nW|工程二\r\n"}));
}

TEST_F(ItemClassImport, AFailingItemLeavesItsClassAndTheOtherItems) {
  // Item 01 fails because 三 is not a number. Item 02's flag "tRuE" is accepted. Item 03 puts a
  // flag word into a text column and names a currency that no row holds.
  Imported result = importDoc(worksDoc(item("01", "厂房", value("数量", "三")) +
                                       item("02", "仓库", value("数量", "4") + value("完工", "tRuE")) +
                                       item("03", "车间", value("地点", "FALSE") + value("完工", "false") +
                                                              value("币别", "日元"))));
  EXPECT_FALSE(result.ok);
  // One line for the class, whose description holds the line of the item.
  EXPECT_TRUE(result.error.starts_with(errorLine("W", "工程", "导入工程记录(Number:01,Name:厂房,UUID:U-01)失败!\r\n")
                                           .substr(0, 150)))
      << result.error;
  EXPECT_NE(result.error.find("数量的值必须是数字:三"), std::string::npos) << result.error;
  // ErrorCount counts failed items, and only item 01 failed.
  EXPECT_EQ(CLng(classes->Get("ErrorCount")), 1);
  // The class record goes in even though one of its items fails.
  EXPECT_EQ(classRow(), "3001,W,工程,工程,工程,0,t_Item_3001");
  // Flags in any case; a text column takes them as the bits' texts; a display text no row has gives 0.
  EXPECT_EQ(rows(target, "SELECT FNumber, FSite, FQty, FCurrencyID, FDone FROM t_Item_3001 ORDER BY FNumber"),
            "02,NULL,4,NULL,True;03,0,NULL,0,False");
}

TEST_F(ItemClassImport, TheCountsAreOfTheWholeImportItemsAndClassesApart) {
  // This reads the count of class records that failed in the last import. The count is kept apart
  // from ErrorCount, which counts items.
  auto failedClasses = [this] { return dynamic_cast<const CustomClassImportTally&>(*classes).FailedClassesOfLastImport(); };
  // A class whose item fails, before one whose items all go in.
  Imported result = importDoc(classDoc({worksKeys() + item("01", "厂房", value("数量", "三")) + item("02", "仓库"),
                                        classKeys("V", "其他") + item("01", "甲")}));
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(CLng(classes->Get("ErrorCount")), 1);
  // An item failure counts in ErrorCount only. The class itself went in.
  EXPECT_EQ(failedClasses(), 0);
  // A class refused whole, before one that goes in: no item failed, one class record did.
  result = importDoc(classDoc({classKeys("004", "我的类") + item("X1", "甲"), classKeys("V", "其他") + item("02", "乙")}));
  EXPECT_FALSE(result.ok);
  // The refused class's item is counted in neither total, while the class record counts once.
  EXPECT_EQ(CLng(classes->Get("ErrorCount")), 0);
  EXPECT_EQ(failedClasses(), 1);
  // The next import counts its own.
  ASSERT_TRUE(importDoc(classDoc({classKeys("V", "其他")})).ok);
  // Both counts start again at zero on each import.
  EXPECT_EQ(CLng(classes->Get("ErrorCount")), 0);
  EXPECT_EQ(failedClasses(), 0);
}

TEST_F(ItemClassImport, APageACheckRefusesIsRefusedWholeEveryClassFailingWithItsItems) {
  auto failedClasses = [this] { return dynamic_cast<const CustomClassImportTally&>(*classes).FailedClassesOfLastImport(); };
  struct Case {
    const char* what;
    std::string page;
    const char* line;  // the line of the record at fault
    std::int32_t failedClasses, failedItems;
  };
  // The second case has an item name of 1 << 20 = 1048576 characters of 'B'. Its record therefore
  // exceeds the 1048576-byte bound that the expected line names.
  const Case cases[] = {
      // The second class carries an element the schema does not know: it is named by its place among the
      // page's classes.
      {"a class the schema refuses",
       classDoc({worksKeys() + item("01", "厂房"), tag("Bogus", "1") + classKeys("V", "其他") + item("01", "甲") + item("02", "乙"),
                 classKeys("X", "第三类") + item("01", "丙")}),
       "(出错的记录：#2 (Number:V))", 3, 4},
      // An item past the bound is named by its place among the page's items.
      {"an item past the bound",
       classDoc({worksKeys() + item("03", "车间") + item("04", std::string(std::size_t{1} << 20, 'B')) + item("05", "库房")}),
       "记录的文本超过了上限，未导入:#2 (Number:04), > 1048576 bytes\r\n", 1, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Imported result = importDoc(c.page);
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find(c.line), std::string::npos) << result.error.substr(0, 300);
    // A page the checks refuse fails every class on it, along with every one of their items. The
    // first case fails 3 classes and 4 items, and the second fails 1 class and 3 items.
    EXPECT_EQ(failedClasses(), c.failedClasses);
    EXPECT_EQ(CLng(classes->Get("ErrorCount")), c.failedItems);
    // No class of a refused page lands in the account set, not even the classes that came before
    // the one at fault.
    EXPECT_EQ(rows(target, "SELECT COUNT(*) FROM t_ItemClass WHERE FNumber IN ('W', 'V', 'X')"), "0");
  }
}

TEST_F(ItemClassImport, DescriptionsOfOneClassDoNotStandInForAnothers) {
  // The second class has a column of the first one's property, but no description of it.
  const std::string other = classKeys("V", "其他") + desc("编号", "FSite", "200", {{"ActualSize", "20"}});
  // V is imported alone first, so it takes 3001 and a column FSite under its own description, 编号.
  ASSERT_TRUE(importDoc(classDoc({other})).ok);
  Imported result = importDoc(classDoc({worksKeys() + item("01", "厂房", value("地点", "北区")),
                                        classKeys("V", "其他") + item("01", "甲", value("地点", "北区"))}));
  // V's item gives 地点, which V has no description for, so the item fails even though V's table has
  // an FSite column. W, which is new and takes 3002, still gets its item in.
  EXPECT_FALSE(result.ok);
  EXPECT_NE(result.error.find("导入其他记录(Number:01,Name:甲,UUID:U-01)失败!"), std::string::npos) << result.error;
  EXPECT_EQ(rows(target, "SELECT COUNT(*) FROM t_Item_3001"), "0");
  EXPECT_EQ(rows(target, "SELECT FSite FROM t_Item_3002"), "北区");
}

TEST_F(ItemClassImport, AFileCountsEveryFailedItemOnceThroughTheFacade) {
  // Three classes: the first with failing items, the second without items (a batch of it imports none),
  // the third with one failing item. A small file is imported whole, a large one in several batches,
  // the refused class's items among them too.
  struct Case {
    // firstFailing holds the 1-based positions of failing items in the first class. counted holds
    // the expected item count of each class, for example 250 − 3 = 247 and 120 − 1 = 119 for the
    // large cases.
    const char* name;
    int firstItems;
    std::vector<int> firstFailing;
    int thirdItems;
    int refusedItems;
    bool large;
    std::string counted;
  };
  const Case cases[] = {
      {"small file", 5, {2, 4}, 3, 1, false, "工程,3;其他,0;第三,2"},
      {"large file", 250, {10, 150, 240}, 120, 1, true, "工程,247;其他,0;第三,119"},
      {"large refused class", 250, {10, 150, 240}, 120, 350, true, "工程,247;其他,0;第三,119"},
  };
  // Bar codes of the longest the account set keeps make the file large.
  const std::string barCodes = [] {
    std::string xml;
    // Three BarCodes elements, each of 250 repeated characters, are added to every item of a large
    // case.
    for (char c : {'a', 'b', 'c'}) xml += tag("BarCodes", tag("BarCode", std::string(250, c)));
    return xml;
  }();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto items = [&](int count, const std::vector<int>& failing) {
      std::string xml;
      for (int k = 1; k <= count; ++k) {
        // A failing item gives 数量 the value 三, which is not a number. Every other item gives its
        // own position.
        bool fails = std::find(failing.begin(), failing.end(), k) != failing.end();
        xml += item(std::to_string(1000 + k), "项" + std::to_string(k),
                    value("数量", fails ? "三" : std::to_string(k)) + (c.large ? barCodes : ""));
      }
      return xml;
    };
    // A fourth class is refused whole: it counts as a class record, not as items, and its number's
    // clash with the materials' class is told once, however many batches carry it.
    std::string refused;
    for (int k = 1; k <= c.refusedItems; ++k) refused += item("X" + std::to_string(k), "甲" + std::to_string(k));
    // The third class describes 数量 itself, so its first item fails on the value and not on a
    // missing description.
    const std::string xml = classDoc({worksKeys() + items(c.firstItems, c.firstFailing), classKeys("V", "其他"),
                                      classKeys("X", "第三") + desc("数量", "FQty", "3") + items(c.thirdItems, {1}),
                                      classKeys("004", "我的类") + refused});
    // The file is written as UTF-16LE, so its size grows with every character of the bar codes.
    const std::string file = dir_.write(std::string(c.name) + ".xml", Utf16LeFile(xml));
    // Only the large cases reach 512000 bytes. The small case stays under that size, so it is
    // imported in one piece.
    EXPECT_EQ(std::filesystem::file_size(file) >= 512000u, c.large);
    const std::string set = newAccountSet(std::string(c.name) + ".db");
    ObjectRef facade = CreateObject("Quillane.clsExpImp");
    std::int32_t clashes = 0;
    facade->Advise([&](std::string_view event, DispId, Arguments args) {
      if (event == "DirtyRecord") clashes += CLng(args[1]);
    });
    // The error text comes back in args[4].
    std::vector<Variant> args{props(set), "", file, std::int32_t{500}, ""};
    EXPECT_FALSE(CBool(facade->Call("ImportCustIOFromFile", args)));
    // The failed items of the first class plus the one of the third class: 2 + 1 = 3 in the small
    // case and 3 + 1 = 4 in the large ones.
    EXPECT_EQ(CLng(facade->Get("ErrorCount")), static_cast<std::int32_t>(c.firstFailing.size()) + 1);
    EXPECT_EQ(dynamic_cast<const FailedClassRecordsTally&>(*facade).FailedClassesOfLastImport(), 1);
    // The handler adds up the count argument of each clash event, so a clash reported once per
    // batch would push the sum past 1.
    EXPECT_EQ(clashes, 1);
    const std::string error = CStr(args[4]), refusal = "导入自定义核算项目记录(Number:004";
    // find and rfind agree only when the refusal of class 004 appears at most once, however many
    // batches carry it.
    EXPECT_EQ(error.find(refusal), error.rfind(refusal)) << error.substr(0, 600);
    EXPECT_EQ(rows(set, "SELECT c.FName, COUNT(i.FItemID) FROM t_ItemClass c LEFT JOIN t_Item i ON i.FItemClassID = "
                        "c.FItemClassID WHERE c.FItemClassID > 3000 GROUP BY c.FName ORDER BY c.FItemClassID"),
              c.counted);
  }
}

class WatchedImport : public ItemClassImport {
 protected:
  // The fixture and every connection created under the override share this one log.
  std::shared_ptr<WatchedConnection::Log> log = std::make_shared<WatchedConnection::Log>();
  // While the fixture lives, every VLMConnection.Connection the code creates is a
  // WatchedConnection. The lambda captures a copy of the shared pointer, so each connection writes
  // to the same log.
  ClassOverride connection_{"VLMConnection.Connection", [l = log] {
                              return std::static_pointer_cast<AutomationObject>(std::make_shared<WatchedConnection>(l));
                            }};
};

TEST_F(WatchedImport, TheDefaultsOfAClassAreAskedForWhenTheImportMovesOnToAnother) {
  const std::string works = worksKeys() + item("01", "厂房"), other = classKeys("V", "其他");
  // A page holding the same class twice asks for no defaults.
  ASSERT_TRUE(importDoc(classDoc({works, works})).ok);
  EXPECT_TRUE(log->defaults.empty());
  // Its failure changes nothing.
  ASSERT_TRUE(importDoc(classDoc({other, works})).ok);
  // After a page naming V and then W, the log holds 3001 and 3002, in that order.
  EXPECT_EQ(log->defaults, (std::vector<std::int32_t>{3001, 3002}));
}

TEST_F(WatchedImport, ASourceOfATableThatCannotBeReadIsNotLostInSilence) {
  // Source type 55, named 行业, exists in the account set. A description that searches for 行业 needs
  // the list of source types to find it.
  exec(target, "INSERT INTO t_SubMessage (FTypeID, FID, FName) VALUES (55, '01', '行业')");
  // The watched connection fails the statement that starts with this text, which is the query
  // listing the source types.
  log->refuse = "SELECT DISTINCT FTypeID";
  const std::string before = everything();
  Imported result = importDoc(classDoc({classKeys("W", "工程") + desc("行业", "FTrade", "3", {{"Search", "行业"}})}));
  // The unreadable list surfaces as the class's error. It is not taken to mean the source does not
  // exist.
  EXPECT_EQ(result.error, errorLine("W", "工程", "无法读取取值来源的列表，找不到取值来源:行业"));
  EXPECT_EQ(everything(), before);
  // The sources read before the failure still answer.
  result = importDoc(worksDoc());
  ASSERT_TRUE(result.ok) << result.error;
  // 币别 still resolves to source 120, because sources read before the failed query remain
  // available.
  EXPECT_EQ(rows(target, "SELECT FSearch FROM t_ItemPropDesc WHERE FName = '币别'"), "120");
}

TEST_F(WatchedImport, AFailingExistenceCheckFailsTheClassRecord) {
  ASSERT_TRUE(importDoc(worksDoc()).ok);
  // The query that looks up a class by its number now fails.
  log->refuse = "Select FItemClassID from t_ItemClass Where FNumber=";
  Imported result = importDoc(worksDoc());
  EXPECT_FALSE(result.ok);
  // The connection's own message becomes the class record's error.
  EXPECT_EQ(result.error, errorLine("W", "工程", "refused"));
  // The class that was already stored is left as it was, with no duplicate added.
  EXPECT_EQ(rows(target, "SELECT COUNT(*) FROM t_ItemClass WHERE FNumber = 'W'"), "1");
}

}  // namespace
}  // namespace quillane::testing
