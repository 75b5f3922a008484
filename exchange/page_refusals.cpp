#include "exchange/page_refusals.h"

#include "exchange/mdlLanguage.h"
#include "exchange/modFunction_xml.h"
#include "platform/xml/bounded_record.h"

namespace quillane {

bool ReadPageDocument(const std::string& document, const std::string& recordElement, std::string& error) {
  std::shared_ptr<TrzRecords> records;
  return modFunction::ReadXMLToVector(records, document, modFunction::SchemaFolder() + recordElement + ".xsd",
                                      recordElement, error);
}

std::string PageRecordFailure(const PageRecord& record, const std::string& error) {
  return error + " (" + mdlLanguage::LoadLangString("出错的记录：") + record.name + ")\r\n";
}

std::string PastBoundFailure(const BoundedPage::Refusal& refusal) {
  return mdlLanguage::LoadLangString(BoundedRecord::kRefusal) + refusal.identification + "\r\n";
}

}  // namespace quillane
