/*
 * Builds the failure lines that a batch reader of a bulk file gives for a bad record or a break in
 * the file, and decides what a start tag opens and where reading goes on after a fault. Every
 * fixed text goes through translate, so the caller's layer picks the language. Record, Between and
 * Stop share where, which reads the BoundedRecord's state to say whether the fault lies inside a
 * record, after one, or before any.
 */
#include "platform/xml/record_break.h"

#include <cctype>

namespace quillane {

// A negative byte means no byte is known, so this gives nothing. For byte 120 it gives the
// translated prefix, a blank and "120".
std::string RecordBreakText::place(std::int64_t byte) const {
  return byte < 0 ? std::string() : translate("，位于字节") + " " + std::to_string(byte);
}

std::string RecordBreakText::Record(const std::string& text, const std::string& name, std::int64_t byte) const {
  return text + " (" + translate("出错的记录：") + name + place(byte) + ")";
}

// Open is tested before Read: a record still open is the one at fault, even when records were read
// before it.
std::string RecordBreakText::where(const SAXBreak& fault, const BoundedRecord& record) const {
  if (record.Open()) return translate("出错的记录：") + record.Name() + place(fault.byte);
  if (record.Read()) return translate("在记录之后：") + record.Name() + place(fault.byte);
  // Before the first record there is none to name: the byte alone says where.
  return fault.byte < 0 ? std::string() : translate("位于字节") + " " + std::to_string(fault.byte);
}

std::string RecordBreakText::Between(const SAXBreak& fault, const BoundedRecord& record) const {
  const std::string at = where(fault, record);
  // With neither a record nor a byte, the parser's text stands alone, without empty parentheses.
  std::string line = at.empty() ? fault.text : fault.text + " (" + at + ")";
  if (fault.skipped > 0) line += translate("；跳过的部分中未读取的记录：") + std::to_string(fault.skipped);
  return line;
}

std::string RecordBreakText::Stop(const SAXBreak& fault, const BoundedRecord& record) const {
  // The input's name is put first only when the fault carries one.
  std::string line = fault.input.empty() ? std::string() : fault.input + ": ";
  line += translate(fault.inputEnded ? "文件在此中断" : "文件从此处起无法读取");
  const std::string at = where(fault, record);
  line += (at.empty() ? std::string() : " (" + at + ")") + ": " + fault.text;
  if (fault.skipped > 0) line += translate("；跳过的部分中未读取的记录：") + std::to_string(fault.skipped);
  return line;
}

std::string WithoutLine(const std::string& message) {
  if (!message.starts_with("line ")) return message;
  std::size_t at = 5;
  while (at < message.size() && std::isdigit(static_cast<unsigned char>(message[at]))) ++at;
  return at > 5 && message.compare(at, 2, ": ") == 0 ? message.substr(at + 2) : message;
}

namespace {

// What a class of a file of custom item classes holds before its items: its definition.
bool InClassDefinition(std::string_view localName) {
  for (std::string_view name : {"Name", "Number", "ItemClassID", "SQLTableName", "Type", "UUID", "CustomPropertyStruct"})
    if (localName == name) return true;
  return false;
}

}  // namespace

// In a flat file every element at depth 2 is a record, and the record's own name deeper down is
// Misplaced. In a custom file, "Name" at depth 3 is Content while the class's definition is read,
// but a Record once inItem is set.
BulkTag ClassifyBulkTag(std::string_view localName, std::int32_t depth, std::string_view recordName, bool custom,
                        bool inItem) {
  constexpr std::int32_t kRecordDepth = 2, kClassDepth = 2, kItemDepth = 3;
  if (!custom) {
    if (depth == kRecordDepth) return BulkTag::Record;
    return depth > kRecordDepth && localName == recordName ? BulkTag::Misplaced : BulkTag::Content;
  }
  // A class can only stand at depth 2, so an ItemClass deeper than that is Misplaced.
  if (depth > kClassDepth && localName == "ItemClass") return BulkTag::Misplaced;
  if (depth == kItemDepth && (inItem || !InClassDefinition(localName))) return BulkTag::Record;
  return depth > kItemDepth && localName == "Item" ? BulkTag::Misplaced : BulkTag::Content;
}

// Below depth 1 (outside Root), or with no record name, there is nowhere to go on at. The list's
// entries differ by whether an Item is open.
std::vector<SAXResumePoint> BulkResumePoints(const std::string& rootName, const std::string& recordName,
                                             const std::string& className, bool custom, bool inItem,
                                             std::int32_t depth) {
  if (depth < 1 || recordName.empty()) return {};
  const SAXResumePoint rootEnd{rootName, 1, true, false};
  if (!custom) return {{recordName, 2, false, false}, rootEnd};
  const SAXResumePoint nextClass{className, 2, false, false};
  if (depth >= 2 && inItem) return {{"Item", 3, false, false}, {className, 2, true, false}, nextClass, rootEnd};
  return {nextClass, rootEnd, {"Item", 3, false, true}};
}

}  // namespace quillane
