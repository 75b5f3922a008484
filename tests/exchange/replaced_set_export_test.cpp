// A bulk export that does not run to its end leaves the older output as it was, on every road. Another
// file moved over the account set's path while the export runs stops it with one error that says so: a
// file that held the first pages of one set and the rest of another would import as a whole set that
// never existed. A caller's cancel from the Progress event ends it with False: the records up to the
// cancel, closed as a document, would import as the whole type.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "accountset/accountset.h"
#include "facade_fixture.h"
#include "platform/sql/database.h"

namespace quillane::testing {
namespace {

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The roads a bulk export takes.
struct Road {
  const char* name;
  const char* call;
  Variant what;
};
const Road kRoads[] = {
    {"the stitched pages of a standalone type", "ExportPreIOToFile", Variant(std::int32_t{1})},
    {"the class exchange (departments)", "ExportPreIOToFile", Variant(std::int32_t{6})},
    {"custom item classes", "ExportCustIOToFile", Variant("合同")},
};

class ReplacedSetExport : public FacadeTest {};

TEST_F(ReplacedSetExport, ABulkExportStopsOnEveryRoadAndLeavesTheOlderFile) {
  for (const Road& road : kRoads) {
    SCOPED_TRACE(road.name);
    TempDir dir;
    const std::string set = dir.file("set.db"), other = dir.file("other.db"), out = dir.file("out.xml");
    // More records than one page holds on every road (the class exchange pages 100 at a time).
    accountset::CreateSample(set, 150);
    accountset::CreateSample(other, 150);
    std::ofstream(out) << "old";
    ObjectRef exporter = CreateObject("Quillane.clsExpImp");
    exporter->Let("bProgress", true);
    int records = 0;
    exporter->Advise([&](std::string_view event, DispId, Arguments) {
      if (event == "Progress" && ++records == 3) std::filesystem::rename(other, set);
    });
    auto arguments = [&] {
      return std::vector<Variant>{props(set, "UserID=16;AcctType=GY;Language=CHS"), road.what, out, std::int32_t{5},
                                  "", "", ""};
    };
    std::vector<Variant> args = arguments();
    bool ok = false;
    std::string error;
    try {
      ok = CBool(exporter->Call(road.call, args));
      error = CStr(args[6]);
    } catch (const AutomationError& e) {
      error = e.description;
    }
    EXPECT_GE(records, 3);
    EXPECT_FALSE(ok);
    EXPECT_NE(error.find("'" + set + "' was replaced by another file while this call used it"), std::string::npos)
        << error;
    EXPECT_EQ(error.find("was replaced"), error.rfind("was replaced")) << "one message: " << error;
    EXPECT_TRUE(readFile(out) == "old") << "the older output was replaced";
    // The file now at the path is whole, and the next call reads it as itself.
    args = arguments();
    ok = CBool(exporter->Call(road.call, args));
    EXPECT_TRUE(ok) << CStr(args[6]);
    EXPECT_TRUE(std::filesystem::exists(out) && readFile(out) != "old");
    sql::Database now(set, sql::Database::Mode::OpenExisting);
    EXPECT_EQ(CStr(now.query("PRAGMA integrity_check").rows.at(0).at(0)), "ok");
  }
}

class CancelledBulkExport : public FacadeTest {};

TEST_F(CancelledBulkExport, ReturnsFalseAndLeavesTheOlderFileOnEveryRoad) {
  TempDir dir;
  const std::string set = dir.file("set.db"), out = dir.file("out.xml");
  // More records than one page holds on every road (the class exchange pages 100 at a time), and
  // pages of two records on the others.
  accountset::CreateSample(set, 150);
  for (const Road& road : kRoads) {
    SCOPED_TRACE(road.name);
    std::ofstream(out) << "old";
    ObjectRef exporter = CreateObject("Quillane.clsExpImp");
    exporter->Let("bProgress", true);
    int records = 0;
    exporter->Advise([&](std::string_view event, DispId, Arguments args) {
      if (event == "Progress" && ++records >= 5) args[2] = Variant(true);
    });
    std::vector<Variant> args{props(set, "UserID=16;AcctType=GY;Language=CHS"), road.what, out, std::int32_t{2}, "",
                              "", ""};
    EXPECT_FALSE(CBool(exporter->Call(road.call, args)));
    EXPECT_GE(records, 5);
    EXPECT_NE(CStr(args[6]).find("导出过程中被用户取消！"), std::string::npos) << CStr(args[6]);
    EXPECT_TRUE(readFile(out) == "old") << "the older file was replaced";
    EXPECT_EQ(CLng(exporter->Get("ExportedRecords")), 0);
    std::vector<std::string> beside;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
      if (entry.path().filename().string().find("out.xml") != std::string::npos) beside.push_back(entry.path().filename());
    EXPECT_EQ(beside, std::vector<std::string>{"out.xml"}) << "no temporary file is left";
  }
}

}  // namespace
}  // namespace quillane::testing
