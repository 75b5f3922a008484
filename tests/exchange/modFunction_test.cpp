// The shared procedures of modFunction: text, error texts, components and the props check.
#include "exchange/modFunction.h"

#include <gtest/gtest.h>

#include "exchange/MParse.h"
#include "exchange_db_fixture.h"
#include "platform/automation/automation.h"
#include "platform/sql/errors.h"
#include "support/automation_test.h"

namespace quillane::testing {
namespace {

using namespace modFunction;

// Tests the shared modFunction helpers: path and dotted-text splitting, quote escaping, and the
// number and timestamp checks that vet values before they are put into SQL text. It also covers
// the formatting of error texts, component creation, connection opening and props parsing. The
// pure text helpers run as plain table-driven tests. The rest use ExchangeDbTest fixtures, because
// error labels follow the chosen language and connections need a fresh account set.
TEST(ModFunctionText, Table) {
  const std::pair<std::string, std::string> addBackslash[] = {
      {"", ""}, {"/srv/velmora", "/srv/velmora/"}, {"/srv/velmora/", "/srv/velmora/"}, {"C:\\Velmora\\", "C:\\Velmora\\"}};
  // A "/" is appended only when no separator ends the path. A trailing backslash is kept as it is,
  // and empty text stays empty.
  for (const auto& [in, out] : addBackslash) EXPECT_EQ(AddBackslash(in), out) << in;
  const std::pair<std::string, std::string> fileName[] = {
      {"", ""}, {"C:\\Schema\\Customer.xsd", "Customer.xsd"}, {"/srv/Schema/Delete.xsd", "Delete.xsd"},
      {"SCHEMA\\a/b.xsd", "b.xsd"}, {"Stock.xsd", "Stock.xsd"}, {"/srv/", ""}};
  // The name is whatever follows the last separator of either kind, so "SCHEMA\\a/b.xsd" gives
  // "b.xsd" and "/srv/" gives "".
  for (const auto& [in, out] : fileName) EXPECT_EQ(GetFileName(in), out) << in;
  const std::tuple<std::string, std::string, std::string> dotted[] = {
      {"01.02.003", "01.02", "003"}, {"003", "", "003"}, {"", "", ""}, {"01.", "01", ""}, {".5", "", "5"}};
  // The part before the last dot is returned and the part after it is written to rest, which
  // overwrites "stale" even when that part is empty. With no dot, "003" gives "" before and "003"
  // after.
  for (const auto& [in, before, after] : dotted) {
    std::string rest = "stale";
    EXPECT_EQ(SplitAtLastDot(in, rest), before) << in;
    EXPECT_EQ(rest, after) << in;
    EXPECT_EQ(AfterLastDot(in), after) << in;
  }
  // Each single quote is doubled.
  EXPECT_EQ(EscapeQuotes("O'Neil's"), "O''Neil''s");
  EXPECT_EQ(EscapeQuotes("plain"), "plain");
}

// Text is trimmed and keeps all its digits, even 17 of them. A D exponent becomes E, &H10 becomes
// 16 and true becomes 1. An empty Variant gives 0. Currency is scaled by 10000, so
// -9223372036854775807 prints as -922337203685477.5807.
TEST(ModFunctionText, NumberValuesKeepTheirDigitsAndRefuseWhatIsNoNumber) {
  const std::pair<Variant, std::string> numbers[] = {
      {Variant(" 123456789012.3456 "), "123456789012.3456"},
      {Variant("12345678901234567"), "12345678901234567"},
      {Variant("-0.000001"), "-0.000001"},
      {Variant("1.5D3"), "1.5E3"},
      {Variant("&H10"), "16"},
      {Variant(true), "1"},
      {Variant(Variant()), "0"},
      {Variant(CDec(Variant("12345678901234.1234567891"))), "12345678901234.1234567891"},
      {Variant(Currency{-9223372036854775807LL}), "-922337203685477.5807"},
      {Variant(2.5), "2.5"}};
  for (const auto& [in, out] : numbers) EXPECT_EQ(NumberValue(in, "Amount"), out) << CStr(in);
  // Empty text, text with trailing SQL, an overflowing 1e999, null and an object each throw, so no
  // such value reaches SQL text.
  for (const Variant& bad : {Variant(""), Variant("1;DROP TABLE t_Item"), Variant("1e999"), Variant::null(),
                             Variant(std::make_shared<AutomationObject>())})
    EXPECT_THROW(NumberValue(bad, "Amount"), AutomationError);
}

TEST(ModFunctionText, TimeStampTexts) {
  // Accepted: 0x or 0X followed by exactly 16 hex digits of either case.
  for (const char* good : {"0x0000000000000000", "0xFFFFFFFFFFFFFFFF", "0x000000000001a20F", "0X00000000000007D1"})
    EXPECT_TRUE(IsTimeStampText(good)) << good;
  // A short stamp would run and match nothing: a paging caller would stop and miss every change.
  for (const char* bad : {"", "0x", "0x18", "0x000000000000018", "0x00000000000000018", "0000000000000018",
                          "0x000000000000001G", "0x0) OR (1=1", " 0x0000000000000018"})
    EXPECT_FALSE(IsTimeStampText(bad)) << bad;
  // The caller's source is used, and the offending text is appended to the description.
  AutomationError e = ErrorOf([] { RequireTimeStampText("0x18", "Tarnwick.clsItem"); });
  EXPECT_EQ(e.source, "Tarnwick.clsItem");
  EXPECT_EQ(e.description, "时间戳应为0x后接16位十六进制数字（如0x000000000000A1F3），而不是:0x18");
}

TEST(ModFunctionText, BytesToHex) {
  // Bytes print as uppercase hex. An empty array gives a bare "0x", and any value that is not a
  // byte array gives sixteen zeros, even a string that already looks like hex.
  EXPECT_EQ(BytesToHex(Variant(Bytes{0, 0, 0, 0, 0, 1, 0xA2, 0x0F})), "0x000000000001A20F");
  EXPECT_EQ(BytesToHex(Variant(Bytes{})), "0x");
  for (const Variant& v : {Variant::null(), Variant(), Variant("0x01"), Variant(std::int32_t{1})})
    EXPECT_EQ(BytesToHex(v), "0x0000000000000000") << TypeName(v);
}

class ErrorTexts : public ExchangeDbTest {};

TEST_F(ErrorTexts, QuoteTheStatementForDatabaseErrorsOnly) {
  // 0x80040E2F read as a signed 32-bit value prints as -2147217873.
  AutomationError database(static_cast<std::int32_t>(0x80040E2Fu), sql::kProviderSource, "UNIQUE constraint failed");
  // The statement line, ending in CRLF, is added only for the provider source and only when a
  // statement is given. Without it the text has no trailing CRLF.
  EXPECT_EQ(FormatErrInfo(database, "INSERT INTO t_Item VALUES (1)"),
            "错误号:-2147217873\r\n错误源:Microsoft OLE DB Provider for SQL Server\r\n错误描述:UNIQUE constraint failed\r\n"
            "执行错误的SQL语句:INSERT INTO t_Item VALUES (1)\r\n");
  EXPECT_EQ(FormatErrInfo(database, ""),
            "错误号:-2147217873\r\n错误源:Microsoft OLE DB Provider for SQL Server\r\n错误描述:UNIQUE constraint failed");
  AutomationError refusal(static_cast<std::int32_t>(0x800400C8u), "Tarnwick.clsItem", "不支持");
  EXPECT_EQ(FormatErrInfo(refusal, "SELECT 1"), "错误号:-2147221304\r\n错误源:Tarnwick.clsItem\r\n错误描述:不支持");
}

TEST_F(ErrorTexts, ImportErrorLine) {
  AutomationError e(13, "Quillane", "Type mismatch");
  // The prefix, the identification, a closing parenthesis with the failure text, and then the
  // error text end with a CRLF.
  EXPECT_EQ(ImportErrorLine("导入结算方式记录(Number:", RecordIdentification("01", "Cash", "U-1"), e, "UPDATE x"),
            "导入结算方式记录(Number:01,Name:Cash,UUID:U-1)失败!\r\n错误号:13\r\n错误源:Quillane\r\n错误描述:Type mismatch\r\n");
  AutomationError db(static_cast<std::int32_t>(0x80040E14u), sql::kProviderSource, "syntax");
  // The statement line already ends in a CRLF, so the line ends with two.
  EXPECT_TRUE(ImportErrorLine("p(", "Name:x", db, "SELECT").ends_with("执行错误的SQL语句:SELECT\r\n\r\n"))
      << "a quoted statement ends in a line break of its own";
}

TEST_F(ErrorTexts, LabelsAreTranslated) {
  // Switching to English changes only the labels; the layout and the CRLFs stay the same.
  useLanguage("en");
  AutomationError database(static_cast<std::int32_t>(0x80040E14u), sql::kProviderSource, "near x");
  EXPECT_EQ(FormatErrInfo(database, "SELECT x"),
            "Error number:-2147217900\r\nError source:Microsoft OLE DB Provider for SQL Server\r\nError description:near "
            "x\r\nFailed SQL statement:SELECT x\r\n");
}

class Components : public ExchangeDbTest {};

TEST_F(Components, CreateObjectExExtendsTheDescription) {
  // With raising on, a failure is error 429 with " -- " and the class name appended. With raising
  // off, nullptr is returned. A server name gives the remote-server text instead.
  AutomationError e = ErrorOf([] { CreateObjectEx("No.Such", "", true); });
  EXPECT_EQ(e.number, 429);
  EXPECT_EQ(e.description, "ActiveX component can't create object -- No.Such");
  EXPECT_EQ(CreateObjectEx("No.Such", "", false), nullptr);
  EXPECT_NE(CreateObjectEx("VLMConnection.Connection", "", true), nullptr);
  EXPECT_EQ(ErrorOf([] { CreateObjectEx("VLMConnection.Connection", "far-away", true); }).description,
            "The remote server machine does not exist or is unavailable -- VLMConnection.Connection");
}

TEST_F(Components, OpenConnectionCreatesOnceAndSetsTheConnectString) {
  std::string path = newAccountSet();
  // ParseProps must run first, since OpenConnection takes the connect string from the parsed
  // props.
  ASSERT_TRUE(MParse::ParseProps(props(path)));
  ObjectRef connection;
  OpenConnection(connection);
  ASSERT_NE(connection, nullptr);
  ObjectRef same = connection;
  // A reference that is already set is kept, not replaced.
  OpenConnection(connection);
  EXPECT_EQ(connection, same);
  EXPECT_EQ(connection->Get("ConnString"), Variant(accountset::ConnectString(path)));
  std::vector<Variant> query{Variant("SELECT FName FROM t_User WHERE FUserID = 16")};
  // The field name is looked up regardless of case ("fname" finds FName).
  EXPECT_EQ(FieldValue(connection->Call("GetAnyRecordSet", query).object(), "fname"), Variant("Administrator"));
}

TEST_F(Components, InitPropsTurnsEveryFailureIntoItsText) {
  std::string path = newAccountSet();
  std::string error;
  // InitProps never throws: it returns false and puts the formatted error text in error.
  EXPECT_TRUE(InitProps(props(path), error));
  EXPECT_EQ(error, "");
  // The two keys differ only in case and still collide, giving 457.
  EXPECT_FALSE(InitProps(props(path, "AcctType=GY;acctType=GY"), error));
  EXPECT_EQ(error, "错误号:457\r\n错误源:Quillane\r\n错误描述:This key is already associated with an element of this collection");
  EXPECT_FALSE(InitProps(props(dir_.file("missing.db")), error));
  EXPECT_TRUE(error.starts_with("错误号:-2147467259\r\n错误源:Microsoft OLE DB Provider for SQL Server\r\n")) << error;
  EXPECT_EQ(error.find("执行错误的SQL语句"), std::string::npos) << "no statement is known to InitProps";
  // The override makes creation yield a null object, which InitProps reports as 429.
  ClassOverride broken("VLMConnection.Connection", [] { return ObjectRef(); });
  EXPECT_FALSE(InitProps(props(path), error));
  EXPECT_EQ(error, "错误号:429\r\n错误源:Quillane\r\n错误描述:ActiveX component can't create object -- VLMConnection.Connection");
}

// The component's own connection answers from the table's columns; its answer is the catalogue's, which
// the same connection gives when the catalogue's query runs.
TEST_F(Components, HasColumnAnswersAsTheCatalogueDoes) {
  std::string path = newAccountSet();
  exec(path, "CREATE VIEW vwNumbers AS SELECT FItemID, FNumber FROM t_Item");
  ObjectRef connection = CreateObjectEx("VLMConnection.Connection", "", true);
  connection->Let("ConnString", Variant(accountset::ConnectString(path)));
  struct Case {
    const char* table;
    const char* column;
    bool has;
  };
  // Names match regardless of case and views count. The rowid column and the quillane_rowversion
  // table are never reported.
  const Case cases[] = {
      {"t_Organization", "FNumber", true},    {"T_ORGANIZATION", "fname", true},
      {"t_Organization", "FNoSuch", false},   {"t_NoSuch", "FNumber", false},
      {"vwNumbers", "fnumber", true},         {"vwNumbers", "FName", false},
      {"t_Organization", "rowid", false},     {"quillane_rowversion", "FValue", false},
  };
  for (const Case& c : cases) {
    const std::string text = std::string("SELECT name FROM syscolumns WHERE id=(SELECT id FROM sysobjects WHERE name='") +
                             c.table + "') AND name='" + c.column + "'";
    SCOPED_TRACE(text);
    EXPECT_EQ(!IsEOF(GetAnyRecordSet(connection, text)), c.has) << "the catalogue";
    EXPECT_EQ(HasColumn(connection, text, c.table, c.column), c.has);
  }
  // The connection was created directly rather than through OpenConnection, so the test closes it
  // itself.
  CallMember(connection, "CloseConn");
}

}  // namespace
}  // namespace quillane::testing
