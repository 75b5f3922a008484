/*
 * Implements the LIKE described in text_like.h. The pattern is first cut into characters and then
 * into elements: a literal, one character, a run, or a set. A matcher then walks the text and the
 * elements together, backtracking only to the last run it saw. Character equality and set ranges
 * are decided by the collation's SameCharacters and CompareCharacters. TextLikeFunction is the
 * SQLite entry point, which unpacks the arguments and calls LikeMatches, while LiteralStart reads
 * the pattern by the same escape and wildcard rules.
 */
#include "platform/sql/text_like.h"

#include <sqlite3.h>
#include <unicode/utf8.h>

#include <utility>
#include <vector>

#include "platform/sql/collation.h"

namespace quillane::sql {
namespace {

// The text cut into its characters, each as its UTF-8 bytes; a byte that starts no character is one.
std::vector<std::string_view> charactersOf(std::string_view text) {
  std::vector<std::string_view> characters;
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
  const auto length = static_cast<int32_t>(text.size());
  // U8_NEXT moves k past at least one byte, even over an ill-formed sequence, so the loop always
  // ends and every byte lands in some character.
  for (int32_t k = 0; k < length;) {
    const int32_t start = k;
    UChar32 c;
    U8_NEXT(bytes, k, length, c);
    characters.push_back(text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(k - start)));
  }
  return characters;
}

char32_t codePoint(std::string_view character) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(character.data());
  int32_t k = 0;
  UChar32 c;
  U8_NEXT(bytes, k, static_cast<int32_t>(character.size()), c);
  return static_cast<char32_t>(c);
}

bool isEscape(std::string_view character, std::optional<char32_t> escape) {
  return escape && codePoint(character) == *escape;
}

// One step of a pattern: Literal and Set take one character that must match, AnyOne takes any one
// character, and AnyRun takes any number; only Literal uses character, and only Set uses negated
// and ranges.
struct Element {
  enum class Kind { Literal, AnyOne, AnyRun, Set } kind = Kind::Literal;
  std::string_view character;                                   // Literal
  bool negated = false;                                         // Set
  std::vector<std::pair<std::string_view, std::string_view>> ranges;  // Set: a member is a range of one
};

// The set that opens at pattern[open], as an element; nothing when no "]" closes it.
std::optional<Element> setAt(const std::vector<std::string_view>& pattern, std::size_t open, std::size_t& close) {
  // The first "]" after the "[" closes the set, so "[]" is an empty set that matches no character
  // and "[^]" one that matches any.
  close = open + 1;
  while (close < pattern.size() && pattern[close] != "]") ++close;
  if (close == pattern.size()) return std::nullopt;
  Element set{Element::Kind::Set, {}, false, {}};
  std::size_t k = open + 1;
  if (k < close && pattern[k] == "^") {
    set.negated = true;
    ++k;
  }
  while (k < close) {
    // A "-" makes a range only with a member on each side inside the set: "[a-c]" gives (a, c),
    // while "[a-]" gives (a, a) and (-, -).
    if (k + 2 < close && pattern[k + 1] == "-") {
      set.ranges.emplace_back(pattern[k], pattern[k + 2]);
      k += 3;
    } else {
      set.ranges.emplace_back(pattern[k], pattern[k]);
      ++k;
    }
  }
  return set;
}

std::vector<Element> elementsOf(std::string_view pattern, std::optional<char32_t> escape) {
  const std::vector<std::string_view> p = charactersOf(pattern);
  std::vector<Element> elements;
  for (std::size_t k = 0; k < p.size(); ++k) {
    // An escape that is the pattern's last character has nothing to escape and is read by the
    // branches below like any other character.
    if (isEscape(p[k], escape) && k + 1 < p.size()) {
      elements.push_back({Element::Kind::Literal, p[++k], false, {}});
    } else if (p[k] == "%") {
      // Adjacent "%" fold into one AnyRun, so "a%%b" yields the same elements as "a%b".
      if (elements.empty() || elements.back().kind != Element::Kind::AnyRun) elements.push_back({Element::Kind::AnyRun, {}, false, {}});
    } else if (p[k] == "_") {
      elements.push_back({Element::Kind::AnyOne, {}, false, {}});
    } else if (std::size_t close; p[k] == "[" && setAt(p, k, close)) {
      elements.push_back(*setAt(p, k, close));
      k = close;
    } else {
      elements.push_back({Element::Kind::Literal, p[k], false, {}});
    }
  }
  return elements;
}

bool matchesOne(const Element& e, std::string_view character) {
  switch (e.kind) {
    case Element::Kind::AnyOne: return true;
    case Element::Kind::Literal: return SameCharacters(e.character, character);
    case Element::Kind::Set: {
      bool member = false;
      for (const auto& [from, to] : e.ranges) {
        // A single member must be the same character; a range holds any character that sorts
        // between its two ends, both included, in the collation's order.
        member = from == to ? SameCharacters(from, character)
                            : CompareCharacters(from, character) <= 0 && CompareCharacters(character, to) <= 0;
        if (member) break;
      }
      // Negation flips membership: "[^a-c]" matches "d" but not "b".
      return member != e.negated;
    }
    case Element::Kind::AnyRun: break;
  }
  return false;
}

// Where TextBytes yields nothing, the empty text stands in its place.
std::string_view argumentText(sqlite3_value* value) { return TextBytes(value).value_or(std::string_view()); }

}  // namespace

bool LikeMatches(std::string_view text, std::string_view pattern, std::optional<char32_t> escape) {
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  const std::vector<std::string_view> t = charactersOf(text);
  const std::vector<Element> p = elementsOf(pattern, escape);
  // Every element but "%" takes one character: the last "%" seen takes one more character each time
  // what follows it fails, which finds a match when there is one.
  std::size_t ti = 0, pi = 0, run = p.size(), resume = 0;
  while (ti < t.size()) {
    if (pi < p.size() && p[pi].kind == Element::Kind::AnyRun) {
      run = pi++;
      resume = ti;
    } else if (pi < p.size() && matchesOne(p[pi], t[ti])) {
      ++pi;
      ++ti;
    } else if (run != p.size()) {
      // The run absorbs one more character and the rest of the pattern is retried. Text "abcbd",
      // pattern "%bd": "b" matches at 1 but "c" fails "d", so the run grows to "a", "ab", then
      // "abc", until "bd" lines up with positions 3 and 4.
      pi = run + 1;
      ti = ++resume;
    } else {
      return false;
    }
  }
  while (pi < p.size() && p[pi].kind == Element::Kind::AnyRun) ++pi;
  return pi == p.size();
}

std::string LiteralStart(std::string_view pattern, std::optional<char32_t> escape) {
  const std::vector<std::string_view> p = charactersOf(pattern);
  std::string start;
  // Stops at any wildcard or any "[", closed or not, and keeps escaped characters without their
  // escape: "ab\%c%" with the escape "\" gives "ab%c".
  for (std::size_t k = 0; k < p.size(); ++k) {
    if (isEscape(p[k], escape) && k + 1 < p.size()) {
      start += p[++k];
    } else if (p[k] == "%" || p[k] == "_" || p[k] == "[") {
      break;
    } else {
      start += p[k];
    }
  }
  return start;
}

void TextLikeFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  // NULL in any argument gives NULL before the escape is checked.
  for (int k = 0; k < argc; ++k)
    if (sqlite3_value_type(argv[k]) == SQLITE_NULL) return sqlite3_result_null(ctx);
  std::optional<char32_t> escape;
  if (argc > 2) {
    const std::vector<std::string_view> e = charactersOf(argumentText(argv[2]));
    // The escape must be exactly one character, so an empty escape text is an error too.
    if (e.size() != 1) return sqlite3_result_error(ctx, "ESCAPE expression must be a single character", -1);
    escape = codePoint(e[0]);
  }
  // SQLite passes the pattern first and the text second, the reverse of the order LikeMatches
  // takes.
  sqlite3_result_int(ctx, LikeMatches(argumentText(argv[1]), argumentText(argv[0]), escape) ? 1 : 0);
}

}  // namespace quillane::sql
