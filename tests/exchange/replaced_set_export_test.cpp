// A bulk export reads one account set. Another file moved over its path while the export runs stops
// the export with one error that says so, and the older output stays as it was: a file that held the
// first pages of one set and the rest of another would import as a whole set that never existed.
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

class ReplacedSetExport : public FacadeTest {};

TEST_F(ReplacedSetExport, ABulkExportStopsOnEveryRoadAndLeavesTheOlderFile) {
  struct Road {
    const char* name;
    const char* call;
    Variant what;
  };
  const Road roads[] = {
      {"the stitched pages of a standalone type", "ExportPreIOToFile", Variant(std::int32_t{1})},
      {"the class exchange (departments)", "ExportPreIOToFile", Variant(std::int32_t{6})},
      {"custom item classes", "ExportCustIOToFile", Variant("合同")},
  };
  for (const Road& road : roads) {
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
    EXPECT_NE(error.find("'" + set + "' was replaced by another file while this call read it"), std::string::npos)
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

}  // namespace
}  // namespace quillane::testing
