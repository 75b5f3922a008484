// For the tests of the exchange code that reaches the database: a chosen language, a registry of the
// test's own, and account sets in a temporary folder.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "accountset/accountset.h"
#include "exchange/mdlLanguage.h"
#include "platform/automation/automation.h"
#include "platform/sql/connection.h"
#include "platform/sql/database.h"
#include "support/environment.h"
#include "support/render_rows.h"

namespace quillane::testing {

class ExchangeDbTest : public ::testing::Test {
 protected:
  void SetUp() override { mdlLanguage::ResetForTests(); }
  void TearDown() override { mdlLanguage::ResetForTests(); }

  void useLanguage(const char* language) {
    language_.emplace("QUILLANE_LANGUAGE", language);
    mdlLanguage::ResetForTests();
  }

  // A new empty account set; its props string names it with the given extra pairs.
  std::string newAccountSet(const std::string& name = "acct.db") {
    std::string path = dir_.file(name);
    accountset::CreateEmpty(path);
    return path;
  }
  // Every key an import may read is present: fees read the setup type.
  static std::string props(const std::string& path, const std::string& extra = "UserID=16;AcctType=GY;Setuptype=") {
    return "ConnectString={" + accountset::ConnectString(path) + "};" + extra;
  }

  // Runs SQL Server text on the account set at path, over a connection of its own.
  static void exec(const std::string& path, const std::string& sql) {
    sql::Connection db;
    db.setConnString(accountset::ConnectString(path));
    db.Execute(sql);
    db.CloseConn();
  }
  // The facade's bulk export or import (member ExportPreIOToFile or ImportPreIOFromFile) of the type lIO
  // between the account set at path and file, in pages of 100; error receives the call's error text.
  static bool bulk(const char* member, std::int32_t lIO, const std::string& path, const std::string& file,
                   std::string& error) {
    ObjectRef facade = CreateObject("Quillane.clsExpImp");
    std::vector<Variant> args{props(path), lIO, file, std::int32_t{100}};
    if (std::string(member) == "ExportPreIOToFile") args.insert(args.end(), {"", "", ""});
    else args.push_back("");
    const bool ok = CBool(facade->Call(member, args));
    error = CStr(args.back());
    return ok;
  }
  // Departments D00001 to D<count> with their detail rows, a phone and a bar code each, written as plain
  // SQLite (the library's text has no recursive queries); their UUIDs are uuidPrefix and the number.
  static void writeDepartments(const std::string& path, int count, const std::string& uuidPrefix) {
    sql::Database db(path, sql::Database::Mode::OpenExisting);
    db.execScript("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + std::to_string(count) +
                  ") INSERT INTO t_Item (FItemID, FItemClassID, FNumber, FName, FFullNumber, FShortNumber, UUID) "
                  "SELECT 1000 + i, 2, printf('D%05d', i), '部门' || i, printf('D%05d', i), printf('D%05d', i), '" +
                  uuidPrefix +
                  "' || printf('%05d', i) FROM n;"
                  "INSERT INTO t_Department (FItemID, FNumber, FName, FShortNumber, FPhone) SELECT FItemID, FNumber, "
                  "FName, FShortNumber, '021-' || FItemID FROM t_Item WHERE FItemClassID = 2;"
                  "INSERT INTO t_BarCode (FTypeID, FItemID, FBarCode, FRemark) SELECT 2, FItemID, 'B' || FItemID, "
                  "'条码' FROM t_Item WHERE FItemClassID = 2");
  }
  // Accounts 91000 to 9<1000 + count - 1> in a bulk file padded past the size from which a file is read
  // in batches.
  static void writeAccountsFile(const std::string& file, int count) {
    std::string text = "<?xml version=\"1.0\"?><Root VelmoraNameSpace=\"Account\">";
    for (int i = 0; i < count; ++i)
      text += "<Account><Name>现金" + std::to_string(i) + "</Name><Number>9" + std::to_string(1000 + i) +
              "</Number><Level>1</Level><Detail>1</Detail><DC>借</DC></Account>";
    text += "</Root>";
    std::ofstream(file, std::ios::binary) << text << "<!--" << std::string(520000, ' ') << "-->";
  }
  // The rows of a query as RenderRows writes them.
  static std::string rows(const std::string& path, const std::string& sql) {
    sql::Connection db;
    db.setConnString(accountset::ConnectString(path));
    std::string text = RenderRows(*db.GetAnyRecordSet(sql));
    db.CloseConn();
    return text;
  }

  TempDir dir_;
  ScopedEnv registry_{"QUILLANE_REGISTRY", dir_.file("registry.ini")};
  ScopedEnv noLanguage_{"QUILLANE_LANGUAGE", std::nullopt};
  std::optional<ScopedEnv> language_;
};

}  // namespace quillane::testing
