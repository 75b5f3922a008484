// A condition whose operands are of two types selects the rows SQL Server selects, or fails with SQL
// Server's message where SQL Server stops: the operand lower in SQL Server's type precedence is
// converted to the other's type. Each filter runs twice, with its literals bound as parameters (the
// statement cache's road) and written in the statement (the road without it): both give the same.
#include <gtest/gtest.h>

#include "sql_fixture.h"

namespace quillane::testing {
namespace {

// Row versions 1 to 3 are the fixture's items, so these rows are stamped 4, 5 and 6.
constexpr const char* kEmployees = R"(
CREATE TABLE t_Emp (FItemID INT NOT NULL PRIMARY KEY, FNumber VARCHAR(80) COLLATE NOCASE,
  FShortNumber VARCHAR(80) COLLATE NOCASE, FLevel SMALLINT, FDetail BIT, FBirthday DATETIME, FRate DECIMAL(18, 2),
  FModifyTime TIMESTAMP);
)";
constexpr const char* kEmployeeRows = R"(
INSERT INTO t_Emp (FItemID, FNumber, FShortNumber, FLevel, FDetail, FBirthday, FRate) VALUES
  (1, '01', '01', 1, 0, '1965-09-03', 1.5),
  (2, '01.0001', '0001', 2, 1, '1965-09-03 10:30:00', 2.25),
  (3, '01.0002', '0002', 2, 1, '1970-01-31', NULL);
)";

struct FilterCase {
  const char* filter;    // the condition on t_Emp e
  const char* expected;  // the ids selected, or "error: " and SQL Server's message
};

#define CONVERSION_FAILED(value, type) \
  "error: Conversion failed when converting the varchar value '" value "' to data type " type "."

const FilterCase kFilters[] = {
    // A text meets a bit, a number, a byte string.
    {"FDetail = 'true'", "2;3"},
    {"FDetail = 'FALSE'", "1"},
    {"FDetail IN ('true', 0)", "1;2;3"},
    {"FDetail = 'yes'", CONVERSION_FAILED("yes", "bit")},
    {"FShortNumber = 1", "1;2"},
    {"e.FShortNumber > 1", "3"},
    {"FShortNumber IN (2, 3)", "3"},
    {"FShortNumber NOT BETWEEN 1 AND 1", "3"},
    // IN and BETWEEN compare with each value apart: '1' as a text, 2 as a number.
    {"FShortNumber IN ('1', 2)", "3"},
    {"FShortNumber NOT IN ('0001', 2)", "1"},
    {"FShortNumber BETWEEN '0001' AND 1", "1;2"},
    {"1 = FShortNumber", "1;2"},
    {"FItemID = FShortNumber", "1"},
    {"FItemID = '2'", "2"},
    {"FLevel = '2'", "2;3"},
    {"FRate = '1.5'", "1"},
    {"FItemID = 0x02", "2"},
    {"FItemID IN (0x01, '3')", "1;3"},
    // A row version meets a number: its last bytes are the number.
    {"FModifyTime > 1000000", ""},
    {"FModifyTime > 4", "2;3"},
    // In a query inside the filter, on a column of the outer query.
    {"EXISTS (SELECT 1 FROM t_Item i WHERE i.FItemID = e.FItemID AND e.FShortNumber = 1)", "1;2"},
    {"FItemID IN (SELECT FItemID FROM t_Item WHERE FDetail = 'true' AND FNumber = '02')", "2"},
    // A date in any of the forms SQL Server reads.
    {"FBirthday = '1965-09-03'", "1"},
    {"FBirthday = '19650903'", "1"},
    {"FBirthday = '1965/09/03'", "1"},
    {"FBirthday = '1965-9-3'", "1"},
    {"FBirthday = '1965-09-03 00:00:00'", "1"},
    {"FBirthday = '1965-09-03T00:00:00'", "1"},
    {"FBirthday = '1965-09-03 10:30'", "2"},
    {"FBirthday > '19650903'", "2;3"},
    {"FBirthday BETWEEN '1965-9-3' AND '19650904'", "1;2"},
    {"FBirthday < 0", ""},
    {"FBirthday = 'soon'", "error: Conversion failed when converting date and/or time from character string."},
    {"FBirthday = '1965-02-30'",
     "error: The conversion of a varchar data type to a datetime data type resulted in an out-of-range value."},
    // Where SQL Server stops.
    {"FLevel = '2.0'", CONVERSION_FAILED("2.0", "smallint")},
    {"FItemID = '3.3e1'", CONVERSION_FAILED("3.3e1", "int")},
    {"FNumber = 1", CONVERSION_FAILED("01.0001", "int")},
    {"FNumber + 1 > 2", CONVERSION_FAILED("01.0001", "int")},
    {"FLevel / 0 = 1", "error: Divide by zero error encountered."},
    {"FLevel % (FLevel - FLevel) = 0", "error: Divide by zero error encountered."},
    {"FRate / 0.0 > 1", "error: Divide by zero error encountered."},
    // Operands of one family stay as SQLite compares them.
    {"FLevel / 2 = 1", "2;3"},
    {"FLevel = 2.0", "2;3"},
    {"FNumber = '01.0001'", "2"},
    {"FRate > 2", "2"},
    {"FShortNumber + FNumber = '0101'", "1"},
};

void PrintTo(const FilterCase& c, std::ostream* os) { *os << c.filter; }

class MixedOperands : public ::testing::TestWithParam<FilterCase> {};

TEST_P(MixedOperands, SelectWhatSqlServerSelects) {
  const FilterCase& c = GetParam();
  for (bool cached : {true, false}) {
    SqlFixture db;
    db.connection().database().execScript(kEmployees);
    sql::InstallMissingRowVersions(db.connection().database());
    db.connection().database().execScript(kEmployeeRows);
    if (!cached) db.connection().database().statements().setCapacity(0);
    std::string outcome;
    try {
      outcome = RenderRows(*db.connection().GetAnyRecordSet(
          std::string("SELECT e.FItemID FROM t_Emp e WHERE ") + c.filter + " ORDER BY e.FItemID"));
    } catch (const AutomationError& e) {
      EXPECT_EQ(e.source, "Microsoft OLE DB Provider for SQL Server");
      outcome = "error: " + e.description;
    }
    EXPECT_EQ(outcome, c.expected) << (cached ? "literals bound" : "literals written");
  }
}

INSTANTIATE_TEST_SUITE_P(Table, MixedOperands, ::testing::ValuesIn(kFilters));

}  // namespace
}  // namespace quillane::testing
