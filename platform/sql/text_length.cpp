#include "platform/sql/text_length.h"

#include <iconv.h>

#include <cerrno>
#include <stdexcept>

#include "platform/automation/vbtext.h"

namespace quillane::sql {
namespace {

// The bytes of one UTF-8 character by its lead byte (a stray byte counts as one character).
std::size_t characterBytes(unsigned char lead) {
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

// The converter from UTF-8 to code page 936, opened once per thread (iconv_t is not shared between
// threads) and kept: opening one reads the system's conversion tables.
iconv_t toCodePage936() {
  thread_local iconv_t converter = [] {
    iconv_t opened = iconv_open("CP936", "UTF-8");
    if (opened == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("code page 936 is not available");
    return opened;
  }();
  return converter;
}

std::size_t codePage936Bytes(std::string_view utf8) {
  iconv_t converter = toCodePage936();
  iconv(converter, nullptr, nullptr, nullptr, nullptr);  // back to the initial state
  char* in = const_cast<char*>(utf8.data());
  std::size_t inLeft = utf8.size();
  std::size_t bytes = 0;
  char buffer[256];
  while (inLeft > 0) {
    char* out = buffer;
    std::size_t outLeft = sizeof buffer;
    const std::size_t result = iconv(converter, &in, &inLeft, &out, &outLeft);
    bytes += sizeof buffer - outLeft;
    if (result != static_cast<std::size_t>(-1) || errno == E2BIG) continue;
    // A character the code page lacks (EILSEQ), or one cut off at the end (EINVAL): one "?".
    const std::size_t skip = std::min(characterBytes(static_cast<unsigned char>(*in)), inLeft);
    in += skip;
    inLeft -= skip;
    bytes += 1;
  }
  return bytes;
}

}  // namespace

std::size_t StoredTextLength(const ColumnType& type, std::string_view utf8) {
  return type.national ? Len(utf8) : codePage936Bytes(utf8);
}

bool TextFits(const ColumnType& type, std::string_view utf8) {
  if (type.length == kNoLimit) return true;
  const auto length = static_cast<std::size_t>(type.length);
  // Neither count is ever above the UTF-8 bytes: the count is needed only past the length in bytes.
  return utf8.size() <= length || StoredTextLength(type, utf8) <= length;
}

}  // namespace quillane::sql
