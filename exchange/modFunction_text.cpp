/*
 * Small text helpers for the importers: the hex text of a byte value, splitting at the last dot or
 * path separator, doubling apostrophes, and checking the 0x timestamp text a caller passes in
 * before it reaches a statement.
 */
#include "exchange/modFunction_text.h"

#include <cctype>
#include <cstring>

#include "exchange/mdlLanguage.h"
#include "platform/automation/errors.h"
#include "platform/automation/vbtext.h"

namespace quillane::modFunction {

std::string BytesToHex(const Variant& vValue) {
  const Bytes* bytes = vValue.tryAs<Bytes>();
  // A value that is not bytes reads as sixteen zero digits, the same shape IsTimeStampText
  // accepts. Bytes 0xA1 0x03 give "0xA103"; empty bytes give just "0x".
  if (!bytes) return "0x0000000000000000";
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string text = "0x";
  for (std::uint8_t b : *bytes) {
    text += kDigits[b >> 4];
    text += kDigits[b & 0x0F];
  }
  return text;
}

std::string_view AfterLastDot(std::string_view strText) {
  const std::size_t dot = strText.rfind('.');
  return dot == std::string_view::npos ? strText : strText.substr(dot + 1);
}

std::string SplitAtLastDot(std::string_view strText, std::string& strRest) {
  // For "1.02.003", strRest becomes "003" and the result is "1.02". With no dot, strRest takes the
  // whole text and the result is empty.
  std::size_t dot = strText.rfind('.');
  if (dot == std::string_view::npos) {
    strRest = std::string(strText);
    return {};
  }
  strRest = std::string(strText.substr(dot + 1));
  return std::string(strText.substr(0, dot));
}

std::string GetFileName(std::string_view strPath) {
  std::size_t separator = strPath.find_last_of("\\/");
  return std::string(separator == std::string_view::npos ? strPath : strPath.substr(separator + 1));
}

std::string AddBackslash(std::string_view strPath) {
  // An empty path stays empty. A path ending in either separator is returned as it is; any other
  // path gains "/".
  if (strPath.empty() || strPath.back() == '\\' || strPath.back() == '/') return std::string(strPath);
  return std::string(strPath) + "/";
}

std::string EscapeQuotes(std::string_view strText) {
  std::string escaped;
  AppendEscapedQuotes(escaped, strText);
  return escaped;
}

void AppendEscapedQuotes(std::string& out, std::string_view strText) {
  // Most values hold no apostrophe: they go in one piece.
  if (strText.empty()) return;
  const char* at = strText.data();
  const char* const end = at + strText.size();
  // Each run up to and including an apostrophe is appended, followed by a second apostrophe:
  // "it's" becomes "it''s".
  while (const auto* quote = static_cast<const char*>(std::memchr(at, '\'', static_cast<std::size_t>(end - at)))) {
    out.append(at, static_cast<std::size_t>(quote + 1 - at));
    out += '\'';
    at = quote + 1;
  }
  out.append(at, static_cast<std::size_t>(end - at));
}

bool IsTimeStampText(std::string_view strText) {
  // Fewer digits would still run as a statement, comparing the 8-byte row versions with a shorter binary
  // value: a page would come back empty and the caller's paging would end early.
  if (strText.size() != 18 || strText[0] != '0' || (strText[1] != 'x' && strText[1] != 'X')) return false;
  // Exactly 18 characters are required: "0x" followed by 16 hex digits of either case.
  for (char c : strText.substr(2))
    if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

void RequireTimeStampText(std::string_view strText, std::string_view strSource) {
  if (!IsTimeStampText(strText))
    throw AutomationError(kLibraryRefusal, std::string(strSource),
                          mdlLanguage::LoadLangString("时间戳应为0x后接16位十六进制数字（如0x000000000000A1F3），而不是:") + std::string(strText));
}

}  // namespace quillane::modFunction
