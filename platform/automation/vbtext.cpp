/*
 * VB-style string functions over UTF-8 text, where positions and lengths count characters rather
 * than bytes. byteOffset turns a 0-based character index into a byte offset, and charIndex turns a
 * byte offset back into a character count, so each public function works on bytes and reports in
 * characters. Case folding touches ASCII letters only. The last functions convert between UTF-8
 * and UTF-16 LE bytes, decoding and encoding one code point at a time.
 */
#include "platform/automation/vbtext.h"

#include <algorithm>
#include <cstring>

#include "platform/automation/errors.h"

namespace quillane {
namespace {

// A byte of the form 10xxxxxx never starts a character, so counting the other bytes counts
// characters.
bool isContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Byte offset of the character at 0-based index `chars`, or s.size() when the text is shorter.
std::size_t byteOffset(std::string_view s, std::size_t chars) {
  // For "aé" (61 C3 A9), chars 1 stops at byte 1, and chars 2 skips the continuation A9 and
  // returns 3.
  std::size_t i = 0;
  while (i < s.size() && chars > 0) {
    ++i;
    while (i < s.size() && isContinuation(static_cast<unsigned char>(s[i]))) ++i;
    --chars;
  }
  return i;
}

std::size_t charIndex(std::string_view s, std::size_t byte) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < byte && i < s.size(); ++i)
    if (!isContinuation(static_cast<unsigned char>(s[i]))) ++n;
  return n;
}

// Bytes of 0x80 and above are left alone, so multibyte characters pass through unchanged.
char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }
char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

void appendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    // U+00E9 gives 0xC0|(0xE9>>6) = C3, then 0x80|(0xE9&0x3F) = A9.
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Decodes one code point at s[i], advancing i; malformed input gives U+FFFD for one byte.
char32_t decodeUtf8(std::string_view s, std::size_t& i) {
  unsigned char c = static_cast<unsigned char>(s[i]);
  // The lead byte's high bits give the number of continuation bytes: 110xxxxx gives 1, 1110xxxx
  // gives 2, 11110xxx gives 3. A stray continuation byte or 0xF8 and above gives -1.
  int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
  if (extra == 0) {
    ++i;
    return c;
  }
  // i + extra is the index of the last continuation byte, so a sequence cut off by the end of the
  // text is refused.
  if (extra < 0 || i + extra >= s.size()) {
    ++i;
    return 0xFFFD;
  }
  // The mask keeps the lead byte's payload bits: 0x1F for two bytes, 0x0F for three, 0x07 for
  // four.
  char32_t cp = c & (0x3F >> extra);
  for (int k = 1; k <= extra; ++k) {
    unsigned char cc = static_cast<unsigned char>(s[i + k]);
    if (!isContinuation(cc)) {
      // Only the lead byte is consumed, so the byte that broke the sequence is decoded again as a
      // start.
      ++i;
      return 0xFFFD;
    }
    cp = (cp << 6) | (cc & 0x3F);
  }
  i += extra + 1;
  return cp;
}

}  // namespace

std::size_t Len(std::string_view s) { return charIndex(s, s.size()); }

std::string Left(std::string_view s, std::size_t count) { return std::string(s.substr(0, byteOffset(s, count))); }

std::string Right(std::string_view s, std::size_t count) {
  std::size_t length = Len(s);
  // For a five-character text and count 2, the result starts at character index 3.
  return count >= length ? std::string(s) : std::string(s.substr(byteOffset(s, length - count)));
}

std::string Mid(std::string_view s, std::size_t start, std::size_t count) {
  // start is 1-based. A start past the end gives an empty result, because byteOffset stops at
  // s.size().
  if (start == 0) throw vbError(VbError::InvalidProcedureCall);
  std::size_t from = byteOffset(s, start - 1);
  std::string_view rest = s.substr(from);
  return count == std::string_view::npos ? std::string(rest) : std::string(rest.substr(0, byteOffset(rest, count)));
}

std::size_t InStr(std::size_t start, std::string_view s, std::string_view find, bool textCompare) {
  if (start == 0) throw vbError(VbError::InvalidProcedureCall);
  std::size_t from = byteOffset(s, start - 1);
  // A search from the first character needs no count of the text's characters.
  if (start > 1 && start - 1 > Len(s)) return 0;
  if (find.empty()) return start;
  std::size_t at = std::string_view::npos;
  if (!textCompare) {
    at = s.find(find, from);
  } else {
    // Case folds ASCII letters alone, byte for byte, so the text is searched as it is rather than
    // through lowered copies of both.
    const auto found = std::search(s.begin() + static_cast<std::ptrdiff_t>(from), s.end(), find.begin(), find.end(),
                                   [](char x, char y) { return lower(x) == lower(y); });
    if (found != s.end()) at = static_cast<std::size_t>(found - s.begin());
  }
  // The match's byte offset becomes a 1-based character position.
  return at == std::string_view::npos ? 0 : charIndex(s, at) + 1;
}

std::size_t InStrRev(std::string_view s, std::string_view find) {
  // An empty find reports the text's length in characters.
  if (find.empty()) return Len(s);
  std::size_t at = s.rfind(find);
  return at == std::string_view::npos ? 0 : charIndex(s, at) + 1;
}

std::vector<std::string> Split(std::string_view s, std::string_view delimiter, int limit) {
  std::vector<std::string> parts;
  if (s.empty()) return parts;
  if (delimiter.empty()) return {std::string(s)};
  std::size_t from = 0;
  // A negative limit splits at every delimiter. A limit of N makes at most N-1 cuts, and the rest
  // goes in the last part, so "a,b,c" with limit 2 gives "a" and "b,c".
  while (limit < 0 || static_cast<int>(parts.size()) < limit - 1) {
    std::size_t at = s.find(delimiter, from);
    if (at == std::string_view::npos) break;
    parts.emplace_back(s.substr(from, at - from));
    from = at + delimiter.size();
  }
  parts.emplace_back(s.substr(from));
  return parts;
}

std::string Join(const std::vector<std::string>& parts, std::string_view delimiter) {
  std::string out;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i) out += delimiter;
    out += parts[i];
  }
  return out;
}

std::string Replace(std::string_view s, std::string_view find, std::string_view with) {
  if (find.empty()) return std::string(s);
  std::string out;
  std::size_t from = 0;
  // Matches are taken left to right and do not overlap, so replacing "aa" in "aaa" leaves with
  // followed by "a".
  for (std::size_t at; (at = s.find(find, from)) != std::string_view::npos; from = at + find.size()) {
    out.append(s.substr(from, at - from));
    out.append(with);
  }
  out.append(s.substr(from));
  return out;
}

std::string_view LTrim(std::string_view s) {
  // Only blanks are trimmed, and the result views s's own bytes, so it is valid only as long as
  // they are.
  std::size_t i = s.find_first_not_of(' ');
  return i == std::string_view::npos ? std::string_view{} : s.substr(i);
}

std::string_view RTrim(std::string_view s) {
  std::size_t i = s.find_last_not_of(' ');
  return i == std::string_view::npos ? std::string_view{} : s.substr(0, i + 1);
}

std::string_view Trim(std::string_view s) { return RTrim(LTrim(s)); }

std::string UCase(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(), upper);
  return out;
}

std::string LCase(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(), lower);
  return out;
}

bool SameText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  // Names are mostly asked for as they are spelt: equal bytes are told at once, before letter by letter.
  if (a.empty() || std::memcmp(a.data(), b.data(), a.size()) == 0) return true;
  return std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return lower(x) == lower(y); });
}

// Letters are compared lowered and as unsigned bytes, and a shorter prefix sorts first. Two names
// are therefore equivalent exactly when SameText finds them equal.
bool NoCaseLess::operator()(std::string_view a, std::string_view b) const {
  // Names in one map share long beginnings ("Fenwold.", "Quillane.cls"): equal bytes go by without
  // lowering either.
  const std::size_t common = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < common; ++i) {
    if (a[i] == b[i]) continue;
    const auto x = static_cast<unsigned char>(lower(a[i])), y = static_cast<unsigned char>(lower(b[i]));
    if (x != y) return x < y;
  }
  return a.size() < b.size();
}

std::vector<std::uint8_t> Utf8ToUtf16Le(std::string_view s) {
  std::vector<std::uint8_t> out;
  out.reserve(s.size() * 2);
  auto put = [&out](char16_t unit) {
    out.push_back(static_cast<std::uint8_t>(unit & 0xFF));
    out.push_back(static_cast<std::uint8_t>(unit >> 8));
  };
  for (std::size_t i = 0; i < s.size();) {
    char32_t cp = decodeUtf8(s, i);
    // U+1F600 less 0x10000 is 0xF600, which gives D800|0x3D = D83D, then DC00|0x200 = DE00.
    if (cp >= 0x10000) {
      cp -= 0x10000;
      put(static_cast<char16_t>(0xD800 | (cp >> 10)));
      put(static_cast<char16_t>(0xDC00 | (cp & 0x3FF)));
    } else {
      put(static_cast<char16_t>(cp));
    }
  }
  return out;
}

std::string Utf16LeToUtf8(const std::uint8_t* data, std::size_t size) {
  std::string out;
  out.reserve(size);
  // A trailing odd byte is dropped.
  for (std::size_t i = 0; i + 1 < size; i += 2) {
    char32_t unit = data[i] | (data[i + 1] << 8);
    // A high surrogate forms a pair only when a low one follows. A lone surrogate of either kind
    // becomes U+FFFD.
    if (unit >= 0xD800 && unit < 0xDC00 && i + 3 < size) {
      char32_t low = data[i + 2] | (data[i + 3] << 8);
      if (low >= 0xDC00 && low < 0xE000) {
        appendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
        i += 2;
        continue;
      }
    }
    appendUtf8(out, (unit >= 0xD800 && unit < 0xE000) ? 0xFFFD : unit);
  }
  return out;
}

std::string Utf16LeToUtf8(const std::vector<std::uint8_t>& bytes) { return Utf16LeToUtf8(bytes.data(), bytes.size()); }

}  // namespace quillane
