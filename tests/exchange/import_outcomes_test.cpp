// What an import tells of its records: each one imported, skipped for a reason it names, or failed
// with an error line of its own; and a storage that fails under it ends it with one message, the
// records committed before kept and counted.
#include <gtest/gtest.h>

#include <fstream>

#include "exchange/clsExpImp.h"
#include "exchange/custom_class_import.h"
#include "exchange/modFunction_import.h"
#include "facade_fixture.h"
#include "support/faulty_connection.h"

namespace quillane::testing {
namespace {

constexpr std::int32_t lDepartment = 6, lCurrency = 3;

bool holds(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

std::size_t occurrences(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

std::string currency(const std::string& number, const std::string& name) {
  return "<Currency>" + element("Name", name) + element("Number", number) + element("ExchangeRate", "1") +
         element("Operator", "*") + element("Scale", "2") + element("IsFixRate", "0") + element("UUID", "C-" + number) +
         "</Currency>";
}
std::string currencies(const std::vector<std::string>& records) {
  std::string xml = "<?xml version=\"1.0\"?><Root VelmoraNameSpace=\"Currency\">";
  for (const std::string& r : records) xml += r;
  return xml + "</Root>";
}

// The counts as one line: "imported/failed" then "reason=records" for each reason.
std::string shown(const modFunction::ImportCounts& counts) {
  std::string text = std::to_string(counts.imported) + "/" + std::to_string(counts.failed);
  for (const auto& [reason, records] : counts.skipped) text += " " + reason + "=" + std::to_string(records);
  if (!counts.stoppedBy.empty()) text += " stopped:" + counts.stoppedBy;
  return text;
}

// A document of one item class "色" of the given type, whose property "色号" holds up to size characters.
std::string colourClass(const char* type, int size, const std::string& items) {
  return "<?xml version=\"1.0\"?><Root VelmoraNameSpace=\"ItemClass\"><ItemClass>" + element("Name", "色") +
         element("Number", "SE") + element("Type", type) + "<CustomPropertyStruct>" +
         element("ActualSize", std::to_string(size)) + element("DataType", "200") + element("Name", "色号") +
         element("SQLColumnName", "F_101") + "</CustomPropertyStruct>" + items + "</ItemClass></Root>";
}
std::string colourItem(const std::string& number, const std::string& code) {
  return "<Item>" + keys(number, "色" + number) + "<CustomProperty><PropertyName>色号</PropertyName><PropertyValue>" +
         code + "</PropertyValue></CustomProperty></Item>";
}

class ImportOutcomes : public FacadeTest {
 protected:
  modFunction::ImportCounts counts() { return modFunction::ImportCounts::Of(facade); }
};

TEST_F(ImportOutcomes, EveryRecordIsImportedSkippedWithItsReasonOrFailed) {
  struct Case {
    const char* road;
    std::int32_t lIO;
    bool addNewOnly;
    bool haveInterFace;  // with no dialog host, a clash the user is asked about is skipped
    std::string document;
    const char* counts;
  };
  const std::string target = newAccountSet("target.db");
  addDepartment(target, 10, "01", "销售部");
  addDepartment(target, 11, "02", "财务部");
  exec(target, "INSERT INTO t_Currency (FNumber, FName, FScale, FExchangeRate, FOperator, UUID) VALUES ('USD', '美元', 2, 7, '*', 'C-USD')");
  const Case cases[] = {
      {"item engine", lDepartment, false, true,
       document({keys("01", "销售部"),       // the same record: updated
                 keys("01", "市场部"),       // another name for the number: no rule, no dialog, skipped
                 keys("02", "财务部", 0),    // a group where a detail stands: skipped
                 keys("03", "人事部"),       // new
                 element("Level", "1")}),  // neither number nor name: failed
       "2/1 代码已被另一名称的记录使用，冲突处理为跳过=1 代码已被明细标志不同的记录使用=1"},
      {"item engine, only new records", lDepartment, true, false, document({keys("01", "销售部"), keys("04", "行政部")}),
       "2/0"},
      {"standalone frame, only new records", lCurrency, true, false, currencies({currency("USD", "美元"), currency("EUR", "欧元")}),
       "1/0 记录已存在，只引入新记录=1"},
      {"standalone frame", lCurrency, false, false, currencies({currency("USD", "美元"), currency("JPY", "日元")}), "2/0"},
  };
  for (const Case& c : cases) {
    facade->Let("ErrorCount", std::int32_t{0});
    facade->Let("AddNewOnly", c.addNewOnly);
    facade->Let("HaveInterFace", c.haveInterFace);
    Imported imported = facadeImport(c.lIO, c.document, props(target));
    EXPECT_EQ(shown(counts()), c.counts) << c.road << "\n" << imported.error;
    EXPECT_EQ(counts().failed, errorCount()) << c.road;
  }
}

// ImportCounts tells the caller what the call it just made did, whatever calls came before on the same
// facade; ErrorCount is the one that adds up.
TEST_F(ImportOutcomes, CountsTellTheLastCallAloneWhileErrorCountAddsUp) {
  const std::string target = newAccountSet("target.db");
  addDepartment(target, 10, "01", "销售部");
  facade->Let("HaveInterFace", true);  // with no dialog host, a clash the user is asked about is skipped
  // Imported, skipped for its name and failed, the same on every call.
  const std::string page = document({keys("01", "销售部"), keys("01", "市场部"), element("Level", "1")});
  Imported first = facadeImport(lDepartment, page, props(target));
  const std::string once = shown(counts());
  ASSERT_EQ(counts().imported, 1) << first.error;
  ASSERT_EQ(counts().SkippedTotal(), 1) << once;
  ASSERT_EQ(counts().failed, 1) << once;
  for (int call = 2; call <= 3; ++call) {
    facadeImport(lDepartment, page, props(target));
    EXPECT_EQ(shown(counts()), once) << "call " << call;
    EXPECT_EQ(errorCount(), call) << "call " << call;
  }

  // A key whose record the account set lacks is the keys call's skip, and no later call's.
  std::vector<Variant> args{props(target), lDepartment,
                            "<Root VelmoraNameSpace=\"Delete\"><Delete><UUID>D-none</UUID></Delete></Root>", ""};
  ASSERT_TRUE(CBool(facade->Call("ImportXMLDataKey", args))) << CStr(args[3]);
  EXPECT_EQ(shown(counts()).substr(0, 4), "0/0 ") << shown(counts());
  EXPECT_EQ(counts().SkippedTotal(), 1) << shown(counts());
  facadeImport(lDepartment, page, props(target));
  EXPECT_EQ(shown(counts()), once);

  // A small bulk file is one call, however the library imports it inside.
  const std::string file = dir_.file("currencies.xml");
  std::ofstream(file, std::ios::binary) << currencies({currency("USD", "美元"), currency("EUR", "欧元")});
  std::vector<Variant> bulk{props(target), lCurrency, file, std::int32_t{100}, ""};
  ASSERT_TRUE(CBool(facade->Call("ImportPreIOFromFile", bulk))) << CStr(bulk[4]);
  EXPECT_EQ(shown(counts()), "2/0");
}

TEST_F(ImportOutcomes, AnErrorLineQuotesTheStatementOfItsOwnRecordOrNone) {
  // The second record's transaction cannot begin: its line must not quote what the first one ran.
  ScopedFaultyConnection busy([](FaultyConnection&, int begins) {
    if (begins == 2) throw sql::ProviderError(sql::OleDbError::ErrorsInCommand, "cannot begin");
  });
  const std::string target = newAccountSet("target.db");
  Imported imported = facadeImport(lDepartment, document({keys("01", "甲"), keys("02", "乙"), keys("03", "丙")}), props(target));
  EXPECT_FALSE(imported.ok);
  EXPECT_EQ(errorCount(), 1);
  EXPECT_TRUE(holds(imported.error, "(Number:02,Name:乙,UUID:U-02)失败!")) << imported.error;
  EXPECT_FALSE(holds(imported.error, "执行错误的SQL语句")) << imported.error;
  EXPECT_EQ(shown(counts()), "2/1");
}

TEST_F(ImportOutcomes, ARecordPastTheBoundRefusesItsPageAndALongValueIsCutInItsLine) {
  // The second of three records carries a name: past the bulk files' bound of a record, it is refused
  // before the page is read, and the page with it; below it, the column refuses it alone and its line
  // quotes a part of it.
  struct Case {
    const char* what;
    std::size_t nameBytes;
    std::string line;  // the refusal's whole text, when it is one
    const char* quoted;
    const char* counts;
    const char* stored;
  };
  const Case cases[] = {
      {"past the bound", std::size_t{2} << 20, "记录的文本超过了上限，未导入:#2 (Number:02), > 1048576 bytes\r\n", "", "0/3", ""},
      {"below it", 300000, "", "…(300000 bytes)", "2/1", "01,03"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string target = newAccountSet(std::string(c.what) + ".db");
    facade->Let("ErrorCount", std::int32_t{0});
    Imported imported = facadeImport(
        lDepartment, document({keys("01", "甲"), keys("02", std::string(c.nameBytes, 'B')), keys("03", "丙")}),
        props(target));
    EXPECT_FALSE(imported.ok);
    if (!c.line.empty()) {
      EXPECT_EQ(imported.error, c.line);
    } else {
      // The record's identification and its statement each quote the name once, cut.
      EXPECT_LT(imported.error.size(), 2000u) << imported.error.substr(0, 400);
      EXPECT_EQ(occurrences(imported.error, c.quoted), 2u) << imported.error.substr(0, 400);
    }
    EXPECT_EQ(shown(counts()), c.counts);
    EXPECT_EQ(errorCount(), counts().failed);
    EXPECT_EQ(rows(target, "SELECT ifnull(group_concat(FNumber), '') FROM t_Item WHERE FItemClassID = 2 AND FItemID > 0"), c.stored);
  }
}

TEST_F(ImportOutcomes, APageACheckRefusesIsRefusedWholeNamingEachRecordAtFaultOnItsLine) {
  // Each page holds good records and one or two the page's checks refuse (the schema, an entity the page
  // does not define, the bound): nothing of it is written, every record counts failed, and each refused
  // one has a line of its own naming its place in the page, its number and the line it stands on in the
  // text given, in the order of the page.
  const std::string declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
  const std::string departments = "<Root VelmoraNameSpace=\"Department\">";
  auto department = [](const std::string& number, const std::string& name, const std::string& before = "") {
    return "<Department>" + before + keys(number, name) + "</Department>";
  };
  const std::string bogus = department("02", "乙", element("Bogus", "1"));
  const std::string big = department("04", std::string(std::size_t{1} << 20, 'B'));
  auto page = [](const std::string& head, const std::vector<std::string>& records, const std::string& between) {
    std::string xml = head;
    for (const std::string& r : records) xml += between + r;
    return xml + between + "</Root>";
  };
  struct Case {
    const char* what;
    std::int32_t lIO;
    std::string page;
    std::vector<std::string> lines;  // what each refusal's line holds, in page order
    const char* counts;
  };
  const Case cases[] = {
      {"one line, the first record", lDepartment, page(departments, {bogus, department("03", "丙")}, ""),
       {"line 1: Element 'Bogus'", "(出错的记录：#1 (Number:02))"}, "0/2"},
      {"one line with a declaration, the last record", lDepartment,
       page(declaration + departments, {department("01", "甲"), department("03", "丙"), bogus}, ""),
       {"line 1: Element 'Bogus'", "#3 (Number:02)"}, "0/3"},
      {"a record a line, the middle one", lDepartment,
       page(declaration + "\n" + departments, {department("01", "甲"), bogus, department("03", "丙")}, "\n"),
       {"line 4: Element 'Bogus'", "#2 (Number:02)"}, "0/3"},
      {"records over several lines", lDepartment,
       page(departments, {department("01", "甲"), department("03", "丙"), "<Department>\n" + bogus.substr(12)}, "\r\n\r\n"),
       {"line 8: Element 'Bogus'", "#3 (Number:02)"}, "0/3"},
      {"an entity of a DTD never read", lDepartment,
       page(declaration + "\n<!DOCTYPE Root SYSTEM \"file:///nonexistent/x.dtd\">\n" + departments,
            {department("01", "甲"), department("02", "&ext;"), department("03", "丙")}, "\n"),
       {"line 5: Entity 'ext' not defined", "#2 (Number:02)"}, "0/3"},
      {"past the bound, then refused by the schema", lDepartment,
       page(departments, {department("01", "甲"), big, bogus, department("03", "丙")}, "\n"),
       {"记录的文本超过了上限，未导入:#2 (Number:04)", "line 4: Element 'Bogus'", "#3 (Number:02)"}, "0/4"},
      {"refused by the schema, then past the bound", lDepartment,
       page(departments, {bogus, department("01", "甲"), big}, "\n"),
       {"line 2: Element 'Bogus'", "#1 (Number:02)", "记录的文本超过了上限，未导入:#3 (Number:04)"}, "0/3"},
      {"a standalone type", lCurrency,
       currencies({currency("USD", "美元"), currency("EUR", "欧元").insert(10, element("Bogus", "1"))}),
       {"line 1: Element 'Bogus'", "#2 (Number:EUR)"}, "0/2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string target = newAccountSet(std::string(c.what) + ".db");
    facade->Let("ErrorCount", std::int32_t{0});
    Imported imported = facadeImport(c.lIO, c.page, props(target));
    EXPECT_FALSE(imported.ok);
    std::size_t at = 0;
    for (const std::string& line : c.lines) {
      at = imported.error.find(line, at);
      if (at == std::string::npos) {
        ADD_FAILURE() << line << " in\n" << imported.error.substr(0, 600);
        break;
      }
    }
    EXPECT_EQ(shown(counts()), c.counts) << imported.error.substr(0, 600);
    EXPECT_TRUE(counts().refused);
    EXPECT_EQ(errorCount(), counts().failed);
    EXPECT_EQ(rows(target, "SELECT count(*) FROM t_Item WHERE FItemClassID = 2 AND FItemID > 0"), "0");
    EXPECT_EQ(rows(target, "SELECT count(*) FROM t_Currency WHERE FNumber IN ('USD', 'EUR')"), "0");
  }
}

TEST_F(ImportOutcomes, APageOfAnotherTypeIsRefusedWithOneLineWhetherItHoldsRecordsOrNot) {
  const std::string target = newAccountSet("target.db");
  struct Case {
    std::int32_t lIO;
    std::string page;
    const char* line;
    const char* counts;
  };
  const Case cases[] = {
      {lCurrency, document({keys("01", "甲"), keys("02", "乙")}), "页面的记录属于另一个数据类型(页面中/所选):Department / Currency\r\n",
       "0/2"},
      {lDepartment, "<?xml version=\"1.0\"?><Root VelmoraNameSpace=\"Currency\"/>",
       "页面的记录属于另一个数据类型(页面中/所选):Currency / Department\r\n", "0/0"},
  };
  for (const Case& c : cases) {
    facade->Let("ErrorCount", std::int32_t{0});
    Imported imported = facadeImport(c.lIO, c.page, props(target));
    EXPECT_FALSE(imported.ok);
    EXPECT_EQ(imported.error, c.line);
    EXPECT_EQ(shown(counts()), c.counts);
    EXPECT_TRUE(counts().refused);
  }
  std::vector<Variant> args{props(target), lDepartment, document({keys("01", "甲")}), std::string()};
  EXPECT_FALSE(CBool(facade->Call("ImportXMLDataKey", args)));
  EXPECT_EQ(CStr(args[3]), "页面的记录属于另一个数据类型(页面中/所选):Department / Delete\r\n");
}

TEST_F(ImportOutcomes, APageOfTwoThousandRecordsIsRefusedWholeNamingEachRecordItsSchemaRefuses) {
  const std::string target = newAccountSet("target.db");
  std::vector<std::string> records;
  for (int k = 1; k <= 2000; ++k) {
    char number[8];
    std::snprintf(number, sizeof number, "%04d", k);
    records.push_back(keys(number, "部门" + std::string(number)) + (k % 100 == 7 ? element("Bogus", "1") : ""));
  }
  facade->Let("ErrorCount", std::int32_t{0});
  Imported imported = facadeImport(lDepartment, document(records), props(target));
  EXPECT_FALSE(imported.ok);
  EXPECT_EQ(shown(counts()), "0/2000");
  EXPECT_EQ(occurrences(imported.error, "Element 'Bogus'"), 20u) << imported.error.substr(0, 600);
  EXPECT_LT(imported.error.find("#1807 (Number:1807)"), imported.error.find("#1907 (Number:1907)")) << imported.error.substr(0, 600);
  EXPECT_EQ(rows(target, "SELECT count(*) FROM t_Item WHERE FItemClassID = 2 AND FItemID > 0"), "0");
}

TEST_F(ImportOutcomes, AKeysPageTheSchemaRefusesDeletesNothing) {
  const std::string target = newAccountSet("target.db");
  addDepartment(target, 10, "01", "销售部");
  exec(target, "UPDATE t_Item SET UUID = 'D-1' WHERE FItemID = 10");
  auto key = [](const std::string& uuid, const std::string& extra = "") {
    return "<Delete><Remark>核算项目--部门</Remark>" + extra + "<UUID>" + uuid + "</UUID></Delete>";
  };
  std::vector<Variant> args{props(target), lDepartment,
                            "<Root VelmoraNameSpace=\"Delete\">\n" + key("D-0", element("Bogus", "1")) + "\n" + key("D-1") + "\n</Root>",
                            std::string()};
  EXPECT_FALSE(CBool(facade->Call("ImportXMLDataKey", args)));
  const std::string error = CStr(args[3]);
  EXPECT_TRUE(holds(error, "line 2: Element 'Bogus'")) << error;
  EXPECT_TRUE(holds(error, "(出错的记录：#1)")) << error;
  EXPECT_EQ(errorCount(), 2);
  EXPECT_EQ(shown(counts()), "0/2");
  EXPECT_EQ(rows(target, "SELECT count(*) FROM t_Item WHERE FItemID = 10"), "1");
}

TEST_F(ImportOutcomes, EachRecordThatFailsInAPageNamesItsPlaceInThePageInItsOrder) {
  // Records that pass the page's checks and fail at their import, some without number or name: each line
  // names the record's place in the page, and the lines follow the page.
  const std::string target = newAccountSet("target.db");
  exec(target, "INSERT INTO t_Item (FItemID, FItemClassID, FNumber, FName, UUID) VALUES (101, 2, '91', 'a', 'D-1'), "
               "(102, 2, '92', 'b', 'D-2')");
  auto inPageOrder = [](const std::string& error, const std::vector<std::string>& places) {
    std::size_t at = 0;
    for (const std::string& place : places) {
      at = error.find("(出错的记录：" + place + ")", at);
      if (at == std::string::npos) return false;
    }
    return true;
  };
  Imported departments =
      facadeImport(lDepartment, document({keys("01", "甲"), element("Level", "1"), keys("03", "丙"), element("Level", "1")}),
                   props(target));
  EXPECT_TRUE(inPageOrder(departments.error, {"#2", "#4"})) << departments.error;
  EXPECT_EQ(shown(counts()), "2/2");
  Imported settles = facadeImport(
      22, "<Root VelmoraNameSpace=\"Settle\"><Settle>" + element("Name", "现金") +
              element("Number", "S1") + "</Settle><Settle>" + element("UUID", "U-0") + "</Settle></Root>",
      props(target));
  EXPECT_TRUE(inPageOrder(settles.error, {"#2"})) << settles.error;

  // Every key of departments fails once the departments' own table is gone.
  exec(target, "DROP TABLE t_Department");
  std::vector<Variant> args{props(target), lDepartment,
                            "<Root VelmoraNameSpace=\"Delete\"><Delete><UUID>D-1</UUID></Delete><Delete><UUID>D-2</UUID>"
                            "</Delete></Root>",
                            std::string()};
  EXPECT_FALSE(CBool(facade->Call("ImportXMLDataKey", args)));
  EXPECT_TRUE(inPageOrder(CStr(args[3]), {"#1", "#2"})) << CStr(args[3]);

  // Items are named by their place among all the page's items: the code's column holds ten characters.
  std::string page = colourClass("0", 10, colourItem("N1", "C1") + colourItem("N2", std::string(11, 'C')));
  std::string second = colourClass("0", 10, colourItem("M1", std::string(11, 'C')) + colourItem("M2", "C2"));
  second = second.substr(second.find("<ItemClass>"));
  second = second.substr(0, second.find("</Root>"));
  for (const auto& [from, to] : {std::pair<std::string, std::string>{"色号", "码号"}, {"色", "码"}, {"SE", "MA"}})
    for (std::size_t at = second.find(from); at != std::string::npos; at = second.find(from, at + to.size()))
      second.replace(at, from.size(), to);
  page.insert(page.rfind("</Root>"), second);
  ObjectRef classes = CreateObject("Quillane.clsItemClass");
  std::vector<Variant> classArgs{props(target), page, ""};
  EXPECT_FALSE(CBool(classes->Call("Import", classArgs)));
  EXPECT_TRUE(inPageOrder(CStr(classArgs[2]), {"#2", "#3"})) << CStr(classArgs[2]);
  EXPECT_EQ(rows(target, "SELECT group_concat(FNumber) FROM (SELECT FNumber FROM t_Item WHERE FNumber IN ('N1', 'N2', 'M1', 'M2') "
                         "ORDER BY FNumber)"),
            "M2,N1");
}

TEST_F(ImportOutcomes, AStorageFaultEndsTheImportWithOneMessageAndKeepsWhatWasCommitted) {
  struct Case {
    const char* fault;
    FaultyConnection::Fault plant;
    std::int32_t lIO;
    const char* cause;
  };
  const Case cases[] = {
      {"disk full, item engine", FaultyConnection::DiskFull(), lDepartment, "磁盘已满"},
      {"read-only, item engine", FaultyConnection::ReadOnlyFile(), lDepartment, "账套只读"},
      {"disk full, standalone frame", FaultyConnection::DiskFull(), lCurrency, "磁盘已满"},
      {"read-only, standalone frame", FaultyConnection::ReadOnlyFile(), lCurrency, "账套只读"},
  };
  constexpr int kRecords = 2000;
  std::vector<std::string> departments, currencyRecords;
  for (int i = 0; i < kRecords; ++i) {
    departments.push_back(keys("D" + std::to_string(10000 + i), "部门" + std::string(40, 'x') + std::to_string(i)));
    currencyRecords.push_back(currency("C" + std::to_string(10000 + i), "币别" + std::string(40, 'x') + std::to_string(i)));
  }
  for (const Case& c : cases) {
    const std::string target = newAccountSet(std::string("target-") + std::to_string(&c - cases) + ".db");
    ScopedFaultyConnection fault(c.plant);
    facade->Let("ErrorCount", std::int32_t{0});
    const bool departmentRoad = c.lIO == lDepartment;
    Imported imported =
        facadeImport(c.lIO, departmentRoad ? document(departments) : currencies(currencyRecords), props(target));
    EXPECT_FALSE(imported.ok) << c.fault;
    EXPECT_EQ(occurrences(imported.error, "错误号:"), 1u) << c.fault << "\n" << imported.error.substr(0, 2000);
    EXPECT_TRUE(holds(imported.error, c.cause)) << c.fault << "\n" << imported.error.substr(0, 2000);
    modFunction::ImportCounts told = counts();
    EXPECT_EQ(told.stoppedBy, c.cause) << c.fault;
    EXPECT_EQ(told.failed, 0) << c.fault;
    EXPECT_LT(told.imported, kRecords) << c.fault;
    const std::string stored = departmentRoad ? rows(target, "SELECT COUNT(*) FROM t_Item WHERE FItemClassID = 2")
                                              : rows(target, "SELECT COUNT(*) FROM t_Currency WHERE FNumber LIKE 'C%'");
    EXPECT_EQ(stored, std::to_string(told.imported)) << c.fault;
  }
}

TEST_F(ImportOutcomes, AStorageFaultEndsABulkFileAtOnce) {
  const std::int32_t types[] = {lDepartment, lCurrency};
  for (std::int32_t lIO : types) {
    const std::string target = newAccountSet("bulk-" + std::to_string(lIO) + ".db");
    const std::string file = dir_.file("bulk-" + std::to_string(lIO) + ".xml");
    std::vector<std::string> records;
    for (int i = 0; i < 3000; ++i) {
      const std::string number = "N" + std::to_string(10000 + i), name = "名称" + std::string(60, 'x') + std::to_string(i);
      records.push_back(lIO == lDepartment ? "<Department>" + keys(number, name) + "</Department>" : currency(number, name));
    }
    std::string text = lIO == lDepartment ? document({}) : currencies({});
    std::string body;
    for (const std::string& r : records) body += r;
    text.insert(text.size() - std::string("</Root>").size(), body);
    std::ofstream(file, std::ios::binary) << text;

    ScopedFaultyConnection fault(FaultyConnection::ReadOnlyFile());
    std::vector<Variant> args{props(target, "UserID=16;AcctType=GY;Setuptype="), lIO, file, std::int32_t{100}, ""};
    EXPECT_FALSE(CBool(facade->Call("ImportPreIOFromFile", args))) << lIO;
    const std::string error = CStr(args[4]);
    EXPECT_EQ(occurrences(error, "错误号:"), 1u) << lIO << "\n" << error.substr(0, 3000);
    EXPECT_EQ(counts().stoppedBy, "账套只读") << lIO;
    EXPECT_EQ(counts().failed, 0) << lIO;
  }
}

// Custom item classes and the auxiliary properties of goods go through a class record and then an
// engine for its items, on the same connection: a storage fault in either ends the call with one
// message, the class is not counted failed, and the items counted are those stored. The disk fills up
// amid the items; the read-only file refuses the class record itself.
TEST_F(ImportOutcomes, AStorageFaultEndsAnImportOfCustomClassesOnEveryRoad) {
  constexpr int kItems = 2000, kFullFrom = 1000;
  auto classDocument = [](const char* type, std::size_t padding) {
    std::string items;
    for (int i = 0; i < kItems; ++i) items += colourItem("N" + std::to_string(10000 + i), std::string(padding, 'v'));
    return colourClass(type, 400, items);
  };
  enum class Call { ClassPage, CustomFile, FacadePage, FacadeFile };
  struct Road {
    const char* name;
    Call call;
    const char* type;
    std::size_t padding;  // a value of each item, so that the file goes on the stream road or not
  };
  const Road roads[] = {
      {"custom classes, page", Call::ClassPage, "0", 0},
      {"custom classes, small file", Call::CustomFile, "0", 0},
      {"custom classes, streamed file", Call::CustomFile, "0", 300},
      {"auxiliary properties, page", Call::FacadePage, "3", 0},
      {"auxiliary properties, small file", Call::FacadeFile, "3", 0},
      {"auxiliary properties, streamed file", Call::FacadeFile, "3", 300},
  };
  struct Fault {
    const char* name;
    FaultyConnection::Fault plant;
    const char* cause;
    // Fewer items than the transactions begun before the fault were stored: each batch of a file
    // begins one for its class record too. Most of them are, though.
    int committed;
  };
  const Fault faults[] = {
      {"disk full amid the items",
       [](FaultyConnection& c, int begins) {
         if (begins == kFullFrom) FaultyConnection::DiskFull()(c, begins);
       },
       "磁盘已满", kFullFrom / 2},
      {"read-only from the class record", FaultyConnection::ReadOnlyFile(), "账套只读", 0},
  };
  for (const Road& road : roads) {
    for (const Fault& fault : faults) {
      SCOPED_TRACE(std::string(road.name) + ", " + fault.name);
      const std::string name = "custom-" + std::to_string(&road - roads) + "-" + std::to_string(&fault - faults);
      const std::string target = newAccountSet(name + ".db"), file = dir_.file(name + ".xml");
      const std::string text = classDocument(road.type, road.padding);
      const bool streamed = road.padding > 0;
      ASSERT_EQ(text.size() >= clsExpImp::kWholeFileLimit, streamed);
      std::ofstream(file, std::ios::binary) << text;
      const std::string propsString = props(target, "UserID=16;AcctType=SY;Language=CHS");

      ScopedFaultyConnection planted(fault.plant);
      ObjectRef caller = CreateObject(road.call == Call::ClassPage ? "Quillane.clsItemClass" : "Quillane.clsExpImp");
      constexpr std::int32_t kAuxProp = 20, kPerCount = 100;
      std::vector<Variant> args;
      switch (road.call) {
        case Call::ClassPage: args = {propsString, text, ""}; break;
        case Call::CustomFile: args = {propsString, "", file, kPerCount, ""}; break;
        case Call::FacadePage: args = {propsString, kAuxProp, text, ""}; break;
        case Call::FacadeFile: args = {propsString, kAuxProp, file, kPerCount, ""}; break;
      }
      const char* member = road.call == Call::CustomFile   ? "ImportCustIOFromFile"
                           : road.call == Call::FacadeFile ? "ImportPreIOFromFile"
                                                           : "Import";
      EXPECT_FALSE(CBool(caller->Call(member, args)));
      const std::string error = CStr(args.back());
      EXPECT_EQ(occurrences(error, "错误号:"), 1u) << error.substr(0, 2000);
      EXPECT_TRUE(holds(error, fault.cause)) << error.substr(0, 2000);

      // What the program reads of the call: the class object's own counts, or the facade's.
      const auto& tally = dynamic_cast<const FailedClassRecordsTally&>(*caller);
      const modFunction::ImportCounts told =
          road.call == Call::ClassPage ? tally.ItemCountsOfLastImport() : modFunction::ImportCounts::Of(caller);
      EXPECT_EQ(told.stoppedBy, fault.cause);
      EXPECT_EQ(told.failed, 0);
      EXPECT_EQ(tally.FailedClassesOfLastImport(), 0);
      EXPECT_GE(told.imported, fault.committed);
      EXPECT_LT(told.imported, kItems);
      EXPECT_EQ(rows(target, "SELECT COUNT(*) FROM t_Item WHERE FNumber LIKE 'N%'"), std::to_string(told.imported));
    }
  }
}

// The items of a class that failed before a storage fault ended its import keep their lines and count.
TEST_F(ImportOutcomes, ItemsThatFailedBeforeAStorageFaultAreNamedAndCounted) {
  const std::string target = newAccountSet();
  // The code's column holds ten characters: the second item fails on its own; the third item's
  // transaction, the fourth of the call, finds the file read-only.
  const std::string text =
      colourClass("0", 10, colourItem("N1", "C1") + colourItem("N2", std::string(11, 'C')) + colourItem("N3", "C3"));
  ScopedFaultyConnection planted([](FaultyConnection& c, int begins) {
    if (begins == 4) FaultyConnection::ReadOnlyFile()(c, begins);
  });
  ObjectRef classes = CreateObject("Quillane.clsItemClass");
  std::vector<Variant> args{props(target), text, ""};
  EXPECT_FALSE(CBool(classes->Call("Import", args)));
  const std::string error = CStr(args[2]);
  EXPECT_TRUE(holds(error, "(Number:N2,")) << error;
  EXPECT_TRUE(holds(error, "账套只读")) << error;
  EXPECT_EQ(shown(dynamic_cast<const CustomClassImportTally&>(*classes).ItemCountsOfLastImport()), "1/1 stopped:账套只读");
  EXPECT_EQ(rows(target, "SELECT group_concat(FNumber) FROM t_Item WHERE FNumber LIKE 'N%'"), "N1");
}

// Another program that holds the account set locked past the busy wait holds it for every later record
// as well: the import ends at the first record that waits, with one message, on every road.
TEST_F(ImportOutcomes, ALockThatOutlastsTheWaitEndsTheImportOnceOnEveryRoad) {
  constexpr const char* kLocked = "账套被另一程序锁定";
  auto departmentsOf = [](int count) {
    std::vector<std::string> records;
    for (int i = 0; i < count; ++i) records.push_back(keys("D" + std::to_string(10000 + i), "部门" + std::to_string(i)));
    return document(records);
  };
  auto currenciesOf = [](int count) {
    std::vector<std::string> records;
    for (int i = 0; i < count; ++i)
      records.push_back(currency("C" + std::to_string(10000 + i), "币别" + std::string(60, 'x') + std::to_string(i)));
    return currencies(records);
  };
  std::string deletionKeys = "<?xml version=\"1.0\"?><Root VelmoraNameSpace=\"Delete\">";
  for (int i = 0; i < 50; ++i) deletionKeys += "<Delete><Mark>t_Item</Mark><UUID>U-" + std::to_string(i) + "</UUID></Delete>";
  deletionKeys += "</Root>";
  struct Road {
    const char* name;
    std::int32_t lIO;
    std::string text;
    const char* member;  // the facade's member that takes the text; a bulk one takes it as a file
  };
  const Road roads[] = {
      {"page, item engine", lDepartment, departmentsOf(50), "Import"},
      {"page, standalone frame", lCurrency, currenciesOf(50), "Import"},
      {"small bulk file", lCurrency, currenciesOf(50), "ImportPreIOFromFile"},
      {"bulk file on the stream road", lCurrency, currenciesOf(3000), "ImportPreIOFromFile"},
      {"bulk file through the class exchange", lDepartment, departmentsOf(50), "ImportPreIOFromFile"},
      {"deletion keys", lDepartment, deletionKeys, "ImportXMLDataKey"},
  };
  for (const Road& road : roads) {
    SCOPED_TRACE(road.name);
    const std::string target = newAccountSet("locked-" + std::to_string(&road - roads) + ".db");
    const bool bulk = std::string(road.member) == "ImportPreIOFromFile";
    const std::string file = dir_.file("locked-" + std::to_string(&road - roads) + ".xml");
    if (bulk) std::ofstream(file, std::ios::binary) << road.text;
    if (std::string(road.name) == "bulk file on the stream road") {
      ASSERT_GE(road.text.size(), 512000u);
    }

    sql::Database holder(target, sql::Database::Mode::OpenExisting);
    holder.execScript("BEGIN IMMEDIATE");
    int begins = 0;
    ScopedFaultyConnection shortWait(FaultyConnection::ShortBusyWait(20, begins));
    facade->Let("ErrorCount", std::int32_t{0});
    std::vector<Variant> args{props(target, "UserID=16;AcctType=GY;Setuptype="), road.lIO,
                              bulk ? file : road.text};
    if (bulk) args.push_back(std::int32_t{100});
    args.push_back("");
    const bool ok = CBool(facade->Call(road.member, args));
    holder.execScript("ROLLBACK");

    const std::string error = CStr(args.back());
    EXPECT_FALSE(ok);
    EXPECT_EQ(begins, 1);
    EXPECT_EQ(occurrences(error, "错误号:"), 1u) << error.substr(0, 2000);
    EXPECT_TRUE(holds(error, kLocked)) << error.substr(0, 2000);
    EXPECT_EQ(errorCount(), 0);
    if (std::string(road.member) != "ImportXMLDataKey") {
      EXPECT_EQ(counts().stoppedBy, kLocked);
    }
  }
}

}  // namespace
}  // namespace quillane::testing
