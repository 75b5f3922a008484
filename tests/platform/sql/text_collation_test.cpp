// The text collation (and its equality twin) compares as the account set's collation does (case and width ignored, accents
// and letters kept, trailing blanks off); its LIKE reads sets and ranges; and what the index lookups
// lean on holds: plain texts compare as NOCASE compares them once trailing blanks are off, and the
// partial indexes' GLOB finds exactly the texts that are not plain.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "platform/sql/collation.h"
#include "platform/sql/text_like.h"

namespace quillane::testing {
namespace {

int sign(int v) { return v < 0 ? -1 : v > 0 ? 1 : 0; }
constexpr int kDiffer = 2;  // not equal, in whichever order

TEST(TextCollation, ComparesAsTheAccountSetsCollation) {
  const struct {
    const char* a;
    const char* b;
    int order;
  } cases[] = {
      {"01.0001 ", "01.0001", 0},        {"01.0001", "01.0001   ", 0},  {" 01", "01", -1},  // leading blanks count
      {"ДОМ", "дом", 0},                 {"ÉMILE", "émile", 0},           {"émile", "emile", kDiffer},
      {"０１.０００１", "01.0001", 0},     {"ａｂｃ", "ABC", 0},              {"Ａｂｃ", "b", -1},
      {"émile", "f", -1},                {"Z", "émile", 1},               {"Z", "Ａｂｃ", 1},
      {"部门0001", "部门０００１", 0},     {"e\xCC\x81", "\xC3\xA9", 0},     // decomposed and composed accent
      {"", "   ", 0},                    {"a", "b", -1},
  };
  for (const auto& c : cases) {
    const int ab = sign(sql::CompareText(c.a, c.b)), ba = sign(sql::CompareText(c.b, c.a));
    EXPECT_EQ(ab, -ba) << c.a << " / " << c.b;
    // The equality collation finds the same texts equal, in an order of its own.
    const int eq = sign(sql::CompareTextForEquality(c.a, c.b));
    EXPECT_EQ(eq == 0, ab == 0) << c.a << " / " << c.b;
    EXPECT_EQ(eq, -sign(sql::CompareTextForEquality(c.b, c.a))) << c.a << " / " << c.b;
    if (c.order == kDiffer)
      EXPECT_NE(ab, 0) << c.a << " / " << c.b;
    else
      EXPECT_EQ(ab, c.order) << c.a << " / " << c.b;
  }
}

TEST(TextCollation, TheEqualityCollationIsOneOrderOverEveryKindOfText) {
  // Printable ASCII, other plain texts, forms that fold to plain ones and texts without a plain form, so
  // that the shortcuts of some pairs keep to the order of the rest.
  const std::vector<std::string> texts = {"", "a", "A ", "ab", "aB", "ab!", "a[", "a_", "Z", "z1", "~", "01.0001",
                                          "０１.０００１", "ａｂ", "部门", "部门a", "émile", "ДОМ", "a\x01b", "b\xC2\xADz"};
  for (const std::string& a : texts)
    for (const std::string& b : texts) {
      const int ab = sign(sql::CompareTextForEquality(a, b));
      EXPECT_EQ(ab, -sign(sql::CompareTextForEquality(b, a))) << a << " / " << b;
      for (const std::string& c : texts)
        if (ab <= 0 && sign(sql::CompareTextForEquality(b, c)) <= 0) {
          EXPECT_LE(sign(sql::CompareTextForEquality(a, c)), 0) << a << " / " << b << " / " << c;
        }
    }
}

TEST(TextCollation, PlainFormIsTheFoldedPlainTextEqualToIt) {
  const struct {
    const char* text;
    std::optional<std::string> plain;
  } cases[] = {
      {"01.0001  ", "01.0001"},  {"AbC", "abc"},          {"０１.０００１", "01.0001"},
      {"部门ＡＢ", "部门ab"},      {"a\xC2\xADz", "az"},    // a soft hyphen, which the collation passes over
      {"émile", std::nullopt},   {"ДОМ", std::nullopt},  {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(sql::PlainForm(c.text), c.plain) << c.text;
}

std::string utf8(char32_t c) {
  std::string s;
  if (c < 0x80) {
    s += static_cast<char>(c);
  } else if (c < 0x800) {
    s += static_cast<char>(0xC0 | (c >> 6));
    s += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    s += static_cast<char>(0xE0 | (c >> 12));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
  }
  return s;
}

// The lookups read plain texts through a NOCASE range: that finds every plain text the collation
// calls equal only while two plain characters are equal exactly when NOCASE says so.
TEST(TextCollation, PlainCharactersAreEqualExactlyWhenNocaseSaysSo) {
  for (char32_t a = 0x20; a <= 0x7E; ++a)
    for (char32_t b = 0x20; b <= 0x7E; ++b) {
      const bool nocase = std::tolower(static_cast<int>(a)) == std::tolower(static_cast<int>(b));
      // A blank alone is trailing: compare each between two letters.
      EXPECT_EQ(sql::CompareText("x" + utf8(a) + "x", "x" + utf8(b) + "x") == 0, nocase) << utf8(a) << utf8(b);
    }
  // Nor may two other plain characters (ideographs, or ASCII in one case) be equal.
  std::vector<std::string> ideographs;
  for (char32_t c = 0x3400; c <= 0x9FFF; ++c)
    if (sql::IsPlainCharacter(c)) ideographs.push_back(utf8(c));
  for (char32_t c = 0x21; c <= 0x7E; ++c)
    if (c < 'A' || c > 'Z') ideographs.push_back(utf8(c));
  std::sort(ideographs.begin(), ideographs.end(),
            [](const std::string& a, const std::string& b) { return sql::CompareText(a, b) < 0; });
  for (std::size_t k = 1; k < ideographs.size(); ++k)
    EXPECT_NE(sql::CompareText(ideographs[k - 1], ideographs[k]), 0) << ideographs[k - 1] << ideographs[k];
}

TEST(TextCollation, TheGlobOfThePartialIndexesFindsTheTextsThatAreNotPlain) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
  sqlite3_stmt* glob = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT ?1 GLOB ?2 AND ?1 GLOB ?3", -1, &glob, nullptr), SQLITE_OK);
  const char32_t probes[] = {0x01,   0x1F,   0x20,   0x41,   0x7E,   0x7F,   0xC9,   0x33FF, 0x3400,
                             0x4DBF, 0x4DC0, 0x4DFF, 0x4E00, 0x90E8, 0x9FFF, 0xA000, 0xFF10, 0x3000};
  for (char32_t c : probes) {
    const std::string text = "a" + utf8(c) + "b";
    sqlite3_bind_text(glob, 1, text.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(glob, 2, sql::kNotPlainGlobs[0], -1, SQLITE_STATIC);
    sqlite3_bind_text(glob, 3, sql::kNotPlainGlobs[1], -1, SQLITE_STATIC);
    ASSERT_EQ(sqlite3_step(glob), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(glob, 0) == 1, !sql::IsPlainCharacter(c)) << std::hex << static_cast<unsigned>(c);
    sqlite3_reset(glob);
  }
  sqlite3_finalize(glob);
  sqlite3_close(db);
}

TEST(TextLike, ReadsSetsRangesAndTheCollation) {
  const struct {
    const char* pattern;
    const char* text;
    bool matches;
    std::optional<char32_t> escape = std::nullopt;
  } cases[] = {
      {"01.000[1-3]", "01.0002", true},  {"01.000[1-3]", "01.0004", false}, {"0[0-9]%", "01.7", true},
      {"0[0-9]%", "0a", false},          {"01.00[^0]%", "01.0010", true},   {"01.00[^0]%", "01.0001", false},
      {"%[.]%", "01.1", true},           {"%[.]%", "011", false},           {"[abc]", "B", true},
      {"[a-c]x", "Ｂx", true},           {"[^a-c]", "ｂ", false},            {"дом%", "ДОМ1", true},
      {"ａ_c", "Abc", true},             {"e%", "émile", false},            {"É%", "émile", true},
      {"abc", "ABC  ", true},            {"abc ", "abc", false},            // blanks: the text's trailing ones do not count
      {"a[b", "a[b", true},              {"%a%b", "xaxxb", true},           {"%a%b", "xbxa", false},
      {"_", "部", true},                  {"__", "部", false},                {"%", "", true},
      {"10!%", "10%", true, U'!'},       {"10!%", "10x", false, U'!'},      {"![a]", "[a]", true, U'!'},
      {"![a]", "a", false, U'!'},
  };
  for (const auto& c : cases)
    EXPECT_EQ(sql::LikeMatches(c.text, c.pattern, c.escape), c.matches) << c.text << " LIKE " << c.pattern;
}

}  // namespace
}  // namespace quillane::testing
