/*
 * Builds the lines an import of pages reports for refused records, each in the user's language and
 * ending in "\r\n". PageChecks bundles them with a reader that parses a page against the schema
 * named after its record element.
 */
#include "exchange/page_refusals.h"

#include "exchange/mdlLanguage.h"
#include "exchange/modFunction_xml.h"
#include "platform/xml/bounded_record.h"

namespace quillane {

bool ReadPageDocument(const std::string& document, const std::string& recordElement, std::string& error) {
  std::shared_ptr<TrzRecords> records;
  // The parsed records are dropped, and only the success and the error text are kept.
  // InitSchemaFolder must have run on this thread, or the path has no folder.
  return modFunction::ReadXMLToVector(records, document, modFunction::SchemaFolder() + recordElement + ".xsd",
                                      recordElement, error);
}

std::string PageRecordFailure(const PageRecord& record, const std::string& error) {
  return error + " (" + mdlLanguage::LoadLangString("出错的记录：") + record.name + ")\r\n";
}

std::string PastBoundFailure(const BoundedPage::Refusal& refusal) {
  return mdlLanguage::LoadLangString(BoundedRecord::kRefusal) + refusal.identification + "\r\n";
}

std::string AnotherTypeFailure(const std::string& named, const std::string& expected) {
  return mdlLanguage::LoadLangString("页面的记录属于另一个数据类型(页面中/所选):") + named + " / " + expected + "\r\n";
}

CheckedPageHooks PageChecks(const std::string& recordElement) {
  CheckedPageHooks hooks;
  hooks.recordElement = recordElement;
  // recordElement is captured by value, so the hooks stay valid after the argument is gone.
  hooks.readDocument = [recordElement](const std::string& document, std::string& error) {
    return ReadPageDocument(document, recordElement, error);
  };
  hooks.refusedLine = PageRecordFailure;
  hooks.pastBoundLine = PastBoundFailure;
  hooks.anotherTypeLine = [recordElement](const std::string& named) { return AnotherTypeFailure(named, recordElement); };
  return hooks;
}

}  // namespace quillane
