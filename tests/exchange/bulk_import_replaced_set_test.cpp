// A bulk import writes one account set. Another file moved over the path while the file is read stops the
// import at its next batch with one message; what it committed before went into the account set it
// started on, and its counts say so. Going on in the file now at the path would split one file between
// two account sets and report it whole.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "exchange/modFunction_import.h"
#include "exchange_db_fixture.h"
#include "platform/automation/vbtext.h"

namespace quillane::testing {
namespace {

constexpr std::int32_t lAccount = 1, lDepartment = 6;
constexpr const char* kProps = "UserID=16;AcctType=GY;Setuptype=;Language=CHS";

std::size_t occurrences(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

class BulkImportReplacedSet : public ExchangeDbTest {
 protected:
  // A bulk file as an export writes it, padded past the size from which a file is read in batches.
  void padded(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    const std::string text = Utf16LeToUtf8(reinterpret_cast<const std::uint8_t*>(bytes.data()) + 2, bytes.size() - 2);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text << "<!--" << std::string(520000, ' ') << "-->";
  }
};

TEST_F(BulkImportReplacedSet, AFileMovedOverStopsTheImportAtItsNextBatchOnEveryRoad) {
  struct Road {
    const char* name;
    const char* call;
    Variant what;
    const char* count;  // the file's records in an account set
  };
  const Road roads[] = {
      {"a standalone type, in batches of the splitter", "ImportPreIOFromFile", Variant(lAccount),
       "SELECT COUNT(*) FROM t_Account WHERE FNumber LIKE '91%'"},
      {"the class exchange (departments)", "ImportPreIOFromFile", Variant(lDepartment),
       "SELECT COUNT(*) FROM t_Item WHERE FItemClassID = 2 AND FItemID > 0"},
      {"custom item classes, in batches of the splitter", "ImportCustIOFromFile", Variant(""),
       "SELECT COUNT(*) FROM t_Item i JOIN t_ItemClass c ON c.FItemClassID = i.FItemClassID WHERE c.FName = '合同'"},
  };
  constexpr int kRecords = 250;  // batches of 100: the file is moved over while the second is read or imported
  const std::string source = dir_.file("source.db");
  accountset::CreateSample(source, kRecords);
  std::string error;
  const std::string departments = dir_.file("departments.xml"), accounts = dir_.file("accounts.xml"),
                    items = dir_.file("items.xml");
  ASSERT_TRUE(bulk("ExportPreIOToFile", lDepartment, source, departments, error)) << error;
  writeAccountsFile(accounts, kRecords);
  {
    ObjectRef facade = CreateObject("Quillane.clsExpImp");
    std::vector<Variant> args{props(source, kProps), "合同", items, std::int32_t{100}, "", "", ""};
    ASSERT_TRUE(CBool(facade->Call("ExportCustIOToFile", args))) << CStr(args[6]);
  }
  padded(items);

  for (const Road& road : roads) {
    SCOPED_TRACE(road.name);
    const std::string name = std::string(road.call) + CStr(road.what);
    const std::string target = newAccountSet(name + "-target.db"), other = newAccountSet(name + "-other.db");
    const std::string started = dir_.file(name + "-started.db");
    ObjectRef facade = CreateObject("Quillane.clsExpImp");
    int records = 0;
    facade->Advise([&](std::string_view event, DispId, Arguments) {
      if ((event != "SAXProgress" && event != "Progress") || ++records != 150) return;
      // The file the import started on keeps a name, so that what went into it can be counted.
      std::filesystem::create_hard_link(target, started);
      std::filesystem::rename(other, target);
    });
    const std::string file = road.what.isString() ? items : CLng(road.what) == lAccount ? accounts : departments;
    std::vector<Variant> args{props(target, kProps), road.what, file, std::int32_t{100}, ""};
    EXPECT_FALSE(CBool(facade->Call(road.call, args)));
    const std::string text = CStr(args[4]);
    EXPECT_EQ(occurrences(text, "was replaced by another file while this call used it"), 1u) << text;
    const modFunction::ImportCounts counts = modFunction::ImportCounts::Of(facade);
    EXPECT_FALSE(counts.stoppedBy.empty());
    EXPECT_EQ(std::to_string(counts.imported), rows(started, road.count));
    EXPECT_GE(counts.imported, 100);
    EXPECT_LT(counts.imported, kRecords);
    EXPECT_EQ(rows(target, road.count), "0") << "the account set moved over got records of the file";
    for (const std::string& set : {started, target}) {
      sql::Database now(set, sql::Database::Mode::OpenExisting);
      EXPECT_EQ(CStr(now.query("PRAGMA integrity_check").rows.at(0).at(0)), "ok") << set;
    }
  }
}

}  // namespace
}  // namespace quillane::testing
