// The recordset: values typed from the declared column types, moving, fields, Find and Filter.
#include <gtest/gtest.h>

#include <optional>

#include "platform/sql/errors.h"
#include "support/automation_test.h"
#include "sql_fixture.h"

namespace quillane::testing {
namespace {

// Error numbers in these tests are this base plus a small code. The cast keeps the bit pattern, so
// as a signed 32-bit value the base is negative.
constexpr std::int32_t kAdo = static_cast<std::int32_t>(0x800A0000u);

// One case of the typed-values table: the declared column type, the literal inserted, and the
// Variant type, RenderValue text and FieldType number expected when the value is read back.
struct TypedValue {
  const char* declared;
  const char* literal;
  VarType type;
  const char* text;
  std::int32_t adoType;
};

// A datetime literal with or without ".000" renders the same, and a date-only literal renders
// without a time. NULL in an int column comes back as Null, yet FieldType still gives the int
// row's number, 3.
const TypedValue kTypedValues[] = {
    {"bit", "1", VarType::Boolean, "True", 11},
    {"bit", "0", VarType::Boolean, "False", 11},
    {"tinyint", "200", VarType::Integer, "200", 17},
    {"smallint", "-7", VarType::Integer, "-7", 2},
    {"int", "70000", VarType::Long, "70000", 3},
    {"real", "1.5", VarType::Double, "1.5", 4},
    {"float", "2.25", VarType::Double, "2.25", 5},
    {"decimal(28,10)", "3.5", VarType::Decimal, "3.5", 131},
    {"money", "12.3456", VarType::Currency, "12.3456", 6},
    {"datetime", "'2024-02-29 10:20:30'", VarType::Date, "2024-02-29 10:20:30", 135},
    {"datetime", "'2024-02-29 10:20:30.000'", VarType::Date, "2024-02-29 10:20:30", 135},
    {"datetime", "'2024-02-29'", VarType::Date, "2024-02-29", 135},
    {"varchar(20)", "'abc'", VarType::String, "abc", 200},
    {"nvarchar(20)", "N'中文'", VarType::String, "中文", 202},
    {"varbinary(8)", "0x0A0B", VarType::Bytes, "0x0A0B", 204},
    {"int", "NULL", VarType::Null, "NULL", 3},
};

// gtest calls this to name a failing parameter by its declared type and literal instead of
// printing raw bytes.
void PrintTo(const TypedValue& c, std::ostream* os) { *os << c.declared << " " << c.literal; }

class TypedValues : public ::testing::TestWithParam<TypedValue> {};

// Each case has a fixture of its own, so t_Types is created once per database and holds exactly
// one row.
TEST_P(TypedValues, FollowTheDeclaredType) {
  const TypedValue& c = GetParam();
  SqlFixture db;
  db.connection().Execute(std::string("CREATE TABLE t_Types (FValue ") + c.declared + ")");
  db.connection().Execute(std::string("INSERT INTO t_Types (FValue) VALUES (") + c.literal + ")");
  auto rs = db.connection().GetAnyRecordSet("SELECT FValue FROM t_Types");
  EXPECT_EQ(rs->Value(0).type(), c.type);
  EXPECT_EQ(RenderValue(rs->Value(0)), c.text);
  EXPECT_EQ(rs->FieldType(0), c.adoType);
}

INSTANTIATE_TEST_SUITE_P(Table, TypedValues, ::testing::ValuesIn(kTypedValues));

// SQLite stores 'abc' in the INT column unchanged. Value returns that text as it is, while
// FieldType still reports 3, the number the declared int type gives.
TEST(Recordset, AValueThatDoesNotFitItsColumnComesBackAsItIs) {
  SqlFixture db;
  // Written by SQLite text of its own, as another program may write the file: SQLite keeps it.
  db.connection().database().execScript("UPDATE t_Item SET FItemClassID = 'abc' WHERE FItemID = 1");
  auto rs = db.connection().GetAnyRecordSet("SELECT FItemClassID FROM t_Item WHERE FItemID = 1");
  EXPECT_EQ(rs->Value(0), Variant("abc"));
  EXPECT_EQ(rs->FieldType(0), 3);
}

// Expressions are typed by the values they yield. COUNT gives an int32, and both MAX and the plain
// TIMESTAMP column give item 3's row version as 8 bytes ending in 3.
TEST(Recordset, ExpressionsAndRowVersionsAreTypedByTheirValues) {
  SqlFixture db;
  auto rs = db.connection().GetAnyRecordSet(
      "SELECT COUNT(*) AS N, MAX(FModifyTime) AS FMT, FModifyTime, 1.5 AS D, 'x' AS T FROM t_Item WHERE FItemID = 3");
  EXPECT_EQ(rs->Value("N"), Variant(std::int32_t{1}));
  EXPECT_EQ(rs->Value("FMT"), Variant(Bytes{0, 0, 0, 0, 0, 0, 0, 3}));
  EXPECT_EQ(rs->Value("FModifyTime"), Variant(Bytes{0, 0, 0, 0, 0, 0, 0, 3}));
  EXPECT_EQ(rs->FieldType(2), 128);
  EXPECT_EQ(rs->Value("D"), Variant(1.5));
  EXPECT_EQ(rs->Value("T"), Variant("x"));
}

// Trace: MoveLast reaches C1, and MoveNext passes it to Eof. A further MoveNext or Value raises
// kAdo + 3021. MovePrevious from Eof returns to C1, and MovePrevious from the first row reaches
// Bof.
TEST(Recordset, MovesLikeAClientCursor) {
  SqlFixture db;
  auto rs = db.connection().GetAnyRecordSet("SELECT FNumber FROM t_Item ORDER BY FItemID");
  EXPECT_FALSE(rs->Eof());
  EXPECT_FALSE(rs->Bof());
  EXPECT_EQ(rs->RecordCount(), 3);
  EXPECT_EQ(rs->Value(0), Variant("01"));
  rs->MoveLast();
  EXPECT_EQ(rs->Value(0), Variant("C1"));
  rs->MoveNext();
  EXPECT_TRUE(rs->Eof());
  EXPECT_EQ(ErrorOf([&] { rs->MoveNext(); }).number, kAdo + 3021);
  EXPECT_EQ(ErrorOf([&] { rs->Value(0); }).number, kAdo + 3021);
  rs->MovePrevious();
  EXPECT_EQ(rs->Value(0), Variant("C1"));
  rs->MoveFirst();
  rs->MovePrevious();
  EXPECT_TRUE(rs->Bof());
  EXPECT_EQ(ErrorOf([&] { rs->MovePrevious(); }).number, kAdo + 3021);
  rs->MoveNext();
  EXPECT_EQ(rs->Value(0), Variant("01"));
}

// With no rows, MoveFirst and MoveLast do not raise, and the recordset stays at both Eof and Bof.
TEST(Recordset, EmptyIsAtBothEnds) {
  SqlFixture db;
  auto rs = db.connection().GetAnyRecordSet("SELECT FNumber FROM t_Item WHERE FItemID < 0");
  EXPECT_TRUE(rs->Eof());
  EXPECT_TRUE(rs->Bof());
  EXPECT_EQ(rs->RecordCount(), 0);
  rs->MoveFirst();
  rs->MoveLast();
  EXPECT_TRUE(rs->Eof() && rs->Bof());
}

// Names match regardless of case, and FieldName gives the name as the query wrote it. An unknown
// name, or position 2 of a two-column result, raises kAdo + 3265 from "ADODB.Fields".
TEST(Recordset, FieldsByNameWithoutCaseAndByPosition) {
  SqlFixture db;
  auto rs = db.connection().GetAnyRecordSet("SELECT FItemID, FName FROM t_Item WHERE FItemID = 2");
  EXPECT_EQ(rs->Value("fname"), Variant("Nut"));
  EXPECT_EQ(rs->Value(1), Variant("Nut"));
  EXPECT_EQ(rs->FieldName(1), "FName");
  try {
    rs->Value("FNumber");
    FAIL() << "a missing field must raise";
  } catch (const AutomationError& e) {
    EXPECT_EQ(e.number, kAdo + 3265);
    EXPECT_EQ(e.source, "ADODB.Fields");
  }
  EXPECT_EQ(ErrorOf([&] { rs->Value(2); }).number, kAdo + 3265);
}

// Only ASCII letters fold: bytes one case bit apart that are not letters ("@" and "`", "[" and "{", the
// second bytes of "É" and "é") are other names. Of names alike but for case the first column answers.
TEST(Recordset, FieldNamesFoldOnlyAsciiLetters) {
  // A Recordset is built straight from a Rowset, with no database, so FieldIndex is tested on
  // names no SQL statement would need to quote.
  sql::Rowset rows;
  for (const char* name : {"FName", "F[1]", "F@", "中文", "Émile", "a_b", "A_B"}) rows.columns.push_back({name, {}});
  // One row of default values, one per column, so the recordset has a current row.
  rows.rows.emplace_back(rows.columns.size());
  const sql::Recordset rs(std::move(rows));
  // "A_b" answers 5, the first of "a_b" and "A_B". "FNam" shows that a prefix is not a match.
  const std::pair<const char*, std::optional<std::size_t>> cases[] = {
      {"fNAME", 0}, {"F[1]", 1}, {"f{1]", std::nullopt}, {"F@", 2},     {"F`", std::nullopt},
      {"中文", 3},  {"éMILE", std::nullopt}, {"ÉMILE", 4}, {"A_b", 5}, {"FNam", std::nullopt},
  };
  for (const auto& [name, expected] : cases) {
    SCOPED_TRACE(name);
    if (expected) EXPECT_EQ(rs.FieldIndex(name), *expected);
    else EXPECT_EQ(ErrorOf([&] { rs.FieldIndex(name); }).number, kAdo + 3265);
  }
}

// Everything goes through name-based Get, Invoke, Call and Let. The field object is fetched once
// and still reads whichever row is current.
TEST(Recordset, LateBoundAsTheLibraryCallsIt) {
  SqlFixture db;
  ObjectRef rs = db.connection().GetAnyRecordSet("SELECT FItemID, FName FROM t_Item ORDER BY FItemID");
  EXPECT_EQ(rs->Get("EOF"), Variant(false));
  EXPECT_EQ(rs->Get("RecordCount"), Variant(std::int32_t{3}));
  std::vector<Variant> name{Variant("FNAME")};
  ObjectRef field = rs->Invoke("Fields", InvokeKind::Get, name).object();
  EXPECT_EQ(field->Get("Value"), Variant("Bolt"));
  EXPECT_EQ(field->Get("Name"), Variant("FName"));
  EXPECT_EQ(field->Get("Type"), Variant(std::int32_t{200}));
  std::vector<Variant> none;
  rs->Call("MoveNext", none);
  EXPECT_EQ(field->Get("Value"), Variant("Nut")) << "a field reads the current row";
  ObjectRef fields = rs->Invoke("Fields", InvokeKind::Get, none).object();
  EXPECT_EQ(fields->Get("Count"), Variant(std::int32_t{2}));
  std::vector<Variant> first{Variant(std::int32_t{0})};
  // Item 0 reads FItemID of the current row, which is 2 after the MoveNext above.
  EXPECT_EQ(fields->Invoke("Item", InvokeKind::Get, first).object()->Get("Value"), Variant(std::int32_t{2}));
  std::vector<Variant> criteria{Variant("FName = 'acme'")};
  // Find starts at the current row, Nut, and matches 'acme' to Acme regardless of case.
  rs->Call("Find", criteria);
  EXPECT_EQ(field->Get("Value"), Variant("Acme"));
  rs->Let("Filter", Variant("FItemID < 3"));
  EXPECT_EQ(rs->Get("RecordCount"), Variant(std::int32_t{2}));
  rs->Call("Close", none);
  EXPECT_EQ(rs->Get("State"), Variant(std::int32_t{0}));
}

// Rows for the criteria: FNN, FQty, FWhen, FRemark, FFlag.
class Criteria : public ::testing::Test {
 protected:
  // Three statements in one Execute, separated by CRLF. 'a''b' is stored as a'b, and only that row
  // has a NULL FRemark.
  void SetUp() override {
    db_.connection().Execute(
        "CREATE TABLE t_Find (FNN varchar(40), FQty int, FWhen datetime, FRemark varchar(40), FFlag bit)\r\n"
        "INSERT INTO t_Find VALUES ('a''b', 5, '2024-01-10', NULL, 1)\r\n"
        "INSERT INTO t_Find VALUES ('AB', 10, '2024-02-01', 'x', 0)\r\n"
        "INSERT INTO t_Find VALUES ('Bolt', 15, '2024-03-05', 'y', 1)");
    rs_ = db_.connection().GetAnyRecordSet("SELECT * FROM t_Find");
  }

  // Joins FNN over every visible row with commas. The cursor is left at Eof.
  std::string visibleNames() {
    std::string names;
    for (rs_->MoveFirst(); !rs_->Eof(); rs_->MoveNext()) names += (names.empty() ? "" : ",") + CStr(rs_->Value("FNN"));
    return names;
  }

  SqlFixture db_;
  std::shared_ptr<sql::Recordset> rs_;
};

// "FRemark = NULL" matches the NULL row, and "<> 'x'" leaves it out. AND binds tighter than OR, so
// AB, with FFlag 0, fails the mixed case. LIKE takes "*" or "%" and ignores case, and '10'
// compares equal to the int 10.
TEST_F(Criteria, FilterAndFindAgree) {
  const std::pair<const char*, const char*> cases[] = {
      {"FNN='a''b'", "a'b"},
      {"fnn = 'ab'", "AB"},
      {"[FNN] = 'Bolt'", "Bolt"},
      {"FQty > 5", "AB,Bolt"},
      {"FQty >= 5 AND FQty < 15", "a'b,AB"},
      {"FQty = 5 OR FNN = 'Bolt'", "a'b,Bolt"},
      {"(FQty = 5 OR FQty = 15) AND FFlag = True", "a'b,Bolt"},
      {"FQty = 5 OR FQty = 10 AND FFlag = 1", "a'b"},
      {"FFlag = 1", "a'b,Bolt"},
      {"FFlag <> 0", "a'b,Bolt"},
      {"FWhen < #2024-02-01#", "a'b"},
      {"FWhen >= '2024-02-01'", "AB,Bolt"},
      {"FRemark = NULL", "a'b"},
      {"FRemark <> NULL", "AB,Bolt"},
      {"FRemark <> 'x'", "Bolt"},
      {"FNN LIKE 'b*'", "Bolt"},
      {"FNN LIKE '%B%'", "a'b,AB,Bolt"},
      {"FQty = '10'", "AB"},
      {"FQty = -5", ""},
  };
  // The filter is cleared before Find, so Find searches all rows. Find is expected to land on the
  // filter's first name, or at Eof when the list is empty.
  for (const auto& [criteria, expected] : cases) {
    rs_->setFilter(Variant(criteria));
    EXPECT_EQ(visibleNames(), expected) << criteria;
    rs_->setFilter(Variant(""));
    rs_->Find(criteria);
    std::string first = rs_->Eof() ? "" : CStr(rs_->Value("FNN"));
    // For an empty expected list, find gives npos and substr(0, npos) gives "".
    EXPECT_EQ(first, std::string(expected).substr(0, std::string(expected).find(','))) << criteria;
  }
}

// Malformed criteria raise kAdo + 3001, and an unknown field raises kAdo + 3265.
TEST_F(Criteria, BadCriteriaRaise) {
  EXPECT_EQ(ErrorOf([&] { rs_->setFilter(Variant("FNN = ")); }).number, kAdo + 3001);
  EXPECT_EQ(ErrorOf([&] { rs_->setFilter(Variant("FNN ~ 1")); }).number, kAdo + 3001);
  EXPECT_EQ(ErrorOf([&] { rs_->setFilter(Variant("FNN = 'open")); }).number, kAdo + 3001);
  EXPECT_EQ(ErrorOf([&] { rs_->Find("Nope = 1"); }).number, kAdo + 3265);
  EXPECT_EQ(rs_->RecordCount(), 3) << "a refused filter leaves the rows as they were";
}

// Filter() returns the criteria while one is set, and int32 0 once cleared. Setting "" or 0 clears
// it, and a filter that matches nothing puts the cursor at both Eof and Bof.
TEST_F(Criteria, FilterRestrictsAndClears) {
  rs_->setFilter(Variant("FQty > 5"));
  EXPECT_EQ(rs_->RecordCount(), 2);
  EXPECT_EQ(rs_->Value("FNN"), Variant("AB"));
  EXPECT_EQ(rs_->Filter(), Variant("FQty > 5"));
  rs_->setFilter(Variant(""));
  EXPECT_EQ(rs_->RecordCount(), 3);
  EXPECT_EQ(rs_->Filter(), Variant(std::int32_t{0}));
  rs_->setFilter(Variant("FNN = 'none'"));
  EXPECT_TRUE(rs_->Eof() && rs_->Bof());
  rs_->setFilter(Variant(std::int32_t{0}));
  EXPECT_EQ(rs_->RecordCount(), 3);
}

// Trace from a'b: Find reaches AB. A second argument of 1 skips AB and lands on Bolt. With -1 as
// the third argument, the search runs backward from Bolt, passes AB (10 is not < 10) and stops at
// a'b.
TEST_F(Criteria, FindMovesFromTheCurrentRow) {
  rs_->Find("FQty > 5");
  EXPECT_EQ(rs_->Value("FNN"), Variant("AB"));
  rs_->Find("FQty > 5", 1);
  EXPECT_EQ(rs_->Value("FNN"), Variant("Bolt"));
  rs_->Find("FQty < 10", 0, -1);
  EXPECT_EQ(rs_->Value("FNN"), Variant("a'b"));
  rs_->Find("FQty > 100");
  EXPECT_TRUE(rs_->Eof());
  EXPECT_EQ(ErrorOf([&] { rs_->Find("FQty > 5"); }).number, kAdo + 3021) << "Find needs a current row";
}

// The rows outlive CloseConn. After Close, both Eof and a second Close raise kAdo + 3704.
TEST(Recordset, ClosedRecordsetsRaise) {
  SqlFixture db;
  auto rs = db.connection().GetAnyRecordSet("SELECT FNumber FROM t_Item");
  db.connection().CloseConn();
  EXPECT_EQ(rs->RecordCount(), 3) << "the rows stay after the connection closes";
  rs->Close();
  EXPECT_FALSE(rs->IsOpen());
  EXPECT_EQ(ErrorOf([&] { rs->Eof(); }).number, kAdo + 3704);
  EXPECT_EQ(ErrorOf([&] { rs->Close(); }).number, kAdo + 3704);
  auto none = db.connection().Execute("UPDATE t_Item SET FName = FName");
  EXPECT_EQ(none->State(), 0) << "a command without rows gives a closed recordset";
}

}  // namespace
}  // namespace quillane::testing
