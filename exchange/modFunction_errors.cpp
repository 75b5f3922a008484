/*
 * Builds the error text the library's handlers write. FormatErrInfo lays out the number, source
 * and description under translated labels. ImportErrorLine and RecordIdentification wrap that text
 * in the line an import writes for one failed record.
 */
#include "exchange/modFunction_errors.h"

#include "exchange/mdlLanguage.h"
#include "platform/automation/error_text.h"
#include "platform/sql/errors.h"

namespace quillane::modFunction {

using mdlLanguage::LoadLangString;

std::string FormatErrInfo(const AutomationError& oErr, std::string_view strSQL) {
  std::string text = LoadLangString("错误号:") + std::to_string(oErr.number) + "\r\n" + LoadLangString("错误源:") +
                     oErr.source + "\r\n" + LoadLangString("错误描述:") + oErr.description;
  // The statement is added only for the provider's own errors and only when the caller passed one;
  // any other error, or an empty strSQL, ends at the description.
  if (oErr.source == sql::kProviderSource && !strSQL.empty())
    text += "\r\n" + LoadLangString("执行错误的SQL语句:") + QuotedValuesShownInError(strSQL) + "\r\n";
  return text;
}

std::string ImportErrorLine(std::string_view strPrefix, std::string_view strIdentification, const AutomationError& oErr,
                            std::string_view strSQL, std::int32_t lPlace) {
  // A copy, so the caller's error keeps its description. With lPlace 3 the copy's description
  // gains " (", the translated label, "#3)"; 0 or less adds nothing.
  AutomationError placed = oErr;
  if (lPlace > 0) placed.description += " (" + LoadLangString("出错的记录：") + "#" + std::to_string(lPlace) + ")";
  return std::string(strPrefix) + std::string(strIdentification) + LoadLangString(")失败!") + "\r\n" +
         FormatErrInfo(placed, strSQL) + "\r\n";
}

std::string RecordIdentification(std::string_view strNumber, std::string_view strName, std::string_view strUUID) {
  return ShownInError(strNumber) + ",Name:" + ShownInError(strName) + ",UUID:" + ShownInError(strUUID);
}

}  // namespace quillane::modFunction
