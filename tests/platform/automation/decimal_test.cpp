/*
 * Checks Decimal's text reader against a table of inputs, each with a scale limit and a rounding
 * mode, then checks rescaling, conversion to a scaled 64-bit integer, digit counts, comparison and
 * construction from doubles and integers. FromText returns a Parsed status and writes the value to
 * its out parameter, and each row's expected text selects which status is required. Values keep at
 * most 38 significant digits: too many digits before the point give Overflow, while excess
 * decimals are rounded away.
 */
#include "platform/automation/decimal.h"

#include <gtest/gtest.h>

#include <string>

namespace quillane {
namespace {

// Texts read with a scale limit: what is kept, or the refusal.
struct ReadCase {
  const char* text;
  // Places beyond this are rounded by rounding; at 0 the value becomes whole, so 0.5 gives 1 and
  // 0.05 gives 0 away from zero.
  int maxScale;
  Rounding rounding;
  const char* expected;  // nullptr: not a number; "overflow": too many digits before the point
};

class DecimalReads : public ::testing::TestWithParam<ReadCase> {};

TEST_P(DecimalReads, KeepOrRoundOrRefuse) {
  const ReadCase& c = GetParam();
  Decimal d;
  // The reader is strict about form: a trailing blank, a comma, a 0x prefix or an e with no digits
  // after it all give NotANumber.
  Decimal::Parsed parsed = Decimal::FromText(c.text, true, c.maxScale, d, c.rounding);
  if (!c.expected) {
    EXPECT_EQ(parsed, Decimal::Parsed::NotANumber) << c.text;
  } else if (std::string(c.expected) == "overflow") {
    EXPECT_EQ(parsed, Decimal::Parsed::Overflow) << c.text;
  } else {
    ASSERT_EQ(parsed, Decimal::Parsed::Ok) << c.text;
    // text() drops trailing zeros and writes no exponent: 1.25e3 comes back as 1250 and -0.000 as
    // 0.
    EXPECT_EQ(d.text(), c.expected) << c.text;
  }
}

// The modes differ only on an exact half at the cut: 2.345 to two places gives 2.35 away from zero
// but 2.34 half-even, while 2.3450001 is above half and gives 2.35 either way.
constexpr Rounding kAway = Rounding::HalfAwayFromZero;
constexpr Rounding kEven = Rounding::HalfEven;

// Thirty-eight nines is the largest value accepted; adding .5 rounds it past 38 digits and
// overflows, as 1e38 does. Once integer and decimal digits together pass 38, decimals are cut: 28
// integer digits leave 10 places, so .123456789150 rounds to .1234567892.
INSTANTIATE_TEST_SUITE_P(
    Table, DecimalReads,
    ::testing::Values(ReadCase{"0", 38, kAway, "0"}, ReadCase{"-0.000", 38, kAway, "0"},
                      ReadCase{"+12.50", 38, kAway, "12.5"}, ReadCase{".5", 38, kAway, "0.5"},
                      ReadCase{"5.", 38, kAway, "5"}, ReadCase{"1E-06", 38, kAway, "0.000001"},
                      ReadCase{"1.25e3", 38, kAway, "1250"}, ReadCase{"2.345", 2, kAway, "2.35"},
                      ReadCase{"-2.345", 2, kAway, "-2.35"}, ReadCase{"2.345", 2, kEven, "2.34"},
                      ReadCase{"2.3450001", 2, kEven, "2.35"}, ReadCase{"0.0004", 3, kAway, "0"},
                      ReadCase{"0.00000000000000000000000000000000000000000007", 10, kAway, "0"},
                      ReadCase{"0.5", 0, kAway, "1"}, ReadCase{"0.05", 0, kAway, "0"},
                      ReadCase{"99999999999999999999999999999999999999", 38, kAway,
                               "99999999999999999999999999999999999999"},
                      // Around the largest magnitude of 64 bits, and below it with decimals.
                      ReadCase{"18446744073709551615", 38, kAway, "18446744073709551615"},
                      ReadCase{"-1844674407370955161.60", 38, kAway, "-1844674407370955161.6"},
                      ReadCase{"0.00000000000000000000000000000000000010", 38, kAway,
                               "0.0000000000000000000000000000000000001"},
                      ReadCase{"99999999999999999999999999999999999999.5", 38, kAway, "overflow"},
                      ReadCase{"123456789012345678901234567890123456789", 38, kAway, "overflow"},
                      ReadCase{"1e38", 38, kAway, "overflow"},
                      // Beyond 38 digits in all, the decimals give way.
                      ReadCase{"1234567890123456789012345678.123456789150", 38, kAway,
                               "1234567890123456789012345678.1234567892"},
                      ReadCase{"", 38, kAway, nullptr}, ReadCase{"-", 38, kAway, nullptr},
                      ReadCase{".", 38, kAway, nullptr}, ReadCase{"1e", 38, kAway, nullptr},
                      ReadCase{"1 ", 38, kAway, nullptr}, ReadCase{"1,5", 38, kAway, nullptr},
                      ReadCase{"0x10", 38, kAway, nullptr}));

TEST(DecimalValues, RescaleCompareAndConvert) {
  Decimal d;
  ASSERT_EQ(Decimal::FromText("-922337203685477.5808", false, 38, d), Decimal::Parsed::Ok);
  // scaledInteger(4) multiplies by 10^4 into an optional 64-bit integer: the lowest value fits
  // exactly, while its positive counterpart is one past the maximum and gives an empty result.
  EXPECT_EQ(d.scaledInteger(4, kAway), -9223372036854775807LL - 1);
  ASSERT_EQ(Decimal::FromText("922337203685477.5808", false, 38, d), Decimal::Parsed::Ok);
  EXPECT_FALSE(d.scaledInteger(4, kAway));
  // digits counts every significant digit (19 here), and integerDigits only those before the point
  // (15).
  EXPECT_EQ(d.digits(), 19);
  EXPECT_EQ(d.integerDigits(), 15);
  // rescaled rounds to the given scale and, like scaledInteger, gives an empty result when the
  // value cannot hold.
  EXPECT_EQ(d.rescaled(2)->text(), "922337203685477.58");
  EXPECT_EQ(Decimal::FromScaled(-15, 1).text(), "-1.5");
  // Scaling 1 to 38 places would need 39 digits and fails, while 37 places uses exactly 38.
  EXPECT_FALSE(Decimal(1).rescaled(38));
  EXPECT_EQ(Decimal(1).rescaled(37)->digits(), 38);

  Decimal a, b;
  ASSERT_EQ(Decimal::FromText("0.1", false, 38, a), Decimal::Parsed::Ok);
  ASSERT_EQ(Decimal::FromText("99999999999999999999999999999999999999", false, 38, b), Decimal::Parsed::Ok);
  // Compare is negative when the first value is smaller and positive when it is larger, and it
  // tells values apart down to the 38th digit.
  EXPECT_LT(Compare(a, b), 0);
  EXPECT_GT(Compare(Decimal(-1), Decimal(-2)), 0);
  ASSERT_EQ(Decimal::FromText("0.10000000000000000000000000000000000001", false, 38, b), Decimal::Parsed::Ok);
  EXPECT_LT(Compare(a, b), 0);

  // FromDouble gives 0.1 rather than the double's exact binary value, and a second argument limits
  // the significant digits. A magnitude past 38 digits gives an empty result.
  EXPECT_EQ(Decimal::FromDouble(0.1)->text(), "0.1");
  EXPECT_EQ(Decimal::FromDouble(123456789012.3456)->text(), "123456789012.3456");
  EXPECT_EQ(Decimal::FromDouble(1.0 / 3, 15)->text(), "0.333333333333333");
  EXPECT_FALSE(Decimal::FromDouble(1e40));
  // The int64 constructor covers the lowest int64, whose negation has no int64.
  EXPECT_EQ(Decimal(std::int64_t{-9223372036854775807LL - 1}).text(), "-9223372036854775808");
}

}  // namespace
}  // namespace quillane
