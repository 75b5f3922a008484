// A bulk import is one call of the facade: what its batches committed is made durable by one sync of the
// log when the file is done, not by one per batch, on the road of the SAX batches as on that of the class
// exchange's pages. The library's syncs are counted where it makes them, as fsync of a log file; SQLite's
// own (the checkpoint of a closing connection) go through fdatasync and are left out of the count.
#include <gtest/gtest.h>

#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>

#include "exchange_db_fixture.h"

namespace {
std::atomic<int> logSyncs{0};
}

// Every fsync of this test program passes here; the library's syncs of a log are counted.
extern "C" int fsync(int fd) {
  char link[32], target[4096];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  const ssize_t length = readlink(link, target, sizeof target);
  if (length > 0 && std::string_view(target, static_cast<std::size_t>(length)).ends_with("-wal")) ++logSyncs;
  return static_cast<int>(syscall(SYS_fsync, fd));
}

namespace quillane::testing {
namespace {

constexpr std::int32_t lAccount = 1, lDepartment = 6;

using BulkImportSync = ExchangeDbTest;

TEST_F(BulkImportSync, AFileOfManyBatchesSyncsTheLogOnce) {
  struct Case {
    const char* road;
    std::int32_t lIO;
    std::function<void(const std::string& file)> write;  // a file of kRecords records of the type
    const char* count;
  };
  constexpr int kRecords = 250;  // three batches or pages of 100
  const Case cases[] = {
      {"SAX batches of accounts", lAccount,
       [&](const std::string& file) { writeAccountsFile(file, kRecords); },
       "SELECT COUNT(*) FROM t_Account WHERE FNumber LIKE '91%'"},
      {"class exchange pages of departments", lDepartment,
       [&](const std::string& file) {
         const std::string source = newAccountSet("source.db");
         writeDepartments(source, kRecords, "SYNC-");
         std::string error;
         ASSERT_TRUE(bulk("ExportPreIOToFile", lDepartment, source, file, error)) << error;
       },
       "SELECT COUNT(*) FROM t_Item WHERE FItemClassID = 2"},
  };
  for (const Case& c : cases) {
    const std::string target = newAccountSet(std::string("target-") + std::to_string(c.lIO) + ".db");
    const std::string file = dir_.file(std::string("bulk-") + std::to_string(c.lIO) + ".xml");
    c.write(file);
    logSyncs = 0;
    std::string error;
    ASSERT_TRUE(bulk("ImportPreIOFromFile", c.lIO, target, file, error)) << c.road << ": " << error;
    EXPECT_EQ(rows(target, c.count), std::to_string(kRecords)) << c.road;
    EXPECT_LE(logSyncs.load(), 1) << c.road;
  }
}

}  // namespace
}  // namespace quillane::testing
