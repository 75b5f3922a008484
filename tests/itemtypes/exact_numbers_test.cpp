// Money and decimal values of a record travel exactly: imported, stored, exported and imported again,
// each keeps every digit its column's type holds, or the record is refused with SQL Server's error.
#include <gtest/gtest.h>

#include "item_type_fixture.h"

namespace quillane::testing {
namespace {

struct NumberCase {
  const char* element;
  const char* column;
  const char* written;   // the element's text in the first document
  const char* expected;  // what the column then holds and the export writes, or the refusal's text
  bool refused = false;
};

// FLastTradeAmount is money; FMinForeReceiveRate (a number field) and FDiscount (a text field) are
// decimal(28, 10).
const NumberCase kCases[] = {
    {"LastTradeAmount", "FLastTradeAmount", "123456789012.3456", "123456789012.3456"},
    {"LastTradeAmount", "FLastTradeAmount", "922337203685477.5807", "922337203685477.5807"},
    {"LastTradeAmount", "FLastTradeAmount", "-922337203685477.5808", "-922337203685477.5808"},
    {"LastTradeAmount", "FLastTradeAmount", "0.0001", "0.0001"},
    {"LastTradeAmount", "FLastTradeAmount", "-0.00005", "-0.0001"},
    {"LastTradeAmount", "FLastTradeAmount", "1234.56789", "1234.5679"},
    {"LastTradeAmount", "FLastTradeAmount", "922337203685477.5808",
     "Arithmetic overflow error converting expression to data type money.", true},
    {"MinForeReceiveRate", "FMinForeReceiveRate", "0.000001", "0.000001"},
    {"MinForeReceiveRate", "FMinForeReceiveRate", "12345678901234.1234567891", "12345678901234.1234567891"},
    {"MinForeReceiveRate", "FMinForeReceiveRate", "12345678901234567", "12345678901234567"},
    {"MinForeReceiveRate", "FMinForeReceiveRate", "999999999999999999.9999999999", "999999999999999999.9999999999"},
    {"MinForeReceiveRate", "FMinForeReceiveRate", "-999999999999999999.9999999999", "-999999999999999999.9999999999"},
    {"MinForeReceiveRate", "FMinForeReceiveRate", "0.00000000005", "0.0000000001"},
    {"MinForeReceiveRate", "FMinForeReceiveRate", "1000000000000000000",
     "Arithmetic overflow error converting int to data type numeric.", true},
    {"MinForeReceiveRate", "FMinForeReceiveRate", "999999999999999999.99999999995",
     "Arithmetic overflow error converting numeric to data type numeric.", true},
    {"Discount", "FDiscount", "0.000001", "0.000001"},
    {"Discount", "FDiscount", "-12345678901234.1234567891", "-12345678901234.1234567891"},
    {"Discount", "FDiscount", "1000000000000000000",
     "Arithmetic overflow error converting varchar to data type numeric.", true},
};

void PrintTo(const NumberCase& c, std::ostream* os) { *os << c.element << " " << c.written; }

class ExactNumbers : public ItemTypeTest, public ::testing::WithParamInterface<NumberCase> {
 protected:
  std::string accountSet(const std::string& name) {
    std::string path = newAccountSet(name);
    exec(path, "UPDATE t_SystemProfile SET FValue = '3.0.0.0' WHERE FKey = 'ServicePack'");
    return path;
  }
  std::string stored(const std::string& path, const char* column) {
    return rows(path, std::string("SELECT ") + column + " FROM t_Supplier WHERE FNumber = '01'");
  }
  // The element of the supplier's record in an exported page.
  static std::string exportedElement(const std::string& xml, const char* element) {
    const std::string open = std::string("<") + element + ">", close = std::string("</") + element + ">";
    std::size_t at = xml.find(open);
    if (at == std::string::npos) return "(none)";
    at += open.size();
    return xml.substr(at, xml.find(close, at) - at);
  }
  ObjectRef suppliers = CreateObject("Quillane.clsSupplier");
};

TEST_P(ExactNumbers, ArriveUnchangedOrAreRefusedWithSqlServersError) {
  const NumberCase& c = GetParam();
  const std::string first = accountSet("first.db"), second = accountSet("second.db");
  Imported imported = importXml(suppliers, props(first),
                                document("Supplier", {keys("01", "甲") + element(c.element, c.written)}));
  if (c.refused) {
    EXPECT_EQ(CLng(suppliers->Get("ErrorCount")), 1) << imported.error;
    EXPECT_NE(imported.error.find(c.expected), std::string::npos) << imported.error;
    EXPECT_EQ(rows(first, "SELECT COUNT(*) FROM t_Supplier"), "0");
    return;
  }
  ASSERT_TRUE(imported.ok) << imported.error;
  ASSERT_EQ(CLng(suppliers->Get("ErrorCount")), 0) << imported.error;
  EXPECT_EQ(stored(first, c.column), c.expected);

  Page page = exportPage(suppliers, props(first));
  ASSERT_TRUE(page.ok) << page.error;
  EXPECT_EQ(exportedElement(page.xml, c.element), c.expected);

  imported = importXml(suppliers, props(second), page.xml);
  ASSERT_TRUE(imported.ok) << imported.error;
  ASSERT_EQ(CLng(suppliers->Get("ErrorCount")), 0) << imported.error;
  EXPECT_EQ(stored(second, c.column), c.expected);
  EXPECT_EQ(exportedElement(exportPage(suppliers, props(second)).xml, c.element), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Table, ExactNumbers, ::testing::ValuesIn(kCases));

// Another program may write what the column's type cannot hold: too large a number, or one with more
// decimals than the scale, which the export would have to round. The export names the column and the
// record's row rather than write another number; a value the type holds, however it is stored, is sent
// as it is.
TEST_F(ExactNumbers, AnExportRefusesAValueItsTypeCannotHoldAndSendsOneItHolds) {
  struct Foreign {
    const char* column;
    const char* element;
    const char* sqlite;    // the value as SQLite text of another program writes it
    const char* exported;  // nullptr: refused
    const char* shown = nullptr;  // the stored value as the refusal names it, where that is worth a look
  };
  const Foreign cases[] = {
      {"FLastTradeAmount", "LastTradeAmount", "922337203685477.5808 * 10", nullptr},
      {"FLastTradeAmount", "LastTradeAmount", "1.00001", nullptr},
      {"FLastTradeAmount", "LastTradeAmount", "CAST('1.00001' AS BLOB)", nullptr},
      {"FMinForeReceiveRate", "MinForeReceiveRate", "0.1000000000000001", nullptr},
      {"FMinForeReceiveRate", "MinForeReceiveRate", "0.1 + 0.2", nullptr},
      {"FMinForeReceiveRate", "MinForeReceiveRate", "CAST('1.00000000005' AS BLOB)", nullptr},
      // Past the 38 decimals any scale can reach: rounding them to 38 first would read 0, and 0 fits.
      {"FMinForeReceiveRate", "MinForeReceiveRate", "1e-39", nullptr, "'1e-39'"},
      {"FMinForeReceiveRate", "MinForeReceiveRate", "-1e-300", nullptr, "'-1e-300'"},
      {"FLastTradeAmount", "LastTradeAmount", "4.9e-324", nullptr},
      {"FMinForeReceiveRate", "MinForeReceiveRate", "CAST('1E-45' AS BLOB)", nullptr},
      {"FMinForeReceiveRate", "MinForeReceiveRate", "CAST('1.0000000000000000000000000000000000000001' AS BLOB)", nullptr},
      {"FMinForeReceiveRate", "MinForeReceiveRate", "CAST('1.0000000000000000000000000000000000000000' AS BLOB)", "1"},
      {"FLastTradeAmount", "LastTradeAmount", "1.5", "1.5"},
      {"FLastTradeAmount", "LastTradeAmount", "CAST('-0.0001' AS BLOB)", "-0.0001"},
      {"FMinForeReceiveRate", "MinForeReceiveRate", "0.1", "0.1"},
      {"FMinForeReceiveRate", "MinForeReceiveRate", "1234567.123456789", "1234567.123456789"},
      {"FMinForeReceiveRate", "MinForeReceiveRate", "CAST('1.2500000000000000000000' AS BLOB)", "1.25"},
  };
  const std::string path = accountSet("foreign.db");
  ASSERT_TRUE(importXml(suppliers, props(path), document("Supplier", {keys("01", "甲")})).ok);
  const std::string itemID = rows(path, "SELECT FItemID FROM t_Supplier");
  for (const Foreign& c : cases) {
    execSqlite(path, std::string("UPDATE t_Supplier SET FLastTradeAmount = 0, FMinForeReceiveRate = 0; UPDATE t_Supplier SET ") +
                         c.column + " = " + c.sqlite);
    Page page = exportPage(suppliers, props(path));
    if (!c.exported) {
      EXPECT_FALSE(page.ok) << c.sqlite;
      EXPECT_NE(page.error.find(std::string("column ") + c.column + " of the row where FItemID = " + itemID),
                std::string::npos)
          << c.sqlite << ": " << page.error;
      if (c.shown) {
        EXPECT_NE(page.error.find(c.shown), std::string::npos) << page.error;
      }
      continue;
    }
    ASSERT_TRUE(page.ok) << c.sqlite << ": " << page.error;
    EXPECT_EQ(exportedElement(page.xml, c.element), c.exported) << c.sqlite;
  }
}

}  // namespace
}  // namespace quillane::testing
