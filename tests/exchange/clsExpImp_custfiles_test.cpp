// The facade's bulk files of custom item classes, over a stand-in clsItemClass that pages fixed
// documents per class and records what it is given to import.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "facade_fixture.h"
#include "platform/automation/vbtext.h"
#include "platform/xml/DOMDocument.h"
#include "platform/xml/TrzWriter.h"
#include "support/automation_test.h"

namespace quillane::testing {
namespace {

// Pages as clsItemClass writes them: the class element carries the item-class default namespace.
std::string classPage(const std::string& name, const std::string& items) {
  // The page ends exactly in "</ItemClass></Root>", the ending the export checks before stitching.
  // Only the class element carries the default namespace, and the stitched file keeps it on its
  // first class alone.
  return "<?xml version=\"1.0\"?><Root VelmoraNameSpace=\"ItemClass\"><ItemClass xmlns=\"" + std::string(kItemClassNamespace) + "\" Name=\"" + name +
         "\">" + items + "</ItemClass></Root>";
}
// The name goes in unescaped, so callers pass entity text such as "p&amp;2" to keep the page
// well-formed.
std::string item(const std::string& name) { return "<Item><Name>" + name + "</Name></Item>"; }

// Answers for Quillane.clsItemClass. Export serves a class's pages one per call, chosen by time
// stamp. Import, the option setters and ErrorCount read or write the shared Script that the test
// then inspects.
class FakeItemClass : public AutomationObject {
 public:
  // Held through a shared_ptr because the override builds a new object each time the facade
  // creates the class, and every one of those objects writes to this one Script.
  struct Script {
    // The pages of each class; a class whose pages run out before its last stamp fails there.
    std::map<std::string, std::vector<std::string>> pages;
    // Example: with one document in pages and pageCount 3, the highest stamp is reported as
    // "0x03". The second call then asks for page 1, which does not exist, and fails.
    std::map<std::string, std::size_t> pageCount;  // the highest stamp, when it differs from pages.size()
    std::vector<std::string> imported;
    // Holds "Name=Value" for each property the facade sets, in the order it sets them. Booleans
    // read "True" or "False".
    std::vector<std::string> options;
    // Any value above zero makes every Import fail and report that many errors.
    std::int32_t failuresPerImport = 0;
    std::int32_t errorCount = 0;
  };
  explicit FakeItemClass(std::shared_ptr<Script> script) : script_(std::move(script)) {}

  // Only the class name, the stamp and the outputs are used. The first argument and the page size
  // are ignored.
  bool Export(std::string&, std::string strItemClassName, std::string& strXML, std::int32_t,
              std::string& strTimeStamp, std::string& strMaxTimeStamp, std::string& strError) {
    // operator[] inserts an empty list for a class that has no script, so such a class fails on
    // its first call.
    const std::vector<std::string>& pages = script_->pages[strItemClassName];
    auto count = script_->pageCount.find(strItemClassName);
    const std::size_t last = count == script_->pageCount.end() ? pages.size() : count->second;
    // The all-zero stamp starts at page 0. For any other stamp, the digits after "0x" are read as
    // a decimal page index, so "0x01" asks for page 1.
    const std::size_t next = strTimeStamp == "0x0000000000000000" ? 0 : std::stoul(strTimeStamp.substr(2));
    // Set before the failure check, so a failed call still reports the highest stamp.
    strMaxTimeStamp = "0x0" + std::to_string(last);
    if (next >= pages.size()) {
      strError = "export of " + strItemClassName + " failed";
      return false;
    }
    strXML = pages[next];
    // Pages carry the stamps "0x01", "0x02" and so on. After the last of two pages the stamp is
    // "0x02", which equals the highest stamp.
    strTimeStamp = "0x0" + std::to_string(next + 1);
    return true;
  }
  // Sets errorCount on every call rather than adding to it, so any total the facade shows across
  // batches is its own sum.
  bool Import(std::string&, std::string strXML, std::string& strError, Variant&) {
    script_->imported.push_back(strXML);
    script_->errorCount = script_->failuresPerImport;
    // Appends one CRLF-terminated line to the error text it is handed, once per failing call.
    if (script_->failuresPerImport > 0) strError += "batch failed\r\n";
    return script_->failuresPerImport == 0;
  }
  // Every setter passes through here, so the order of Script::options is the order in which the
  // facade sets properties.
  void option(const char* name, const Variant& value) { script_->options.push_back(std::string(name) + "=" + CStr(value)); }
  void setFilter(std::string v) { option("Filter", v); }
  void setCheckByUUID(bool v) { option("CheckByUUID", v); }
  void setAddNewOnly(bool v) { option("AddNewOnly", v); }
  void setbProgress(bool v) { option("bProgress", v); }
  void setHaveInterFace(bool v) { option("HaveInterFace", v); }
  std::int32_t ErrorCount() const { return script_->errorCount; }

  // The table is static: it is built once and shared by every instance, with a fixed dispatch id
  // for each member.
  const DispatchTable& dispatchTable() const override {
    static const DispatchTable table =
        DispatchBuilder<FakeItemClass>()
            .method("Export", 1, &FakeItemClass::Export)
            .method("Import", 2, &FakeItemClass::Import)
            .let("Filter", 3, &FakeItemClass::setFilter)
            .let("CheckByUUID", 4, &FakeItemClass::setCheckByUUID)
            .let("AddNewOnly", 5, &FakeItemClass::setAddNewOnly)
            .let("bProgress", 6, &FakeItemClass::setbProgress)
            .let("HaveInterFace", 8, &FakeItemClass::setHaveInterFace)
            .get("ErrorCount", 7, &FakeItemClass::ErrorCount)
            .build();
    return table;
  }
  std::string className() const override { return "clsItemClass"; }

 private:
  std::shared_ptr<Script> script_;
};

// Each test gets a fresh account set with three item classes and a second user. It also gets a
// target file in the test directory and an override that routes clsItemClass to FakeItemClass over
// one shared Script.
class CustomFileTest : public FacadeTest {
 protected:
  void SetUp() override {
    FacadeTest::SetUp();
    // Each class has a name in three languages. The caller's names are matched against the column
    // for its language.
    exec(path,
         "INSERT INTO t_ItemClass (FItemClassID, FNumber, FName, FName_EN, FName_CHT, FType) VALUES "
         "(3001, 'P', '项目', 'Projects', '項目', 0), (3002, 'C', '合同', 'Contracts', '合同', 0), "
         "(3003, 'R', '区域', 'Regions', '區域', 0)");
    // User 20 may export projects and regions only.
    exec(path,
         "INSERT INTO t_User (FUserID, FName) VALUES (20, 'clerk'); INSERT INTO t_AccessControl "
         "(FObjectType, FObjectID, FUserID, FAccessType, FAccessMask) VALUES (3, 3001, 20, 1, 8388608), "
         "(3, 3003, 20, 1, 8388608)");
  }
  struct Result {
    bool ok;
    std::string stamp, maxStamp, error;
  };
  // names is "|"-separated. The error argument starts as "old", so a call that never writes it
  // leaves that word visible.
  Result exportFile(const std::string& names, const std::string& user = "16", const std::string& language = "CHS") {
    std::vector<Variant> args{props(path, "UserID=" + user + ";AcctType=GY;Language=" + language), names, file,
                              std::int32_t{50}, "", "", "old"};
    // The facade writes its outputs back into args, and they are read from positions 4 to 6.
    bool ok = CBool(facade->Call("ExportCustIOToFile", args));
    return Result{ok, CStr(args[4]), CStr(args[5]), CStr(args[6])};
  }
  std::pair<bool, std::string> importFile(const std::string& from) {
    // The class name is left empty. The error text comes back in position 4.
    std::vector<Variant> args{props(path), "", from, std::int32_t{7}, ""};
    bool ok = CBool(facade->Call("ImportCustIOFromFile", args));
    return {ok, CStr(args[4])};
  }
  // The file's text, after checking that it is UTF-16 LE with its byte-order mark.
  std::string fileText() {
    std::ifstream in(file, std::ios::binary);
    std::string bytes(std::istreambuf_iterator<char>(in), {});
    // EXPECT rather than ASSERT, so the text is still returned and compared when the mark is
    // missing.
    EXPECT_TRUE(bytes.starts_with("\xFF\xFE"));
    return Utf16LeToUtf8(reinterpret_cast<const std::uint8_t*>(bytes.data()) + 2, bytes.size() - 2);
  }
  void expectWellFormed() {
    DOMDocument document;
    EXPECT_TRUE(document.load(file)) << document.parseError()->reason();
  }

  std::string path = newAccountSet();
  std::string file = dir_.file("classes.xml");
  std::shared_ptr<FakeItemClass::Script> script = std::make_shared<FakeItemClass::Script>();
  // Each creation of Quillane.clsItemClass yields a new FakeItemClass over this test's Script.
  ClassOverride override_{"Quillane.clsItemClass", [s = script] {
                            return std::static_pointer_cast<AutomationObject>(std::make_shared<FakeItemClass>(s));
                          }};
  const std::string ns = " xmlns=\"" + std::string(kItemClassNamespace) + "\"";
};

TEST_F(CustomFileTest, SeveralClassesAreStitchedIntoOneFile) {
  script->pages["项目"] = {classPage("项目", item("p1") + item("p&amp;2")), classPage("项目", item("p3"))};
  script->pages["合同"] = {classPage("合同", item("c1")), classPage("合同", item("c2") + item("c3"))};
  // Written first, so the expected text below shows the file is truncated and not overwritten in
  // place.
  std::ofstream(file) << "an older, longer file that must not shine through";
  facade->Let("Filter", "F");
  facade->Let("ErrorCount", std::int32_t{4});

  // The caller lists contracts before projects and adds a name that no class bears.
  Result result = exportFile("合同|未知|项目");
  // A name that no class bears is missing from the file: said, and the export fails; the classes that
  // exist are exported all the same.
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.error, "自定义核算项目(未知)不存在！");
  // Contracts, the last class in database order, end on their second page, so both stamps read
  // "0x02".
  EXPECT_EQ(result.stamp, "0x02");
  EXPECT_EQ(result.maxStamp, "0x02");
  // Classes in the database's order; the namespace is kept on the first class only.
  EXPECT_EQ(fileText(), "<?xml version=\"1.0\"?><Root VelmoraNameSpace=\"ItemClass\"><ItemClass" + ns + " Name=\"项目\">" + item("p1") +
                            item("p&amp;2") + item("p3") + "</ItemClass><ItemClass Name=\"合同\">" + item("c1") +
                            item("c2") + item("c3") + "</ItemClass></Root>");
  expectWellFormed();
  // The items the file holds, as its import counts them.
  EXPECT_EQ(CLng(facade->Get("ExportedRecords")), 6);
  // Each option is set once for both classes, and Filter reaches the class unchanged.
  EXPECT_EQ(script->options, (std::vector<std::string>{"bProgress=False", "Filter=F"}));
  EXPECT_EQ(CLng(facade->Get("ErrorCount")), 4) << "the custom export neither resets nor adds";
}

// The caller names classes in its language; the class export is handed the name it looks a class up
// by. A class without a name in that language matches nothing.
TEST_F(CustomFileTest, NamesAreMatchedInTheUsersLanguage) {
  // A class with only its simplified name and no English or traditional one.
  exec(path, "INSERT INTO t_ItemClass (FItemClassID, FNumber, FName) VALUES (3004, 'N', '无译名')");
  script->pages["项目"] = {classPage("项目", item("p1"))};
  // The language code is given in lower case here, against the default "CHS".
  for (const char* language : {"en", "cht"}) {
    SCOPED_TRACE(language);
    // In English, "Projects" matches FName_EN of class 3001 and "项目" matches no English name. In
    // traditional Chinese, "項目" matches FName_CHT and "Projects" matches nothing.
    Result result = exportFile(std::string(language) == "en" ? "Projects|项目" : "項目|Projects", "16", language);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.error, std::string("自定义核算项目(") + (std::string(language) == "en" ? "项目" : "Projects") + ")不存在！");
    // Whichever name matched, the page requested and written is the one under FName "项目".
    EXPECT_EQ(fileText(), "<?xml version=\"1.0\"?><Root VelmoraNameSpace=\"ItemClass\"><ItemClass" + ns +
                              " Name=\"项目\">" + item("p1") + "</ItemClass></Root>");
  }
}

TEST_F(CustomFileTest, ClassesWithoutTheExportRightAreLeftOut) {
  script->pages["项目"] = {classPage("项目", item("p1"))};
  Result result = exportFile("项目|合同", "20");
  // A class refused for lack of the right still leaves the result true, with the refusal reported.
  // An unknown name, by contrast, makes the export fail.
  EXPECT_TRUE(result.ok);
  EXPECT_EQ(result.error, "自定义核算项目(合同)没有导出权限！");
  EXPECT_EQ(fileText(), "<?xml version=\"1.0\"?><Root VelmoraNameSpace=\"ItemClass\"><ItemClass" + ns + " Name=\"项目\">" + item("p1") +
                            "</ItemClass></Root>");

  // Removed, so the checks below show that the refused export creates no file.
  std::filesystem::remove(file);
  result = exportFile("合同", "20");
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.error, "自定义核算项目(合同)没有导出权限！");
  EXPECT_FALSE(std::filesystem::exists(file));
  EXPECT_EQ(CLng(facade->Get("ExportedRecords")), 0);
}

TEST_F(CustomFileTest, AClassFailingInTheMiddleGivesFalseAndAWellFormedFile) {
  // Projects fail on their second page, contracts on their first; regions come through whole.
  script->pages["项目"] = {classPage("项目", item("p1"))};
  // Projects report three pages but hold only one, so their second call fails. Contracts have no
  // pages and fail on their first call.
  script->pageCount["项目"] = 3;
  script->pages["区域"] = {classPage("区域", item("r1"))};

  Result result = exportFile("项目|合同|区域");
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(fileText(), "<?xml version=\"1.0\"?><Root VelmoraNameSpace=\"ItemClass\"><ItemClass" + ns + " Name=\"项目\">" + item("p1") +
                            "</ItemClass><ItemClass Name=\"区域\">" + item("r1") + "</ItemClass></Root>");
  expectWellFormed();
  // The project page written before the failure stays in the file and is closed. The two items
  // that reached the file are counted.
  EXPECT_EQ(CLng(facade->Get("ExportedRecords")), 2);
}

TEST_F(CustomFileTest, APageWithoutItsClosingTagsIsRefusedAndTheFileRemoved) {
  script->pages["项目"] = {classPage("项目", item("p1")), classPage("项目", item("p2"))};
  // Self-closed, so this page does not end in "</ItemClass></Root>" even though it is well-formed.
  script->pages["合同"] = {"<Root><ItemClass Name=\"合同\"/></Root>"};
  // The refusal raises an error instead of returning false. The file, which already held the
  // project pages, is removed.
  AutomationError e = ErrorOf([&] { exportFile("项目|合同"); });
  EXPECT_TRUE(e.description.starts_with("导出的页面不是以</ItemClass></Root>结尾的完整文档:")) << e.description;
  EXPECT_FALSE(std::filesystem::exists(file));

  // A CRLF after the closing tags is refused too: the page must end exactly at them.
  script->pages["项目"] = {classPage("项目", item("p1")) + "\r\n"};
  e = ErrorOf([&] { exportFile("项目"); });
  EXPECT_TRUE(e.description.starts_with("导出的页面不是以</ItemClass></Root>结尾的完整文档:")) << e.description;
  EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(CustomFileTest, ASmallFileIsImportedWhole) {
  script->pages["项目"] = {classPage("项目", item("p1")), classPage("项目", item("p2"))};
  script->pages["合同"] = {classPage("合同", item("c1"))};
  ASSERT_TRUE(exportFile("项目|合同").ok);
  facade->Let("CheckByUUID", true);
  facade->Let("Filter", "not handed on");
  // Cleared, so that only the options set for the import are recorded.
  script->options.clear();

  auto [ok, error] = importFile(file);
  ASSERT_TRUE(ok) << error;
  // The file stays under the batching size, so the whole document reaches a single Import.
  ASSERT_EQ(script->imported.size(), 1u);
  DOMDocument document;
  ASSERT_TRUE(document.loadXML(script->imported[0]));
  EXPECT_EQ(document.selectNodes("Root/ItemClass")->length(), 2);
  EXPECT_EQ(document.selectNodes("Root/ItemClass/Item")->length(), 3);
  EXPECT_EQ(script->options,
            (std::vector<std::string>{"bProgress=False", "AddNewOnly=False", "CheckByUUID=True", "HaveInterFace=False"}));
}

TEST_F(CustomFileTest, ALargeFileIsImportedInBatchesOfAHundred) {
  std::string items;
  // Each item carries escaped entities and 200 padding characters, so 2500 of them take the file
  // to at least 512000 bytes.
  for (int i = 0; i < 2500; ++i) items += item("项目 &amp; &lt;" + std::to_string(i) + "&gt; " + std::string(200, 'x'));
  std::ofstream(file, std::ios::binary) << classPage("项目", items);
  ASSERT_GE(std::filesystem::file_size(file), 512000u);
  // Every Import then fails and reports one error.
  script->failuresPerImport = 1;

  auto [ok, error] = importFile(file);
  EXPECT_FALSE(ok);
  // 25 batches of items, and the class's last document, which has none left.
  ASSERT_EQ(script->imported.size(), 26u) << error;
  DOMDocument batch;
  // Batch 25 holds items 2400 to 2499.
  ASSERT_TRUE(batch.loadXML(script->imported[24])) << batch.parseError()->reason();
  EXPECT_EQ(batch.selectNodes("Root/ItemClass/Item")->length(), 100);
  // The parser decodes "&amp;", "&lt;" and "&gt;" back into "&", "<" and ">".
  EXPECT_EQ(batch.selectSingleNode("Root/ItemClass/Item/Name")->text(), "项目 & <2400> " + std::string(200, 'x'));
  EXPECT_EQ(CLng(facade->Get("ErrorCount")), 26) << "each batch's failures are added to the facade's";
  EXPECT_NE(error.find("batch failed"), std::string::npos) << error;
}

// The caller may call the facade from its SAXProgress handler; such a call releases the facade's
// members, and the import goes on with the class object it holds.
TEST_F(CustomFileTest, ANestedCallFromSAXProgressLeavesTheImportItsClass) {
  std::string items;
  for (int i = 0; i < 2500; ++i) items += item("项目" + std::to_string(i) + std::string(200, 'x'));
  std::ofstream(file, std::ios::binary) << classPage("项目", items);
  // nested++ == 0 ensures that only the first SAXProgress event calls the facade.
  int nested = 0;
  facade->Advise([&](std::string_view event, DispId, Arguments) {
    if (event == "SAXProgress" && nested++ == 0) facadeExport(10);  // refused, and every member released
  });

  auto [ok, error] = importFile(file);
  // All 26 documents still arrive after the nested call, and none fails.
  EXPECT_TRUE(ok) << error;
  EXPECT_EQ(script->imported.size(), 26u);
}

TEST_F(CustomFileTest, FilesThatCannotBeReadEndWithTheirError) {
  // An element is opened but never closed. The parse fails before any Import.
  std::ofstream(file) << "<Root><ItemClass>";
  auto [ok, error] = importFile(file);
  EXPECT_FALSE(ok);
  EXPECT_NE(error.find(file + ": 文件在此中断"), std::string::npos) << error;

  // A file that does not exist also gives false and some error text.
  std::tie(ok, error) = importFile(dir_.file("absent.xml"));
  EXPECT_FALSE(ok);
  EXPECT_NE(error, "");
  EXPECT_TRUE(script->imported.empty());
}

class WithoutItemClassTest : public FacadeTest {
 protected:
  std::string path = newAccountSet();
  std::string file = dir_.file("classes.xml");
  // The factory returns a null reference, so the facade cannot create clsItemClass at all.
  ClassOverride missing_{"Quillane.clsItemClass", [] { return ObjectRef(); }};
};

TEST_F(WithoutItemClassTest, AnAbsentClassComponentFailsWithItsText) {
  exec(path, "INSERT INTO t_ItemClass (FItemClassID, FNumber, FName, FType) VALUES (3001, 'P', '项目', 0)");
  std::vector<Variant> args{props(path, "UserID=16;AcctType=GY;Language=CHS"), "项目", file, std::int32_t{50}, "", "", ""};
  // Export raises an error whose description ends with the ProgID of the missing class.
  AutomationError e = ErrorOf([&] { facade->Call("ExportCustIOToFile", args); });
  EXPECT_TRUE(e.description.ends_with(" -- Quillane.clsItemClass")) << e.description;

  // A file that parses, so the import gets as far as creating the class.
  std::ofstream(file) << "<Root/>";
  std::vector<Variant> importArgs{props(path), "项目", file, std::int32_t{50}, ""};
  // Import, unlike export, returns false and reports the same ProgID in its error argument.
  EXPECT_FALSE(CBool(facade->Call("ImportCustIOFromFile", importArgs)));
  EXPECT_NE(CStr(importArgs[4]).find(" -- Quillane.clsItemClass"), std::string::npos) << CStr(importArgs[4]);
}

}  // namespace
}  // namespace quillane::testing
