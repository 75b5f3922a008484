// Bar codes: read into a vector, written back by one DELETE and one batch of INSERTs.
#include "exchange/modFunction_barcodes.h"

#include <gtest/gtest.h>

#include "exchange_db_fixture.h"
#include "platform/automation/automation.h"
#include "platform/sql/connection.h"
#include "platform/sql/errors.h"
#include "platform/xml/TrzRecord.h"
#include "support/automation_test.h"
#include "support/recording_connection.h"
#include "support/render_rows.h"

namespace quillane::testing {
namespace {

using modFunction::ReadBarCodes;
using modFunction::SaveBarCodes;

// Tests that bar codes of one type and item are read as one record per row, and that saving sends
// one Delete statement and then one Execute holding every INSERT, each preceded by a CRLF. The
// fixture seeds rows for items 7 and 8 of type 4 on a recording connection that keeps the
// statements it executes. Each test checks the stored rows through stored(), the exact SQL, or
// both. barCode builds the BarCode/Remark record that SaveBarCodes consumes.
std::shared_ptr<TrzRecord> barCode(Variant code, Variant remark) {
  auto record = std::make_shared<TrzRecord>();
  record->SetValue("BarCode", std::move(code));
  record->SetValue("Remark", std::move(remark));
  return record;
}

class BarCodes : public ExchangeDbTest {
 protected:
  // Item 7 starts with a NULL remark and item 8 with an empty one, so tests can tell null from
  // empty text and can see that saving item 7 leaves item 8 alone.
  void SetUp() override {
    ExchangeDbTest::SetUp();
    connection_ = std::make_shared<RecordingConnection>();
    connection_->setConnString(accountset::ConnectString(newAccountSet()));
    connection_->Execute("INSERT INTO t_BarCode (FTypeID,FItemID,FBarCode,FRemark) VALUES (4,7,'old',NULL)\r\n"
                         "INSERT INTO t_BarCode (FTypeID,FItemID,FBarCode,FRemark) VALUES (4,8,'other','')");
  }
  // Rows come back in insertion order and are joined by ';', fields by ','. A NULL remark renders
  // as "NULL" ("old,NULL") and an empty one as nothing ("other,").
  std::string stored(std::int32_t item) {
    return RenderRows(*connection_->GetAnyRecordSet("SELECT FBarCode, FRemark FROM t_BarCode WHERE FItemID = " +
                                                    std::to_string(item) + " ORDER BY rowid"));
  }

  std::shared_ptr<RecordingConnection> connection_;
};

// Keys are 1-based and keep the order BarCode, Remark. A NULL column stays null when read, and an
// item with no rows gives an empty collection, not nullptr.
TEST_F(BarCodes, ReadGivesOneRecordPerRowAndNeverNull) {
  auto read = ReadBarCodes(connection_, 4, 7);
  ASSERT_EQ(read->Count(), 1);
  auto record = read->RecordAt(0);
  EXPECT_EQ(record->Key(1), "BarCode");
  EXPECT_EQ(record->Key(2), "Remark");
  EXPECT_EQ(record->Item("BarCode"), Variant("old"));
  EXPECT_TRUE(record->Item("Remark").isNull());
  auto none = ReadBarCodes(connection_, 4, 99);
  ASSERT_NE(none, nullptr);
  EXPECT_EQ(none->Count(), 0);
}

// Quotes are doubled in the SQL ('69''01') but stored as typed. A null remark is written as '' and
// so reads back as empty text, not NULL.
TEST_F(BarCodes, RoundTripWithQuotesInTheText) {
  TrzRecords codes;
  codes.Add(Variant(barCode(Variant("69'01"), Variant("Bob's box"))));
  codes.Add(Variant(barCode(Variant("6902"), Variant::null())));
  SaveBarCodes(connection_, 4, 7, codes);
  EXPECT_EQ(stored(7), "69'01,Bob's box;6902,");
  EXPECT_EQ(stored(8), "other,") << "another item keeps its bar codes";
  auto read = ReadBarCodes(connection_, 4, 7);
  ASSERT_EQ(read->Count(), 2);
  EXPECT_EQ(read->RecordAt(0)->Item("BarCode"), Variant("69'01"));
  EXPECT_EQ(read->RecordAt(0)->Item("Remark"), Variant("Bob's box"));
  EXPECT_EQ(connection_->statementsOf("Execute"),
            (std::vector<std::string>{
                "Delete From t_BarCode Where FTypeID=4 And FItemID=7",
                "\r\nINSERT INTO t_BarCode (FTypeID,FItemID,FBarCode,FRemark) VALUES (4,7,'69''01','Bob''s box')"
                "\r\nINSERT INTO t_BarCode (FTypeID,FItemID,FBarCode,FRemark) VALUES (4,7,'6902','')"}));
}

// With no records the INSERT batch is skipped entirely and only the Delete runs.
TEST_F(BarCodes, AnEmptyVectorOnlyDeletes) {
  SaveBarCodes(connection_, 4, 7, TrzRecords());
  EXPECT_EQ(stored(7), "");
  EXPECT_EQ(connection_->statementsOf("Execute"),
            std::vector<std::string>{"Delete From t_BarCode Where FTypeID=4 And FItemID=7"});
}

// A record without a Remark key is saved with an empty remark, the same as a null one.
TEST_F(BarCodes, AMissingRemarkIsStoredEmpty) {
  auto record = std::make_shared<TrzRecord>();
  record->SetValue("BarCode", Variant("6903"));
  TrzRecords codes;
  codes.Add(Variant(record));
  SaveBarCodes(connection_, 4, 7, codes);
  EXPECT_EQ(stored(7), "6903,");
}

// Values go through CStr, so the integer 6905 is stored as "6905" and true as "True".
TEST_F(BarCodes, AValueThatIsNoTextIsStoredAsCStrWritesIt) {
  TrzRecords codes;
  codes.Add(Variant(barCode(Variant(std::int32_t{6905}), Variant(true))));
  SaveBarCodes(connection_, 4, 7, codes);
  EXPECT_EQ(stored(7), "6905,True");
}

TEST_F(BarCodes, FailuresReachTheCaller) {
  TrzRecords notRecords;
  notRecords.Add(Variant("6904"));
  // The element is plain text, not a record, so the save fails with error 13.
  EXPECT_EQ(ErrorOf([&] { SaveBarCodes(connection_, 4, 7, notRecords); }).number, 13);
  // The failure happens before the Delete, so the seeded row survives.
  EXPECT_EQ(stored(7), "old,NULL") << "nothing was deleted";
  connection_->Execute("DROP TABLE t_BarCode");
  // Once the table is gone, the provider's error reaches the caller unchanged.
  EXPECT_EQ(ErrorOf([&] { ReadBarCodes(connection_, 4, 7); }).source, sql::kProviderSource);
}

}  // namespace
}  // namespace quillane::testing
