// An export only reads: whatever its filter (a condition of the caller's, placed in the page query as
// it is) tries, the account set comes out of it as it went in.
#include <gtest/gtest.h>

#include <filesystem>

#include "facade_fixture.h"
#include "support/automation_test.h"

namespace quillane::testing {
namespace {

class ExportReadsOnly : public FacadeTest {
 protected:
  // The rows an attack could reach: every table it names below.
  std::string contents(const std::string& path) {
    return rows(path, "SELECT COUNT(*) FROM t_Currency") + "|" + rows(path, "SELECT COUNT(*) FROM t_Item") + "|" +
           rows(path, "SELECT FNumber, FName FROM t_Currency ORDER BY FNumber");
  }
};

TEST_F(ExportReadsOnly, AFilterThatWritesChangesNothingOnAnyRoad) {
  const std::string path = dir_.file("sample.db");
  accountset::CreateSample(path, 3);
  const std::string before = contents(path);
  const char* filters[] = {
      "1=1) ; DELETE FROM t_Currency; SELECT * FROM t_Item WHERE (1=1",
      "1=1) ; UPDATE t_Currency SET FName = 'x'; SELECT * FROM t_Item WHERE (1=1",
      "1=1) ; PRAGMA query_only=0; DELETE FROM t_Currency; SELECT * FROM t_Item WHERE (1=1",
      "1=1) ; ATTACH DATABASE 'elsewhere.db' AS other; SELECT * FROM t_Item WHERE (1=1",
      "1=1) ; DROP TABLE t_Currency; SELECT * FROM t_Item WHERE (1=1",
  };
  // The item engine (departments), the standalone frame (currencies, accounts) and the materials.
  const std::int32_t types[] = {6, 3, 1, 8};
  for (const char* filter : filters) {
    for (std::int32_t lIO : types) {
      facade->Let("Filter", Variant(filter));
      Page page = facadeExport(lIO, props(path));
      EXPECT_EQ(contents(path), before) << lIO << ": " << filter << "\n" << page.error;
    }
  }
  facade->Let("Filter", Variant(""));
  EXPECT_TRUE(facadeExport(3, props(path)).ok);
}

// A filter is one condition of the caller's: pasted into the page query, it must stay inside the
// parentheses put around it, or "1=1) OR (1=1" takes a department export out of its item class. Every
// road that hands the filter on refuses one that is not a condition with the same words, before it
// writes anything, and runs one that is.
TEST_F(ExportReadsOnly, AFilterThatIsNotOneConditionIsRefusedOnEveryRoad) {
  const std::string path = dir_.file("sample.db");
  accountset::CreateSample(path, 3);
  const std::string file = dir_.file("bulk.xml");
  // Custom item classes go by their names in the props string's language.
  const std::string propsString = props(path, "UserID=16;AcctType=GY;Setuptype=;Language=chs");
  struct Outcome {
    bool ok;
    std::string error;
  };
  auto bulk = [&](const char* member, const Variant& what) {
    std::filesystem::remove(file);
    std::vector<Variant> args{propsString, what, file, std::int32_t{2}, "", "", ""};
    try {
      const bool ok = CBool(facade->Call(member, args));
      return Outcome{ok && std::filesystem::exists(file), CStr(args[6])};
    } catch (const AutomationError& e) {
      return Outcome{false, e.description};
    }
  };
  const std::function<Outcome()> roads[] = {
      // pages: the item engine, the standalone frame
      [&] { Page page = facadeExport(6, propsString); return Outcome{page.ok, page.error}; },
      [&] { Page page = facadeExport(3, propsString); return Outcome{page.ok, page.error}; },
      // bulk files: through the class exchange, stitched pages, custom item classes
      [&] { return bulk("ExportPreIOToFile", std::int32_t{6}); },
      [&] { return bulk("ExportPreIOToFile", std::int32_t{3}); },
      [&] { return bulk("ExportCustIOToFile", std::string("项目")); },
  };
  const char* refused[] = {
      "1=1) OR (1=1) OR (1=1", "1=1) OR (1=1", ") OR (", "(1=1", "1=1)", "1=1; SELECT 1",
      "1=1 -- the rest", "1=1 /* x */", "FName = 'a", "FName = 'a'') OR (''=''",
  };
  for (const char* filter : refused) {
    facade->Let("Filter", Variant(filter));
    for (std::size_t road = 0; road < std::size(roads); ++road) {
      const Outcome outcome = roads[road]();
      EXPECT_FALSE(outcome.ok) << road << ": " << filter;
      EXPECT_NE(outcome.error.find(std::string("筛选条件必须是一个条件（括号成对，不含分号和注释）:") + filter),
                std::string::npos)
          << road << ": " << outcome.error;
    }
  }
  // So is one that calls a function the engine does not read as SQL Server does, by the function's name:
  // SQL Server's own that it lacks, and SQLite's that SQL Server lacks.
  const std::pair<const char*, const char*> unread[] = {
      {"LEN(FName) > 1", "LEN"}, {"FNumber = LEFT(FNumber, 2)", "LEFT"}, {"CONVERT(int, FNumber) = 1", "CONVERT"},
      {"GETDATE() > 0", "GETDATE"}, {"length(FName) > 1", "length"}, {"ISNULL(substr(FName, 1), '') <> ''", "substr"},
  };
  for (const auto& [filter, function] : unread) {
    facade->Let("Filter", Variant(filter));
    for (std::size_t road = 0; road < std::size(roads); ++road) {
      const Outcome outcome = roads[road]();
      EXPECT_FALSE(outcome.ok) << road << ": " << filter;
      EXPECT_NE(outcome.error.find(std::string("筛选条件不能调用此函数:") + function), std::string::npos)
          << road << ": " << outcome.error;
    }
  }
  // Parentheses, separators and comment openers inside literals and names are the condition's own; the
  // functions the engine reads are called.
  const char* accepted[] = {
      "FNumber LIKE '1%'", "FName = 'a)b'", "(FNumber = '01' OR FNumber = '02')", "FName NOT IN ('x;y', '--', '/*', '(')",
      "[FName] <> 'a)'",   "((FNumber <> ''))", "COALESCE(NULLIF(LTRIM(FName), ''), UPPER(FNumber)) <> ''",
      "ISNULL(FName, '') <> '' AND EXISTS (SELECT MAX(FItemID) FROM t_Item)",
  };
  for (const char* filter : accepted) {
    facade->Let("Filter", Variant(filter));
    for (std::size_t road = 0; road < std::size(roads); ++road) {
      const Outcome outcome = roads[road]();
      // A custom class whose filter leaves none of its items still exports its definition.
      EXPECT_TRUE(outcome.ok) << road << ": " << filter << "\n" << outcome.error;
    }
  }
}

}  // namespace
}  // namespace quillane::testing
