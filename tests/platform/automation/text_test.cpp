#include <gtest/gtest.h>

#include "platform/automation/errors.h"
#include "platform/automation/vbtext.h"

namespace quillane {
namespace {

TEST(VbText, LengthsAndPositionsCountCharacters) {
  const std::string cjk = "部门A一";  // four characters, ten bytes
  EXPECT_EQ(Len(cjk), 4u);
  EXPECT_EQ(Left(cjk, 2), "部门");
  EXPECT_EQ(Right(cjk, 2), "A一");
  EXPECT_EQ(Mid(cjk, 3), "A一");
  EXPECT_EQ(Mid(cjk, 2, 2), "门A");
  EXPECT_EQ(Mid(cjk, 9), "");
  EXPECT_EQ(InStr(cjk, "A"), 3u);
  EXPECT_EQ(InStr(4, cjk, "A"), 0u);
  EXPECT_EQ(InStr(cjk, ""), 1u);
  EXPECT_EQ(InStr(1, "abcABC", "C", true), 3u);
  EXPECT_EQ(InStrRev("01.02.003", "."), 6u);
  EXPECT_THROW(Mid(cjk, 0), AutomationError);
}

TEST(VbText, InStrComparesTextWithoutRegardToCase) {
  struct Case {
    std::size_t start;
    const char* text;
    const char* find;
    bool textCompare;
    std::size_t position;
  };
  const Case cases[] = {
      {1, "Provider=SQLite;Data Source=x", "data source", true, 17},
      {1, "Provider=SQLite;Data Source=x", "data source", false, 0},
      {1, "部门connectSTRING", "ConnectString", true, 3},  // the position counts characters, not bytes
      {4, "部门AbA", "a", true, 5},                         // the search starts at the fourth character
      {6, "部门AbA", "A", true, 0},
      {1, "x@y", "X`Y", true, 0},   // '@' and '`' differ by the bit of case alone, but are no letters
      {1, "部", "\xE9\x83", true, 1},  // bytes beyond ASCII compare as they are
      {1, "ab", "abc", true, 0},
      {3, "ab", "", true, 3},
  };
  for (const Case& c : cases)
    EXPECT_EQ(InStr(c.start, c.text, c.find, c.textCompare), c.position) << c.text << " / " << c.find;
}

TEST(VbText, SplitJoinReplace) {
  EXPECT_TRUE(Split("", ".").empty());
  EXPECT_EQ(Split("a..b", "."), (std::vector<std::string>{"a", "", "b"}));
  EXPECT_EQ(Split("a.b.c", ".", 2), (std::vector<std::string>{"a", "b.c"}));
  EXPECT_EQ(Join({"a", "b"}, "\r\n"), "a\r\nb");
  EXPECT_EQ(Replace("it's o'k", "'", "''"), "it''s o''k");
  EXPECT_EQ(Replace("aaa", "", "x"), "aaa");
}

TEST(VbText, TrimTakesOnlyBlanksAndCaseIsAscii) {
  EXPECT_EQ(Trim("  a b \t "), "a b \t");
  EXPECT_EQ(LTrim("  x "), "x ");
  EXPECT_EQ(RTrim("  x "), "  x");
  EXPECT_EQ(Trim("   "), "");
  EXPECT_EQ(UCase("gy部"), "GY部");
  EXPECT_TRUE(SameText("VELMORA", "Velmora"));
  EXPECT_TRUE(SameText("Velmora", "Velmora"));
  EXPECT_TRUE(SameText("", ""));
  EXPECT_FALSE(SameText("Velmora", "Velmor"));
  EXPECT_FALSE(SameText("x@y", "X`Y"));  // a bit of case alone makes no letter of '@'
  EXPECT_FALSE(SameText("\xC3\x89", "\xC3\xA9"));  // nor folds a character beyond ASCII
  EXPECT_TRUE(NoCaseLess()("abc", "ABD"));
  struct Order {
    const char* a;
    const char* b;
    bool less;
  };
  const Order orders[] = {
      {"Fenwold.DataAccess", "FENWOLD.dataaccess", false}, {"FENWOLD.dataaccess", "Fenwold.DataAccess", false},
      {"ab", "ABC", true},  {"ABC", "ab", false}, {"a_", "AB", true},  // '_' lies between the cases of 'B'
      {"a[", "Ab", true},   {"", "a", true},      {"部", "A", false},
  };
  for (const Order& o : orders) EXPECT_EQ(NoCaseLess()(o.a, o.b), o.less) << o.a << " < " << o.b;
}

TEST(VbText, Utf16RoundTripIncludingSurrogatesAndBadInput) {
  const std::string text = "A部\xF0\x9F\x98\x80";  // ASCII, CJK and a character beyond the BMP
  auto utf16 = Utf8ToUtf16Le(text);
  EXPECT_EQ(utf16.size(), 8u);
  EXPECT_EQ(Utf16LeToUtf8(utf16), text);
  EXPECT_EQ(Utf16LeToUtf8(Utf8ToUtf16Le("\xE9x")), "\xEF\xBF\xBDx");  // a lone Latin-1 byte
}

}  // namespace
}  // namespace quillane
