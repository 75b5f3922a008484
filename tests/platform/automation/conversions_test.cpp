/*
 * Runs VB-style conversions (CStr, CLng, CInt, CBool, CDbl, CCur, CDec, Val, IsNumeric) through
 * one parameterized table, then checks date parsing and formatting, Variant type names and codes,
 * and the Err object. Each row of the table expects either a Variant result or an AutomationError
 * number. Each row wraps its call in a lambda, so the conversion runs, and may throw, inside the
 * test body and not while the table is built. For an error row the test also requires the
 * description to be vbErrorDescription of that number, so raising code must fill both fields. The
 * Err test changes state that persists across Err() calls and clears it at the end.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "platform/automation/automation.h"

namespace quillane {
namespace {

// Each conversion: a value in, the VB result or the VB error number out.
struct ConversionCase {
  // Label used in failure messages and, through PrintTo, as the parameter's printed name in gtest
  // output.
  const char* what;
  // Deferred so that building the table performs no conversion; a throw while the table is built
  // would happen outside any test.
  std::function<Variant()> run;
  // Left empty for error rows and dereferenced only when error is zero.
  std::optional<Variant> expected;
  // Nonzero selects the error branch: the row passes only if run throws an AutomationError
  // carrying exactly this number.
  std::int32_t error = 0;
};

// Without this overload gtest would print a failing parameter as raw bytes of the struct instead
// of its label.
void PrintTo(const ConversionCase& c, std::ostream* os) { *os << c.what; }

// A fixture with no state; each row listed below becomes one instance of GiveVbResultOrError.
class Conversions : public ::testing::TestWithParam<ConversionCase> {};

TEST_P(Conversions, GiveVbResultOrError) {
  const ConversionCase& c = GetParam();
  // Any exception other than AutomationError is not caught here and gtest reports it as a failure
  // of the row.
  if (c.error) {
    try {
      c.run();
      // Reached only if run returned normally; FAIL returns from the test body rather than
      // throwing, so the catch below cannot swallow it.
      FAIL() << c.what << " should raise " << c.error;
    } catch (const AutomationError& e) {
      EXPECT_EQ(e.number, c.error) << c.what;
      // A number paired with a custom description fails here, because the text must be the
      // standard one for that number.
      EXPECT_EQ(e.description, vbErrorDescription(static_cast<VbError>(c.error)));
    }
  } else {
    // expected is engaged in every row whose error is zero, so the dereference is covered by the
    // table.
    EXPECT_EQ(c.run(), *c.expected) << c.what;
  }
}

// Thin wrappers that put each conversion's result back in a Variant, so every row's lambda returns
// the same type.
Variant str(const Variant& v) { return CStr(v); }
Variant lng(const Variant& v) { return CLng(v); }
Variant integer(const Variant& v) { return CInt(v); }
// Reads the text through CDec on a String Variant, so CDec's own parser runs and its failures
// surface in rows that use dec: 13 for "1.2.3" and 6 for a 1 followed by 38 zeros.
Variant dec(std::string_view text) { return Variant(CDec(Variant(text))); }

INSTANTIATE_TEST_SUITE_P(
    Table, Conversions,
    ::testing::Values(
        ConversionCase{"CStr Empty", [] { return str(Variant()); }, Variant("")},
        ConversionCase{"CStr Null", [] { return str(Variant::null()); }, std::nullopt, 94},
        ConversionCase{"CStr True", [] { return str(true); }, Variant("True")},
        ConversionCase{"CStr False", [] { return str(false); }, Variant("False")},
        ConversionCase{"CStr Integer", [] { return str(std::int16_t{-7}); }, Variant("-7")},
        ConversionCase{"CStr Long", [] { return str(std::int32_t{123456}); }, Variant("123456")},
        ConversionCase{"CStr Double", [] { return str(0.1); }, Variant("0.1")},
        ConversionCase{"CStr Double third", [] { return str(1.0 / 3); }, Variant("0.333333333333333")},
        ConversionCase{"CStr Double whole", [] { return str(2.0); }, Variant("2")},
        ConversionCase{"CStr Double large", [] { return str(1e20); }, Variant("1E+20")},
        ConversionCase{"CStr Double small", [] { return str(1.5e-5); }, Variant("1.5E-05")},
        ConversionCase{"CStr Currency", [] { return str(Currency{12345}); }, Variant("1.2345")},
        ConversionCase{"CStr Currency trims", [] { return str(Currency{-15000}); }, Variant("-1.5")},
        ConversionCase{"CStr Currency whole", [] { return str(Currency{-20000}); }, Variant("-2")},
        ConversionCase{"CStr Currency zero", [] { return str(Currency{0}); }, Variant("0")},
        ConversionCase{"CStr Currency below one", [] { return str(Currency{-5}); }, Variant("-0.0005")},
        ConversionCase{"CStr Currency lowest", [] { return str(Currency{-9223372036854775807LL - 1}); },
                       Variant("-922337203685477.5808")},
        ConversionCase{"CStr Date", [] { return str(MakeDate(2024, 2, 29)); }, Variant("2024-02-29")},
        ConversionCase{"CStr Date time", [] { return str(MakeDate(1999, 12, 31, 23, 59, 58)); },
                       Variant("1999-12-31 23:59:58")},
        ConversionCase{"CStr Date before epoch", [] { return str(MakeDate(1899, 12, 29, 6, 0, 0)); },
                       Variant("1899-12-29 06:00:00")},
        ConversionCase{"CLng text", [] { return lng(" 42 "); }, Variant(std::int32_t{42})},
        ConversionCase{"CLng rounds half even down", [] { return lng(2.5); }, Variant(std::int32_t{2})},
        ConversionCase{"CLng rounds half even up", [] { return lng(3.5); }, Variant(std::int32_t{4})},
        ConversionCase{"CLng negative half", [] { return lng("-2.5"); }, Variant(std::int32_t{-2})},
        ConversionCase{"CLng True", [] { return lng(true); }, Variant(std::int32_t{-1})},
        ConversionCase{"CLng Empty", [] { return lng(Variant()); }, Variant(std::int32_t{0})},
        ConversionCase{"CLng hex", [] { return lng("&HFF"); }, Variant(std::int32_t{255})},
        ConversionCase{"CLng Null", [] { return lng(Variant::null()); }, std::nullopt, 94},
        ConversionCase{"CLng letters", [] { return lng("abc"); }, std::nullopt, 13},
        ConversionCase{"CLng empty text", [] { return lng(""); }, std::nullopt, 13},
        ConversionCase{"CLng overflow", [] { return lng(2147483648.0); }, std::nullopt, 6},
        ConversionCase{"CLng max", [] { return lng("2147483647"); }, Variant(std::int32_t{2147483647})},
        ConversionCase{"CInt overflow", [] { return integer("32768"); }, std::nullopt, 6},
        ConversionCase{"CInt min", [] { return integer(-32768.0); }, Variant(std::int16_t{-32768})},
        ConversionCase{"CInt exponent", [] { return integer("1.5E2"); }, Variant(std::int16_t{150})},
        ConversionCase{"CBool text", [] { return Variant(CBool(" true ")); }, Variant(true)},
        ConversionCase{"CBool number text", [] { return Variant(CBool("0")); }, Variant(false)},
        ConversionCase{"CBool number", [] { return Variant(CBool(std::int32_t{-3})); }, Variant(true)},
        ConversionCase{"CBool Null", [] { return Variant(CBool(Variant::null())); }, std::nullopt, 94},
        ConversionCase{"CBool letters", [] { return Variant(CBool("yes")); }, std::nullopt, 13},
        ConversionCase{"CDbl text", [] { return Variant(CDbl("-1.25")); }, Variant(-1.25)},
        ConversionCase{"CDbl object", [] { return Variant(CDbl(Variant(std::make_shared<AutomationObject>()))); },
                       std::nullopt, 13},
        ConversionCase{"CCur rounds", [] { return Variant(CCur(1.23456)); }, Variant(Currency{12346})},
        ConversionCase{"Val leading number", [] { return Variant(Val("12abc")); }, Variant(12.0)},
        ConversionCase{"Val blanks inside", [] { return Variant(Val(" 1 2 . 5")); }, Variant(12.5)},
        ConversionCase{"Val no number", [] { return Variant(Val("abc")); }, Variant(0.0)},
        ConversionCase{"Val exponent", [] { return Variant(Val("2e3x")); }, Variant(2000.0)},
        ConversionCase{"Val bare exponent", [] { return Variant(Val("2e")); }, Variant(2.0)},
        ConversionCase{"Val hex", [] { return Variant(Val("&H10")); }, Variant(16.0)},
        ConversionCase{"IsNumeric text", [] { return Variant(IsNumeric(" -1.5e3 ")); }, Variant(true)},
        ConversionCase{"IsNumeric letters", [] { return Variant(IsNumeric("1a")); }, Variant(false)},
        ConversionCase{"IsNumeric empty text", [] { return Variant(IsNumeric("")); }, Variant(false)},
        ConversionCase{"IsNumeric Empty", [] { return Variant(IsNumeric(Variant())); }, Variant(true)},
        ConversionCase{"IsNumeric Null", [] { return Variant(IsNumeric(Variant::null())); }, Variant(false)},
        ConversionCase{"IsNumeric Date", [] { return Variant(IsNumeric(MakeDate(2000, 1, 1))); }, Variant(false)},
        // A Decimal keeps every digit through CStr, converts exactly to the integer types and Currency,
        // and to a Double as near as a Double comes.
        ConversionCase{"CStr Decimal", [] { return str(dec("12345678901234.1234567891")); },
                       Variant("12345678901234.1234567891")},
        ConversionCase{"CStr Decimal small", [] { return str(dec("0.000001")); }, Variant("0.000001")},
        ConversionCase{"CStr Decimal trailing zeros", [] { return str(dec("-1.5000")); }, Variant("-1.5")},
        ConversionCase{"CStr Decimal 28 digits", [] { return str(dec("7922816251426433759354395033")); },
                       Variant("7922816251426433759354395033")},
        ConversionCase{"CStr Decimal exponent read", [] { return str(dec("1.5E-7")); }, Variant("0.00000015")},
        ConversionCase{"CDec Double by 15 digits", [] { return str(Variant(CDec(0.1 + 0.2))); }, Variant("0.3")},
        ConversionCase{"CDec Currency", [] { return str(Variant(CDec(Currency{-9223372036854775807LL}))); },
                       Variant("-922337203685477.5807")},
        ConversionCase{"CDec letters", [] { return dec("1.2.3"); }, std::nullopt, 13},
        ConversionCase{"CDec Null", [] { return Variant(CDec(Variant::null())); }, std::nullopt, 94},
        ConversionCase{"CDec too many digits", [] { return dec("1" + std::string(38, '0')); }, std::nullopt, 6},
        ConversionCase{"CLng Decimal half even", [] { return lng(dec("2.5")); }, Variant(std::int32_t{2})},
        ConversionCase{"CLng Decimal above half", [] { return lng(dec("-2.5000000000000000001")); },
                       Variant(std::int32_t{-3})},
        ConversionCase{"CLng Decimal overflow", [] { return lng(dec("2147483647.5")); }, std::nullopt, 6},
        ConversionCase{"CInt Decimal", [] { return integer(dec("-32768.4")); }, Variant(std::int16_t{-32768})},
        ConversionCase{"CDbl Decimal", [] { return Variant(CDbl(dec("0.000001"))); }, Variant(1e-6)},
        ConversionCase{"CCur Decimal exact", [] { return Variant(CCur(dec("922337203685477.5807"))); },
                       Variant(Currency{9223372036854775807LL})},
        ConversionCase{"CCur Decimal overflow", [] { return Variant(CCur(dec("922337203685477.5808"))); },
                       std::nullopt, 6},
        ConversionCase{"CCur text exact", [] { return Variant(CCur("123456789012.3456")); },
                       Variant(Currency{1234567890123456LL})},
        ConversionCase{"CBool Decimal", [] { return Variant(CBool(dec("0.0000"))); }, Variant(false)},
        ConversionCase{"IsNumeric Decimal", [] { return Variant(IsNumeric(dec("1"))); }, Variant(true)},
        ConversionCase{"Decimal equal whatever the scale", [] { return Variant(dec("1.50") == dec("1.5")); },
                       Variant(true)},
        ConversionCase{"Val of a Decimal's text", [] { return Variant(Val(CStr(dec("0.000001")))); },
                       Variant(1e-6)}));

// FormatDate's optional second argument is the character between date and time; with the default,
// a time of midnight is left off entirely.
TEST(Dates, ParseAcceptsIsoFormsAndRefusesImpossibleDates) {
  Date d;
  ASSERT_TRUE(ParseDate("2023-03-04", d));
  EXPECT_EQ(FormatDate(d), "2023-03-04");
  ASSERT_TRUE(ParseDate("2023-03-04T05:06:07", d));
  EXPECT_EQ(FormatDate(d, 'T'), "2023-03-04T05:06:07");
  ASSERT_TRUE(ParseDate("1899-12-30", d));
  // 1899-12-30 is serial 0, so the CStr row for 1899-12-29 06:00 covers a value below zero.
  EXPECT_EQ(d.serial, 0);
  // An impossible day is refused rather than rolled into March, and so is trailing text after a
  // valid date.
  EXPECT_FALSE(ParseDate("2023-02-30", d));
  EXPECT_FALSE(ParseDate("2023-03-04x", d));
  EXPECT_FALSE(ParseDate("not a date", d));
}

// The forms the database writes are read by a road of their own; every other form must read as before,
// and a date is written back the same whichever road read it.
TEST(Dates, EveryWrittenFormReadsAsTheGeneralReaderReadsIt) {
  // text is what ParseDate reads; written is what FormatDate with its default separator must
  // produce from the result.
  struct Case {
    const char* text;
    const char* written;  // null: refused
  };
  // The cases show the reader's rules: surrounding blanks are trimmed, T or a blank separates date
  // and time, month, day and hour may have one digit, seconds are required and fractions refused,
  // hour 24 and month 13 are out of range, only hyphens separate the date, and a year has at most
  // four digits.
  for (const Case& c : {Case{"2023-03-04", "2023-03-04"},
                        Case{"  2023-03-04 05:06:07 ", "2023-03-04 05:06:07"},
                        Case{"2024-02-29T23:59:59", "2024-02-29 23:59:59"},
                        Case{"0001-01-01", "0001-01-01"},
                        Case{"2023-3-4", "2023-03-04"},
                        Case{"2023-03-04 5:06:07", "2023-03-04 05:06:07"},
                        Case{"2023-03-04 00:00:00", "2023-03-04"},
                        Case{"2023-03-04 24:00:00", nullptr},
                        Case{"2023-13-01", nullptr},
                        Case{"2023-03-04 05:06", nullptr},
                        Case{"2023-03-04 05:06:07.000", nullptr},
                        Case{"2023-03-04X05:06:07", nullptr},
                        Case{"2023/03/04", nullptr},
                        Case{"2023-03-0a", nullptr},
                        Case{"12023-03-04", nullptr}}) {
    Date d;
    // ASSERT ends the test at the first wrong accept or refuse, so FormatDate never runs after an
    // unexpected parse result.
    ASSERT_EQ(ParseDate(c.text, d), c.written != nullptr) << c.text;
    if (c.written) {
      EXPECT_EQ(FormatDate(d), c.written) << c.text;
    }
  }
  // Writing is not bound by the reader's four-digit year: a five-digit year from MakeDate is
  // written in full, and that text would then be refused by ParseDate.
  EXPECT_EQ(FormatDate(MakeDate(12023, 3, 4, 5, 6, 7), 'T'), "12023-03-04T05:06:07");
}

// TypeName gives VB names (Integer for int16_t, Byte() for Bytes), and these lines pin the numeric
// codes type() returns for int32_t, bool and Decimal.
TEST(VariantTypes, TypeNamesAndVarTypesFollowVb) {
  EXPECT_EQ(TypeName(Variant()), "Empty");
  EXPECT_EQ(TypeName(Variant::null()), "Null");
  EXPECT_EQ(TypeName(Variant(std::int16_t{1})), "Integer");
  EXPECT_EQ(TypeName(Variant(Bytes{1, 2})), "Byte()");
  EXPECT_EQ(static_cast<int>(Variant(std::int32_t{1}).type()), 3);
  EXPECT_EQ(static_cast<int>(Variant(true).type()), 11);
  EXPECT_EQ(static_cast<int>(Variant(Decimal(1)).type()), 14);
  EXPECT_EQ(TypeName(Variant(Decimal(1))), "Decimal");
  // Asking a String Variant for its object throws AutomationError rather than handing back
  // anything.
  EXPECT_THROW(Variant("x").object(), AutomationError);
}

// set loads Number, Source and Description from an AutomationError, Raise throws them back as one,
// and Clear resets to a default ErrState.
TEST(ErrObject, SetClearAndRaise) {
  Err().set(AutomationError(13, "src", "desc"));
  EXPECT_EQ(Err().Number, 13);
  try {
    Err().Raise();
  } catch (const AutomationError& e) {
    EXPECT_EQ(e.source, "src");
    EXPECT_EQ(e.description, "desc");
  }
  // Without this, anything run afterwards would still see Number 13, since Err() keeps its state
  // between calls.
  Err().Clear();
  EXPECT_EQ(Err(), ErrState{});
}

}  // namespace
}  // namespace quillane
