// The batches of a bulk import write through one connection, each taking up the one the batch before it
// left. An account set copied over the path in place, or moved over it, between two batches gets the
// later batches, as it would had each batch opened the file on its own, and it stays whole: the kept
// connection must not write the old file's pages into it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "exchange_db_fixture.h"

namespace quillane::testing {
namespace {

constexpr std::int32_t lAccount = 1;

using BulkImportReplacedSet = ExchangeDbTest;

TEST_F(BulkImportReplacedSet, TheBatchesAfterTheReplacementGoWholeToTheFileThenAtThePath) {
  constexpr int kRecords = 250;  // batches of 100: the file is replaced while the second is read
  const std::string file = dir_.file("accounts.xml");
  writeAccountsFile(file, kRecords);
  for (bool copied : {true, false}) {
    SCOPED_TRACE(copied ? "copied over in place" : "moved over");
    const std::string name = copied ? "copied" : "moved";
    const std::string target = newAccountSet(name + "-target.db"), other = newAccountSet(name + "-other.db");
    ObjectRef facade = CreateObject("Quillane.clsExpImp");
    int records = 0;
    facade->Advise([&](std::string_view event, DispId, Arguments) {
      if (event != "SAXProgress" || ++records != 150) return;
      if (copied) {
        std::ifstream from(other, std::ios::binary);
        std::ofstream(target, std::ios::binary | std::ios::trunc) << from.rdbuf();
      } else {
        std::filesystem::rename(other, target);
      }
    });
    std::vector<Variant> args{props(target), lAccount, file, std::int32_t{100}, ""};
    EXPECT_TRUE(CBool(facade->Call("ImportPreIOFromFile", args))) << CStr(args.back());
    EXPECT_GE(records, 150);
    EXPECT_EQ(rows(target, "SELECT COUNT(*) FROM t_Account WHERE FNumber LIKE '91%'"), "150");
    sql::Database now(target, sql::Database::Mode::OpenExisting);
    EXPECT_EQ(CStr(now.query("PRAGMA integrity_check").rows.at(0).at(0)), "ok");
  }
}

}  // namespace
}  // namespace quillane::testing
